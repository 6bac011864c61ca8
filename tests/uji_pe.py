"""persegi.exe as Windows reads it: its Properties, its icon, its manifest,
and a header that asks for ASLR and DEP and carries no link time. The
oldest Windows the manifest names is the one the README and BACA.txt name.

Usage: uji_pe.py PERSEGI.EXE VERSION SOURCE [unittest's arguments]   (VERSION as in project(), e.g. 1.0.0)
Needs Debian's python3-pefile.
"""
import os
import re
import struct
import sys
import unittest
import zlib
import xml.etree.ElementTree as ET

try:
    import pefile
except ImportError:
    sys.exit(f"uji_pe.py: {sys.executable} cannot import pefile (Debian: apt-get install python3-pefile)")

PROGRAM, VERSI, SUMBER = sys.argv[1:4]
del sys.argv[1:4]

# Indonesian, Windows-1252: what the Properties dialogue shows.
BAHASA, HALAMAN_KODE = 0x0421, 1252
TEKS = {
    "CompanyName": "Pengembang persegi",
    "FileDescription": "Keliling dan luas persegi dari panjang sisinya",
    "FileVersion": VERSI,
    "InternalName": "persegi",
    "LegalCopyright": "Hak cipta 2026 pengembang persegi",
    "OriginalFilename": "persegi.exe",
    "ProductName": "persegi",
    "ProductVersion": VERSI,
}
# The systems the manifest names, oldest first, and each one's GUID.
WINDOWS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10 and 11",
}
# How each text names the oldest Windows the program runs on.
TERTUA_DALAM_TEKS = {
    "README.md": r"Windows (\S+)\s+or\s+newer",
    "paket/BACA.txt": r"Windows (\S+)\s+atau\s+yang\s+lebih\s+baru",
}
# What Explorer and the console's title bar choose from.
UKURAN_IKON = [16, 32, 48, 256]
PNG = b"\x89PNG\r\n\x1a\n"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
KOMPATIBEL = "{urn:schemas-microsoft-com:compatibility.v1}"


def angka_versi(versi):
    """"1.0.0" as the four 16-bit parts of a version resource, high word first."""
    bagian = [int(b) for b in versi.split(".")] + [0, 0, 0]
    return (bagian[0] << 16 | bagian[1], bagian[2] << 16 | bagian[3])


