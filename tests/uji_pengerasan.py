"""The hardening the release claims, found in the program it ships: the
stack protector's check in persegi's own functions. The linker's map of the
very link that made the program names where those functions and the
protector's failure routine lie, also when the program is stripped; the
PLT entry names libc's.

Usage: uji_pengerasan.py OBJDUMP PROGRAM MAP [unittest's arguments]
"""
import re
import subprocess
import sys
import unittest

OBJDUMP, PROGRAM, PETA = sys.argv[1:4]
del sys.argv[1:4]

# Where the protector's failure routine is called; on 32-bit Windows every
# C name carries one more leading underscore.
GAGAL_PELINDUNG = re.compile(r"_*_stack_chk_fail(_local)?")
MULAI = re.compile(r"_*(_start|mainCRTStartup)")
# What is built from this tree, not taken from a library.
MILIK_SENDIRI = re.compile(r"persegi\.dir/|libpersegi_inti\.a\(")
# Link-time optimisation compiles the tree's objects again, into objects of
# its own that the map names (GCC's ltrans, LLVM's through the gold plugin).
# Nothing else in this link is built for it: the run time's objects and
# libraries are plain code.
LTO = re.compile(r"\.ltrans\d*\.ltrans\.o$|/lto-llvm-[^/]*\.o$")


def baca_peta():
    """(ranges of persegi's own code, {symbol: address}) from the map."""
    milik, simbol = [], {}
    with open(PETA, encoding="utf-8", errors="replace") as berkas:
        teks = berkas.read()
    _, _, peta = teks.partition("\nLinker script and memory map\n")
    # Only where the tree's own objects went into the link.
    milik_dimuat = any(MILIK_SENDIRI.search(baris) for baris in re.findall(r"^LOAD (.*)$", peta, re.MULTILINE))
    bagian = None
    for baris in peta.splitlines():
        cocok = re.match(r"^ (\.\S+)(.*)$", baris)
        if cocok:
            bagian, baris = cocok.group(1), " " + cocok.group(2)
        masukan = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", baris)
        if masukan:
            awal, ukuran, asal = int(masukan.group(1), 16), int(masukan.group(2), 16), masukan.group(3)
            if bagian and bagian.startswith(".text") and ukuran and \
                    (MILIK_SENDIRI.search(asal) or milik_dimuat and LTO.search(asal)):
                milik.append((awal, awal + ukuran))
            continue
        nama = re.match(r"^\s+0x([0-9a-f]+)\s+(\S+)$", baris)
        if nama:
            simbol.setdefault(nama.group(2), int(nama.group(1), 16))
    return milik, simbol


def objdump(*argumen):
    return subprocess.run([OBJDUMP, *argumen, PROGRAM], capture_output=True, text=True, check=True,
                          timeout=300).stdout


def mulai_dan_thumb():
    """The entry address, and whether the code is 32-bit ARM's Thumb: there
    the entry's low bit says so and is no part of the address, and a
    stripped program keeps no other mark of it for the disassembler."""
    kepala = objdump("-f")
    (mulai,) = re.findall(r"^start address 0x([0-9a-f]+)$", kepala, re.MULTILINE)
    mulai = int(mulai, 16)
    thumb = bool(re.search(r"^architecture: arm", kepala, re.MULTILINE)) and mulai & 1 == 1
    return (mulai & ~1 if thumb else mulai), thumb


def slot_got(nama, jenis):
    """The GOT slots the loader fills with a routine `nama` matches, by the
    kind of their relocation: JUMP_SLOT for a PLT entry, GLOB_DAT for a
    call through the slot itself (-fno-plt, Arch's default)."""
    # A program with no dynamic relocations (a PE, a static ELF) has no such
    # slots, and objdump -R refuses it.
    relokasi = subprocess.run([OBJDUMP, "-R", PROGRAM], capture_output=True, text=True, check=False,
                              timeout=300).stdout
    return {int(alamat, 16) for alamat, simbol in
            re.findall(rf"^([0-9a-f]+) R_\w+_{jenis}\s+(\S+)$", relokasi, re.MULTILINE)
            if nama.fullmatch(simbol.split("@")[0])}


