"""Start-up cost of the release program against the floor: a static C
program that does nothing. Prints figures; asserts nothing.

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


def bangun(kerja):
    subprocess.run(["cmake", "--preset", "release"], cwd=AKAR, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release", "--target", "persegi"], cwd=AKAR, check=True,
                   stdout=subprocess.DEVNULL)
    kosong = os.path.join(kerja, "kosong")
    sumber = kosong + ".c"
    with open(sumber, "w", encoding="ascii") as berkas:
        berkas.write("int main(void){return 0;}\n")
    subprocess.run(["gcc", "-O2", "-static", "-s", "-o", kosong, sumber], check=True)
    return os.path.join(AKAR, "build", "release", "persegi"), kosong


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
        persegi, kosong = bangun(kerja)
        masukan = os.path.join(kerja, "input-5")
        with open(masukan, "w", encoding="ascii") as berkas:
            berkas.write("5\n")
        print(f"runs of each: {PUTARAN}")
        r, a, b = rasio(persegi, kosong, masukan)
        print(f"persegi / empty static program: {r:.3f}  (median {a:.0f} us / {b:.0f} us)")
        r, a, b = rasio(persegi, "/bin/true", masukan)
        print(f"persegi / /bin/true:            {r:.3f}  (median {a:.0f} us / {b:.0f} us)")
        (mp, sp), (mk, sk) = memori(persegi, masukan), memori(kosong, masukan)
        print(f"peak resident memory: persegi {mp:.2f} MiB, empty program {mk:.2f} MiB")
        print(f"minor page faults:    persegi {sp}, empty program {sk}")
        if shutil.which("valgrind"):
            print(f"instructions: persegi {instruksi(persegi, masukan, kerja)}, "
                  f"empty program {instruksi(kosong, masukan, kerja)}")


if __name__ == "__main__":
    main()