def alfa_bmp(data):
    """The opacity of each pixel of an icon's bitmap, top row first: its
    alpha, and 0 wherever the mask says transparent."""
    _, lebar, tinggi, _, bit = struct.unpack_from("<IiiHH", data)
    assert bit == 32 and tinggi == 2 * lebar, (lebar, tinggi, bit)
    warna = data[40:40 + 4 * lebar * lebar]
    masker = data[40 + 4 * lebar * lebar:]
    lebar_masker = (lebar + 31) // 32 * 4
    baris = []
    for y in range(lebar):
        alfa = [warna[4 * (y * lebar + x) + 3] for x in range(lebar)]
        bit_masker = masker[y * lebar_masker:(y + 1) * lebar_masker]
        baris.append([0 if bit_masker[x // 8] >> (7 - x % 8) & 1 else a for x, a in enumerate(alfa)])
    return baris[::-1]


def alfa_png(data):
    """The alpha of each pixel of an 8-bit RGBA PNG, top row first."""
    letak, idat = len(PNG), b""
    while letak < len(data):
        (panjang,) = struct.unpack_from(">I", data, letak)
        jenis, isi = data[letak + 4:letak + 8], data[letak + 8:letak + 8 + panjang]
        if jenis == b"IHDR":
            lebar, tinggi, kedalaman, warna = struct.unpack_from(">IIBB", isi)
            assert (kedalaman, warna) == (8, 6), (kedalaman, warna)
        elif jenis == b"IDAT":
            idat += isi
        letak += 12 + panjang
    mentah, langkah = zlib.decompress(idat), 4 * lebar
    baris, atas = [], bytes(langkah)
    for y in range(tinggi):
        saring, isi = mentah[y * (langkah + 1)], bytearray(mentah[y * (langkah + 1) + 1:(y + 1) * (langkah + 1)])
        for i in range(langkah):
            kiri, kiri_atas = (isi[i - 4], atas[i - 4]) if i >= 4 else (0, 0)
            perkiraan = kiri + atas[i] - kiri_atas
            paeth = min((abs(perkiraan - kiri), 0, kiri), (abs(perkiraan - atas[i]), 1, atas[i]),
                        (abs(perkiraan - kiri_atas), 2, kiri_atas))[2]
            isi[i] = (isi[i] + [0, kiri, atas[i], (kiri + atas[i]) // 2, paeth][saring]) % 256
        baris.append([isi[4 * x + 3] for x in range(lebar)])
        atas = bytes(isi)
    return baris


class Pe(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(PROGRAM)

    def sumber_daya(self, jenis):
        """(name id, language, data) of every resource of type `jenis`."""
        for tipe in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if tipe.id == jenis:
                return [(nama.id, bahasa.id, self.pe.get_data(bahasa.data.struct.OffsetToData, bahasa.data.struct.Size))
                        for nama in tipe.directory.entries for bahasa in nama.directory.entries]
        return []

    def test_versi_angka(self):
        (tetap,) = self.pe.VS_FIXEDFILEINFO
        diharapkan = angka_versi(VERSI)
        self.assertEqual((tetap.FileVersionMS, tetap.FileVersionLS), diharapkan)
        self.assertEqual((tetap.ProductVersionMS, tetap.ProductVersionLS), diharapkan)
        self.assertEqual(tetap.FileType, 1, "VFT_APP: a program, not a library")

    def test_teks_dalam_bahasa_indonesia(self):
        (versi,) = self.sumber_daya(pefile.RESOURCE_TYPE["RT_VERSION"])
        self.assertEqual(versi[1], BAHASA)
        tabel, terjemahan = [], []
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                tabel += info.StringTable
            elif info.Key == b"VarFileInfo":
                terjemahan += [var.entry[b"Translation"] for var in info.Var]
        (satu,) = tabel
        self.assertEqual(satu.LangID.decode(), f"{BAHASA:04X}{HALAMAN_KODE:04X}")
        self.assertEqual({k.decode(): v.decode("cp1252") for k, v in satu.entries.items()}, TEKS)
        self.assertEqual(terjemahan, [f"0x{BAHASA:04x} 0x{HALAMAN_KODE:04x}"])

    def test_ikon_persegi_setiap_ukuran(self):
        grup = self.sumber_daya(pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
        self.assertEqual([nama for nama, _, _ in grup], [1], "one icon group, the one Explorer shows")
        gambar = {nama: data for nama, _, data in self.sumber_daya(pefile.RESOURCE_TYPE["RT_ICON"])}
        data = grup[0][2]
        _, jenis, jumlah = struct.unpack_from("<HHH", data)
        self.assertEqual(jenis, 1, "icons, not cursors")
        entri = [struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i) for i in range(jumlah)]
        self.assertEqual(sorted(lebar or 256 for lebar, *_ in entri), UKURAN_IKON)
        for lebar, tinggi, _, _, _, bit, besar, nomor in entri:
            n = lebar or 256
            with self.subTest(ukuran=n):
                self.assertEqual((tinggi or 256, bit), (n, 32))
                self.assertEqual(len(gambar[nomor]), besar)
                alfa = alfa_png(gambar[nomor]) if gambar[nomor].startswith(PNG) else alfa_bmp(gambar[nomor])
                self.assertEqual([len(baris) for baris in alfa], [n] * n)
                # Opaque inside one square, centred, at least half the icon
                # wide; transparent around it.
                x = [i for i in range(n) if any(baris[i] for baris in alfa)]
                y = [i for i in range(n) if any(alfa[i])]
                self.assertEqual((x[0], x[-1]), (y[0], y[-1]), "as wide as it is high, and centred")
                self.assertEqual(x[0], n - 1 - x[-1], "centred")
                self.assertGreaterEqual(x[-1] - x[0] + 1, n // 2)
                for j, baris in enumerate(alfa):
                    for i, a in enumerate(baris):
                        self.assertEqual(a, 255 if x[0] <= i <= x[-1] and x[0] <= j <= x[-1] else 0, (i, j))

    def test_satu_manifest(self):
        manifest = self.sumber_daya(pefile.RESOURCE_TYPE["RT_MANIFEST"])
        self.assertEqual([nama for nama, _, _ in manifest], [1], "one manifest, the one a process is created with")
        akar = ET.fromstring(manifest[0][2])
        tingkat = akar.findall(f".//{ASM_V3}requestedExecutionLevel")
        self.assertEqual([(t.get("level"), t.get("uiAccess")) for t in tingkat], [("asInvoker", "false")])
        sistem = [s.get("Id") for s in akar.findall(f".//{KOMPATIBEL}application/{KOMPATIBEL}supportedOS")]
        self.assertEqual(sorted(sistem), sorted(WINDOWS))

    def test_satu_daftar_versi_windows(self):
        (manifest,) = self.sumber_daya(pefile.RESOURCE_TYPE["RT_MANIFEST"])
        akar = ET.fromstring(manifest[2])
        sistem = {s.get("Id") for s in akar.findall(f".//{KOMPATIBEL}application/{KOMPATIBEL}supportedOS")}
        tertua = next(nama for guid, nama in WINDOWS.items() if guid in sistem)
        for jalur, pola in TERTUA_DALAM_TEKS.items():
            with self.subTest(jalur), open(os.path.join(SUMBER, jalur), encoding="utf-8") as berkas:
                disebut = re.findall(pola, berkas.read())
                self.assertTrue(disebut, "names no oldest Windows")
                self.assertEqual(set(disebut), {tertua})

    def test_aslr_dan_dep(self):
        sifat = self.pe.OPTIONAL_HEADER.DllCharacteristics
        for nama in ("IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE", "IMAGE_DLLCHARACTERISTICS_NX_COMPAT"):
            with self.subTest(nama):
                self.assertTrue(sifat & pefile.DLL_CHARACTERISTICS[nama])
        # Without its relocations the loader cannot move it, whatever the flag says.
        self.assertFalse(self.pe.FILE_HEADER.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_RELOCS_STRIPPED"])
        self.assertTrue(getattr(self.pe, "DIRECTORY_ENTRY_BASERELOC", None))

    def test_tanpa_waktu_link(self):
        stempel = {"header": self.pe.FILE_HEADER.TimeDateStamp}
        if hasattr(self.pe, "DIRECTORY_ENTRY_RESOURCE"):
            stempel["resources"] = self.pe.DIRECTORY_ENTRY_RESOURCE.struct.TimeDateStamp
            for tipe in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
                stempel[f"resources of type {tipe.id}"] = tipe.directory.struct.TimeDateStamp
        for debug in getattr(self.pe, "DIRECTORY_ENTRY_DEBUG", []):
            stempel["debug directory"] = debug.struct.TimeDateStamp
        self.assertEqual(stempel, dict.fromkeys(stempel, 0), "a time stamp makes each build differ")


if __name__ == "__main__":
    unittest.main(verbosity=2)
