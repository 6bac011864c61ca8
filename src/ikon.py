"""Writes persegi's icon: a square, drawn for each size Windows asks for.

Explorer and the console's title bar pick the size they show from 16, 32,
48 and 256 pixels. Each is drawn on whole pixels, with a border and margin
that grow with the size, so that none is a blurred copy of another. The
small ones are bitmaps any Windows reads; the 256-pixel one is a PNG, as
Windows Vista and newer expect. The same script gives the same bytes.

Usage: ikon.py OUTPUT.ico
"""
import struct
import sys
import zlib

UKURAN = (16, 32, 48, 256)
TEPI = (0x1F, 0x4E, 0x79, 0xFF)  # border, dark blue
ISI = (0x5B, 0x9B, 0xD5, 0xFF)  # inside, lighter blue
KOSONG = (0, 0, 0, 0)  # around it, transparent


def gambar(n):
    """Rows of RGBA pixels, top row first: a square with a border, centred."""
    sela = n // 16
    tebal = max(1, n // 16)
    awal, akhir = sela, n - sela

    def titik(x, y):
        if not (awal <= x < akhir and awal <= y < akhir):
            return KOSONG
        if min(x - awal, y - awal, akhir - 1 - x, akhir - 1 - y) < tebal:
            return TEPI
        return ISI

    return [[titik(x, y) for x in range(n)] for y in range(n)]


def bmp(baris):
    """An icon's bitmap: its header, BGRA rows bottom up, then the mask."""
    n = len(baris)
    # The height counts the colour rows and the mask rows together.
    kepala = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    warna = b"".join(bytes((b, g, r, a)) for y in reversed(baris) for r, g, b, a in y)
    # One bit a pixel, 1 where it is transparent, rows padded to 32 bits.
    lebar_masker = (n + 31) // 32 * 4
    masker = b""
    for y in reversed(baris):
        bit = 0
        for x, (_, _, _, a) in enumerate(y):
            if a == 0:
                bit |= 1 << (lebar_masker * 8 - 1 - x)
        masker += bit.to_bytes(lebar_masker, "big")
    return kepala + warna + masker


def png(baris):
    """An RGBA PNG, each row unfiltered."""
    n = len(baris)

    def potongan(jenis, isi):
        return struct.pack(">I", len(isi)) + jenis + isi + struct.pack(">I", zlib.crc32(jenis + isi))

    mentah = b"".join(b"\0" + b"".join(bytes(p) for p in y) for y in baris)
    return (b"\x89PNG\r\n\x1a\n" + potongan(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)) +
            potongan(b"IDAT", zlib.compress(mentah, 9)) + potongan(b"IEND", b""))


def ico():
    gambar_gambar = [png(gambar(n)) if n >= 256 else bmp(gambar(n)) for n in UKURAN]
    kepala = struct.pack("<HHH", 0, 1, len(UKURAN))
    letak = len(kepala) + 16 * len(UKURAN)
    daftar = b""
    for n, data in zip(UKURAN, gambar_gambar):
        # A width or height of 256 is written as 0.
        daftar += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), letak)
        letak += len(data)
    return kepala + daftar + b"".join(gambar_gambar)


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as berkas:
        berkas.write(ico())
