"""How long after a key the POSIX pause ends, and whether a paste is
swallowed whole. Prints figures; asserts nothing.

- Latency: for each kind of key, 20 presses (each a new run of the program,
  answered and waiting in its pause on a pseudo-terminal of its own): the
  time from the key's write to the program's end, median, least and most.
- Paste: a paste written in one go, and in pieces 5 ms apart, after which
  the program must have ended with nothing left in the terminal's input for
  the shell: how many runs of each kept it whole.

With --beban N, N busy loops run beside it (default twice the processors;
0 for an idle machine). A program that is missing or does not end with
status 0 stops it with a message and status 1.

Usage: python3 bench/tombol.py [PROGRAM] [--beban N] [--kali RUNS]
  (default build/uji/persegi, 20 runs of each)
"""
import os
import statistics
import sys
import time

sini = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [sini, os.path.join(sini, "..", "tests")]

import beban  # noqa: E402

KUNCI = [("a", b"a"), ("Enter", b"\r"), ("é", "é".encode()), ("€", "€".encode()), ("up arrow", b"\x1b[A"),
         ("F1", b"\x1bOP"), ("F5", b"\x1b[15~"), ("ctrl+right", b"\x1b[1;5C"), ("Alt+x", b"\x1bx"),
         ("Esc alone", b"\x1b"), ("é cut short", "é".encode()[:1])]
TEMPELAN = 4096
CELAH = 0.005
TUNGGU_UTUH = 0.015  # the program's wait for more after a whole key


class Gagal(Exception):
    """Nothing can be measured; the text says why."""


def tempelan(panjang):
    """A paste of text as a person copies it: lines, UTF-8, a tab."""
    baris = "echo tertempel $((1+1))\tsisi é € ✓\r".encode()
    return (baris * (panjang // len(baris) + 1))[:panjang]


def satu_jalan(ts, tulis):
    """A run answered and in its pause; `tulis(t)` writes what is typed.
    Returns the time from the first write to the end, and what was left
    in the terminal's input afterwards."""
    t = ts.Terminal()
    try:
        t.jawab_sampai_jeda()
        mulai = tulis(t)
        _, status = os.waitpid(t.proses.pid, 0)
        selesai = time.monotonic()
        t.proses.returncode = os.waitstatus_to_exitcode(status)
        if t.proses.returncode != 0:
            raise Gagal(f"the program ended with status {t.proses.returncode}, not 0")
        return selesai - mulai, t.belum_dibaca()
    finally:
        t.tutup()


def tulis_sekaligus(isi):
    def tulis(t):
        mulai = time.monotonic()
        sisa = isi
        while sisa:
            sisa = sisa[os.write(t.induk, sisa):]
        return mulai
    return tulis


def tulis_berpotong(isi, ukuran, celah):
    """Writes `isi` in pieces of `ukuran` 5 ms apart; appends to `celah`
    the gaps this run wrote, which a busy machine makes longer."""
    def tulis(t):
        mulai = time.monotonic()
        lalu, jarak = None, []
        for awal in range(0, len(isi), ukuran):
            if lalu is not None:
                time.sleep(CELAH)
                jarak.append(time.monotonic() - lalu)
            lalu = time.monotonic()
            potongan = isi[awal:awal + ukuran]
            while potongan:
                potongan = potongan[os.write(t.induk, potongan):]
        celah.append(jarak)
        return mulai
    return tulis


def ukur(ts, kali):
    print(f"latency from the key's write to the program's end, {kali} presses each (ms):")
    for nama, kunci in KUNCI:
        waktu = [satu_jalan(ts, tulis_sekaligus(kunci))[0] * 1000 for _ in range(kali)]
        print(f"  {nama:12} median {statistics.median(waktu):6.1f}  least {min(waktu):6.1f}  most {max(waktu):6.1f}")
    print(f"a paste of {TEMPELAN} bytes, {kali} runs each: whole (nothing left for the shell)")
    bentuk = [("in one go", lambda _: tulis_sekaligus(tempelan(TEMPELAN)))]
    bentuk += [(f"in pieces of {n} 5 ms apart", lambda celah, n=n: tulis_berpotong(tempelan(TEMPELAN), n, celah))
               for n in (64, 512)]
    # One byte at a time takes 5 ms a byte: a shorter paste, so that its
    # first piece is a whole key alone.
    bentuk += [("256 bytes, one at a time 5 ms apart", lambda celah: tulis_berpotong(tempelan(256), 1, celah))]
    for nama, buat in bentuk:
        celah = []
        sisa = [satu_jalan(ts, buat(celah))[1] for _ in range(kali)]
        utuh = sum(1 for s in sisa if s == 0)
        print(f"  {nama:36} {utuh} of {kali}; bytes left at most {max(sisa)}")
        if celah:
            # Set against the gaps the writer kept: the program waits
            # TUNGGU_UTUH after a whole key, 100 ms once more has come.
            rapat = [s for s, c in zip(sisa, celah) if max(c) < TUNGGU_UTUH]
            print(f"    longest gap written {max(max(c) for c in celah) * 1000:.1f} ms; runs with every gap under "
                  f"{TUNGGU_UTUH * 1000:.0f} ms: {rapat.count(0)} whole of {len(rapat)}")
            for s, c in zip(sisa, celah):
                if s:
                    print(f"    a run with {s} bytes left: first gap {c[0] * 1000:.1f} ms, longest {max(c) * 1000:.1f}")


def main():
    dipilih = beban.pilihan("tombol.py", __doc__.splitlines()[0], 20)
    if dipilih is None:
        return 1
    arg, program = dipilih
    sys.argv = [sys.argv[0], program]
    import terminal_semu
    print(f"{program}, {arg.beban} busy loops beside it on {len(os.sched_getaffinity(0))} processors")
    try:
        with beban.beban(arg.beban):
            ukur(terminal_semu, arg.kali)
    except (Gagal, AssertionError) as galat:
        print(f"tombol.py: {galat}; nothing more measured", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
