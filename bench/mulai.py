"""Start-up cost of the release program against the floor: a static C
program that does nothing. For reference, also a static C++ program that
does nothing but include <iostream>: what the standard streams cost before
main. Prints figures; asserts nothing.

Usage: python3 bench/mulai.py [RUNS]   (default 2000 runs of each)
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

AKAR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PUTARAN = int(sys.argv[1]) if len(sys.argv) > 1 else 2000


def salin(program, kerja):
    """A fresh copy of `program` in `kerja`. How a file came into the page
    cache (written by a linker, by a sequential copy, read back from disk)
    changes how fast it maps by 10 % or more on some kernels, as much as
    what is measured: so every program timed here arrives the same way."""
    tujuan = os.path.join(kerja, os.path.basename(program))
    shutil.copyfile(program, tujuan)
    os.chmod(tujuan, 0o755)
    return tujuan


def kompilasi(kerja, berkas_sumber, perintah, isi):
    """Builds `isi`, saved as `berkas_sumber`, into a static stripped program."""
    sumber = os.path.join(kerja, "sumber", berkas_sumber)
    with open(sumber, "w", encoding="ascii") as berkas:
        berkas.write(isi)
    program = os.path.splitext(sumber)[0]
    subprocess.run(perintah + ["-O2", "-static", "-s", "-o", program, sumber], check=True)
    return salin(program, kerja)


def bangun(kerja):
    subprocess.run(["cmake", "--preset", "release"], cwd=AKAR, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release", "--target", "persegi"], cwd=AKAR, check=True,
                   stdout=subprocess.DEVNULL)
    os.mkdir(os.path.join(kerja, "sumber"))
    kosong = kompilasi(kerja, "kosong.c", ["gcc"], "int main(void){return 0;}\n")
    # Linked as persegi is (PERSEGI_STATIS in CMakeLists.txt), so the
    # difference is the streams alone.
    aliran = kompilasi(kerja, "aliran.cpp", ["g++", "-ffunction-sections", "-fdata-sections", "-Wl,--gc-sections",
                                         "-Wl,-z,noseparate-code"], "#include <iostream>\nint main(){}\n")
    return salin(os.path.join(AKAR, "build", "release", "persegi"), kerja), kosong, aliran


def sekali(program, masukan):
    """Wall time of one run, in nanoseconds, with `masukan` on stdin."""
    with open(masukan, "rb") as berkas:
        mulai = time.perf_counter_ns()
        pid = os.posix_spawn(program, [program], {}, file_actions=[
            (os.POSIX_SPAWN_DUP2, berkas.fileno(), 0),
            (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
        os.waitpid(pid, 0)
        return time.perf_counter_ns() - mulai


def rasio(a, b, masukan):
    """Median time of `a` over that of `b`, run alternately, the order of
    each pair alternating too, since the first of a pair runs faster."""
    waktu = {a: [], b: []}
    for i in range(PUTARAN):
        for program in ((a, b) if i % 2 == 0 else (b, a)):
            waktu[program].append(sekali(program, masukan))
    ma, mb = statistics.median(waktu[a]), statistics.median(waktu[b])
    return ma / mb, ma / 1000, mb / 1000


def memori(program, masukan):
    """Peak resident memory in MiB and minor page faults of one run."""
    with open(masukan, "rb") as berkas:
        hasil = subprocess.run(["/usr/bin/time", "-v", program], stdin=berkas, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, check=False)
    puncak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", hasil.stderr).group(1))
    sesar = int(re.search(r"Minor \(reclaiming a frame\) page faults: (\d+)", hasil.stderr).group(1))
    return puncak / 1024, sesar


def instruksi(program, masukan, kerja):
    keluaran = os.path.join(kerja, "callgrind.out")
    with open(masukan, "rb") as berkas:
        hasil = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={keluaran}", program],
                               stdin=berkas, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               check=False)
    return int(re.search(r"Collected : (\d+)", hasil.stderr).group(1))


def main():
    with tempfile.TemporaryDirectory() as kerja:
        persegi, kosong, aliran = bangun(kerja)
        masukan = os.path.join(kerja, "input-5")
        with open(masukan, "w", encoding="ascii") as berkas:
            berkas.write("5\n")
        print(f"runs of each: {PUTARAN}")
        pasangan = [("persegi / empty static program", persegi, kosong),
                    ("persegi / /bin/true", persegi, "/bin/true"),
                    ("<iostream> only / empty", aliran, kosong)]
        for nama, a, b in pasangan:
            r, ma, mb = rasio(a, b, masukan)
            print(f"{nama + ':':32s}{r:.3f}  (median {ma:.0f} us / {mb:.0f} us)")
        program = {"persegi": persegi, "empty program": kosong, "<iostream> only": aliran}
        ukuran = {nama: memori(p, masukan) for nama, p in program.items()}
        print("peak resident memory: " + ", ".join(f"{nama} {mib:.2f} MiB" for nama, (mib, _) in ukuran.items()))
        print("minor page faults:    " + ", ".join(f"{nama} {sesar}" for nama, (_, sesar) in ukuran.items()))
        if shutil.which("valgrind"):
            print("instructions: " + ", ".join(f"{nama} {instruksi(p, masukan, kerja)}" for nama, p in program.items()))

if __name__ == "__main__":
    main()
