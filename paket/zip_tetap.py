"""Rewrites a ZIP so that its bytes depend on its contents alone: entries in
name order, each with the same time, mode 0755 or 0644 and no extra fields
(CPack's ZIP keeps the packer's uid and gid and the order the files were
found in).

Usage: zip_tetap.py ZIP SECONDS_SINCE_1970
"""
import os
import sys
import time
import zipfile

nama, detik = sys.argv[1], int(sys.argv[2])
# A ZIP's own date field starts in 1980.
waktu = time.gmtime(max(detik, 315532800))[:6]

with zipfile.ZipFile(nama) as lama:
    isi = [(info.filename, (info.external_attr >> 16) & 0o111, lama.read(info))
           for info in lama.infolist()]

sementara = nama + ".baru"
with zipfile.ZipFile(sementara, "w") as baru:
    for berkas, boleh_jalan, data in sorted(isi):
        info = zipfile.ZipInfo(berkas, waktu)
        info.create_system = 3  # Unix, so unzip takes the mode below
        if berkas.endswith("/"):
            info.external_attr = (0o40755 << 16) | 0x10
            baru.writestr(info, b"")
        else:
            mode = 0o100755 if boleh_jalan else 0o100644
            info.external_attr = mode << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            baru.writestr(info, data, compresslevel=9)
os.replace(sementara, nama)