def plt_lewat_got(nama):
    """The PLT entries that jump through the GOT slot of a routine `nama`
    matches, found by the slot each loads (arm64's adrp and ldr): where
    branch protection makes an entry 24 bytes, not 16, objdump's own @plt
    names drift from the entries they name."""
    slot = slot_got(nama, "JUMP_SLOT")
    if not slot:
        return set()
    entri, mulai, halaman = set(), None, None
    for alamat, perintah in re.findall(r"^\s*([0-9a-f]+):\s+(.*)$", objdump("-d", "-j", ".plt", "--no-show-raw-insn"),
                                       re.MULTILINE):
        if mulai is None and not perintah.startswith("nop"):
            mulai = int(alamat, 16)
        if adrp := re.match(r"adrp\s+x16, ([0-9a-f]+)", perintah):
            halaman = int(adrp.group(1), 16)
        elif (ldr := re.match(r"ldr\s+x17, \[x16, #(\d+)\]", perintah)) and halaman is not None:
            if halaman + int(ldr.group(1)) in slot:
                entri.add(mulai)
        elif perintah.startswith("br"):
            mulai, halaman = None, None
    return entri


class Pengerasan(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.milik, cls.simbol = baca_peta()
        cls.gagal = {alamat for nama, alamat in cls.simbol.items() if GAGAL_PELINDUNG.fullmatch(nama)}
        # libc's own, in a dynamic program, is called through its PLT entry,
        # which the disassembler names even in a stripped program.
        plt = re.findall(r"^([0-9a-f]+) <(\S+)@plt>:$", objdump("-d"), re.MULTILINE)
        cls.gagal |= {int(alamat, 16) for alamat, nama in plt if GAGAL_PELINDUNG.fullmatch(nama)}
        cls.gagal |= plt_lewat_got(GAGAL_PELINDUNG)
        cls.got = slot_got(GAGAL_PELINDUNG, "GLOB_DAT")

    def test_peta_dari_link_program_ini(self):
        """A map of another link would point anywhere: its code section and
        entry must be the program's."""
        with open(PETA, encoding="utf-8", errors="replace") as berkas:
            teks_peta = re.findall(r"^\.text\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)$", berkas.read(), re.MULTILINE)
        teks_program = re.findall(r"^\s*\d+ \.text\s+([0-9a-f]+)\s+([0-9a-f]+)\s", objdump("-h"), re.MULTILINE)
        # A PE's map gives the section's size in the file, rounded up.
        (bulat,) = re.findall(r"^FileAlignment\s+([0-9a-f]+)$", objdump("-p"), re.MULTILINE) or ["1"]
        bulat = int(bulat, 16)
        self.assertEqual([(int(a, 16), int(u, 16)) for a, u in teks_peta],
                         [(int(a, 16), -(-int(u, 16) // bulat) * bulat) for u, a in teks_program])
        mulai, _ = mulai_dan_thumb()
        dari_peta = {alamat for nama, alamat in self.simbol.items() if MULAI.fullmatch(nama)}
        self.assertIn(mulai, dari_peta)
        self.assertTrue(self.milik, "no code of persegi's own in the map")

    def test_pelindung_stack(self):
        self.assertTrue(self.gagal or self.got, "the stack protector's failure routine is not linked")
        dipanggil = 0
        mode = ["-M", "force-thumb"] if mulai_dan_thumb()[1] else []
        for awal, akhir in self.milik:
            kode = objdump("-d", "--no-show-raw-insn", *mode, f"--start-address=0x{awal:x}",
                           f"--stop-address=0x{akhir:x}")
            for tujuan in re.findall(r"^\s*[0-9a-f]+:\s+\S+\s+(?:0x)?([0-9a-f]+)\b", kode, re.MULTILINE):
                dipanggil += int(tujuan, 16) in self.gagal
            # x86-64's call through a slot, whose address objdump notes.
            for slot in re.findall(r"^\s*[0-9a-f]+:\s+call\w*\s+\*\S+\s+# ([0-9a-f]+)\b", kode, re.MULTILINE):
                dipanggil += int(slot, 16) in self.got
        self.assertGreater(dipanggil, 0, "no function of persegi's own checks its stack guard")


if __name__ == "__main__":
    unittest.main(verbosity=2)
