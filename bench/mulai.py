"""Start-up cost of the packaged program against the floor: a dynamic C++
program that only reads one integer and writes it with iostreams, built
with the same flags from dpkg-buildflags (PIE, bindnow) as the package. For
reference, the floor against a static C program that does nothing. Prints
figures; asserts nothing. A tool that is missing, a build that fails or a
run that does not end with status 0 stops it with a message and status 1,
before any figure is printed.

Usage: python3 bench/mulai.py [DEB_OR_PROGRAM [RUNS]]
  (default /usr/bin/persegi, as the package installs it; 2000 runs of each)
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WAKTU = "/usr/bin/time"


class Gagal(Exception):
    """Nothing can be measured; the text says why."""


def putaran():
    if len(sys.argv) < 3:
        return 2000
    if not sys.argv[2].isdigit() or int(sys.argv[2]) < 1:
        raise Gagal(f"RUNS must be a whole number of at least 1, not {sys.argv[2]!r}")
    return int(sys.argv[2])


def periksa_alat():
    kurang = [alat for alat in ("gcc", "g++", "valgrind", "dpkg-buildflags", "dpkg-deb") if shutil.which(alat) is None]
    if not os.access(WAKTU, os.X_OK):
        kurang.append(WAKTU)
    if kurang:
        raise Gagal(f"missing: {', '.join(kurang)} (Debian: gcc, g++, valgrind, dpkg-dev, time)")


def jalankan(perintah, **opsi):
    """A build step; a failure is reported as what failed, not a traceback."""
    try:
        status = subprocess.run(perintah, check=False, **opsi).returncode
    except OSError as galat:
        raise Gagal(f"cannot run {perintah[0]}: {galat.strerror}") from None
    if status != 0:
        raise Gagal(f"{' '.join(perintah)} exited with status {status}")


def status_akhir(program, status):
    """Raises unless a run of `program`, with wait status `status`, exited 0."""
    if os.WIFSIGNALED(status):
        raise Gagal(f"{program} was killed by signal {os.WTERMSIG(status)}")
    if os.waitstatus_to_exitcode(status) != 0:
        raise Gagal(f"{program} exited with status {os.waitstatus_to_exitcode(status)}, not 0")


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
    """Builds `isi`, saved as `berkas_sumber`, with `perintah` and its flags."""
    sumber = os.path.join(kerja, "sumber", berkas_sumber)
    with open(sumber, "w", encoding="ascii") as berkas:
        berkas.write(isi)
    program = os.path.splitext(sumber)[0]
    jalankan(perintah + ["-o", program, sumber])
    return salin(program, kerja)


def bendera_paket():
    """The C++ compile and link flags a Debian package is built with."""
    env = dict(os.environ, DEB_BUILD_MAINT_OPTIONS="hardening=+all")
    bendera = []
    for jenis in ("CPPFLAGS", "CXXFLAGS", "LDFLAGS"):
        try:
            keluaran = subprocess.run(["dpkg-buildflags", "--get", jenis], env=env, capture_output=True, text=True,
                                      check=True).stdout
        except (OSError, subprocess.CalledProcessError) as galat:
            raise Gagal(f"dpkg-buildflags --get {jenis} failed: {galat}") from None
        bendera += keluaran.split()
    return bendera


def program_paket(kerja):
    """The program to measure: the one in a .deb, or one named, or the installed one."""
    asal = sys.argv[1] if len(sys.argv) > 1 else "/usr/bin/persegi"
    if asal.endswith(".deb"):
        jalankan(["dpkg-deb", "-x", asal, os.path.join(kerja, "isi")])
        asal = os.path.join(kerja, "isi", "usr", "bin", "persegi")
    if not os.access(asal, os.X_OK):
        raise Gagal(f"no program {asal}: install the package, or name a .deb or a program")
    return salin(asal, kerja)


def bangun(kerja):
    os.mkdir(os.path.join(kerja, "sumber"))
    persegi = program_paket(kerja)
    kosong = kompilasi(kerja, "kosong.c", ["gcc", "-O2", "-static", "-s"], "int main(void){return 0;}\n")
    lantai = kompilasi(kerja, "lantai.cpp", ["g++", *bendera_paket()],
                       "#include <iostream>\nint main(){int n=0; std::cin>>n; std::cout<<n<<std::endl;}\n")
    return persegi, lantai, kosong


def sekali(program, masukan):
    """Wall time of one run, in nanoseconds, with `masukan` on stdin."""
    with open(masukan, "rb") as berkas:
        mulai = time.perf_counter_ns()
        try:
            pid = os.posix_spawn(program, [program], {}, file_actions=[
                (os.POSIX_SPAWN_DUP2, berkas.fileno(), 0),
                (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
        except OSError as galat:
            raise Gagal(f"cannot run {program}: {galat.strerror}") from None
        _, status = os.waitpid(pid, 0)
        lama = time.perf_counter_ns() - mulai
    status_akhir(program, status)
    return lama


def rasio(a, b, masukan, jumlah):
    """Median time of `a` over that of `b`, run alternately, the order of
    each pair alternating too, since the first of a pair runs faster."""
    waktu = {a: [], b: []}
    for i in range(jumlah):
        for program in ((a, b) if i % 2 == 0 else (b, a)):
            waktu[program].append(sekali(program, masukan))
    ma, mb = statistics.median(waktu[a]), statistics.median(waktu[b])
    return ma / mb, ma / 1000, mb / 1000


def memori(program, masukan):
    """Peak resident memory in MiB and minor page faults of one run."""
    with open(masukan, "rb") as berkas:
        hasil = subprocess.run([WAKTU, "-v", program], stdin=berkas, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, check=False)
    puncak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", hasil.stderr)
    sesar = re.search(r"Minor \(reclaiming a frame\) page faults: (\d+)", hasil.stderr)
    if "Command terminated by signal" in hasil.stderr or hasil.returncode != 0 or not (puncak and sesar):
        raise Gagal(f"{WAKTU} -v {program} exited with status {hasil.returncode}:\n{hasil.stderr[-1000:]}")
    return int(puncak.group(1)) / 1024, int(sesar.group(1))


def instruksi(program, masukan, kerja):
    keluaran = os.path.join(kerja, "callgrind.out")
    with open(masukan, "rb") as berkas:
        hasil = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={keluaran}", program],
                               stdin=berkas, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               check=False)
    jumlah = re.search(r"Collected : (\d+)", hasil.stderr)
    if hasil.returncode != 0 or not jumlah or "Process terminating" in hasil.stderr:
        raise Gagal(f"valgrind {program} exited with status {hasil.returncode}:\n{hasil.stderr[-1000:]}")
    return int(jumlah.group(1))


def ukur(jumlah):
    """The lines of figures; printed only when every one was measured."""
    periksa_alat()
    with tempfile.TemporaryDirectory() as kerja:
        persegi, lantai, kosong = bangun(kerja)
        masukan = os.path.join(kerja, "input-5")
        with open(masukan, "w", encoding="ascii") as berkas:
            berkas.write("5\n")
        baris = [f"runs of each: {jumlah}"]
        pasangan = [("persegi / floor", persegi, lantai),
                    ("floor / empty static C program", lantai, kosong)]
        # One run of each first, so a broken program stops it at once.
        for p in (persegi, lantai, kosong):
            sekali(p, masukan)
        for nama, a, b in pasangan:
            r, ma, mb = rasio(a, b, masukan, jumlah)
            baris.append(f"{nama + ':':32s}{r:.3f}  (median {ma:.0f} us / {mb:.0f} us)")
        program = {"persegi": persegi, "floor": lantai, "empty program": kosong}
        ukuran = {nama: memori(p, masukan) for nama, p in program.items()}
        baris.append("peak resident memory: "
                     + ", ".join(f"{nama} {mib:.2f} MiB" for nama, (mib, _) in ukuran.items()))
        baris.append("minor page faults:    " + ", ".join(f"{nama} {sesar}" for nama, (_, sesar) in ukuran.items()))
        baris.append("instructions: "
                     + ", ".join(f"{nama} {instruksi(p, masukan, kerja)}" for nama, p in program.items()))
        return baris


def main():
    try:
        baris = ukur(putaran())
    except Gagal as galat:
        sys.exit(f"{os.path.basename(sys.argv[0])}: {galat}; nothing measured")
    print("\n".join(baris))


if __name__ == "__main__":
    main()
