"""What the real program writes, as the end-to-end tests expect it: every
text of theirs stands here once."""

PROMPT = "Masukkan sisi   : "
KOSONG = "Masukan kosong: tidak ada sisi yang terbaca.\n"
TIDAK_VALID = "Masukan tidak valid: sisi harus berupa bilangan bulat, misalnya 12, bukan 12,5.\n"
RENTANG = "Sisi di luar rentang: sisi harus antara -46340 dan 46340.\n"
# Followed by the system's reason, in English.
GAGAL_BACA = "Gagal membaca masukan: "
GAGAL_TULIS = "Gagal menulis keluaran: "
# Ours; on Windows the command processor's own.
JEDA = "Tekan sembarang tombol untuk melanjutkan . . . "
JEDA_WINDOWS = "Press any key to continue... "


def jeda(windows=False):
    """The pause's text and what ends its line."""
    return JEDA_WINDOWS.encode() if windows else (JEDA + "\n").encode()


def layar(teks, windows=False):
    """Text as the program writes it: CRLF line ends on Windows."""
    return (teks.replace("\n", "\r\n") if windows else teks).encode()


def transkrip(sisi, keliling, luas, windows=False):
    """The whole standard output of a run that read a side."""
    return layar(PROMPT + "\n"
                 f"Sisi            = {sisi}\n\n"
                 f"Keliling        = {keliling}\n\n"
                 f"Luas            = {luas}\n\n", windows) + jeda(windows)


def salah(windows=False):
    """The whole standard output of a run that read no usable side."""
    return layar(PROMPT + "\n", windows) + jeda(windows)
