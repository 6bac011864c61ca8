"""persegi.exe as Windows reads it: its Properties, its manifest, and a
header that asks for ASLR and DEP and carries no link time.

Usage: uji_pe.py PERSEGI.EXE VERSION   (VERSION as in project(), e.g. 1.0.0)
Needs Debian's python3-pefile.
"""
import sys
import unittest
import xml.etree.ElementTree as ET

try:
    import pefile
except ImportError:
    sys.exit(f"uji_pe.py: {sys.executable} cannot import pefile (Debian: apt-get install python3-pefile)")

PROGRAM, VERSI = sys.argv[1:3]
del sys.argv[1:3]

# Indonesian, Windows-1252: what the Properties dialogue shows.
BAHASA, HALAMAN_KODE = 0x0421, 1252
TEKS = {
    "CompanyName": "persegi developers",
    "FileDescription": "Keliling dan luas persegi dari panjang sisinya",
    "FileVersion": VERSI,
    "InternalName": "persegi",
    "LegalCopyright": "Hak cipta 2026 persegi developers",
    "OriginalFilename": "persegi.exe",
    "ProductName": "persegi",
    "ProductVersion": VERSI,
}
WINDOWS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10 and 11",
}
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
KOMPATIBEL = "{urn:schemas-microsoft-com:compatibility.v1}"


def angka_versi(versi):
    """"1.0.0" as the four 16-bit parts of a version resource, high word first."""
    bagian = [int(b) for b in versi.split(".")] + [0, 0, 0]
    return (bagian[0] << 16 | bagian[1], bagian[2] << 16 | bagian[3])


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

    def test_satu_manifest(self):
        manifest = self.sumber_daya(pefile.RESOURCE_TYPE["RT_MANIFEST"])
        self.assertEqual([nama for nama, _, _ in manifest], [1], "one manifest, the one a process is created with")
        akar = ET.fromstring(manifest[0][2])
        tingkat = akar.findall(f".//{ASM_V3}requestedExecutionLevel")
        self.assertEqual([(t.get("level"), t.get("uiAccess")) for t in tingkat], [("asInvoker", "false")])
        sistem = [s.get("Id") for s in akar.findall(f".//{KOMPATIBEL}application/{KOMPATIBEL}supportedOS")]
        self.assertEqual(sorted(sistem), sorted(WINDOWS))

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
