"""The pause under job control: bash, dash, ksh93, fish, busybox sh, mksh,
yash and tcsh, and a shell in miniature.

- Ctrl-Z stops the program with the terminal as it was found; after fg
  (also after bg, in whose background it neither reads nor writes the
  terminal) the pause shows again and one unechoed key ends it with status
  0 and the terminal as it was. Signals the parent ignores or holds stay
  so; standard output may be a file.
- Ended from outside while stopped, it leaves the shell's own settings.
- A shell that saved the job's settings in one-key mode and gives them
  back at fg gets the settings found at the end, not one-key mode.
- Under the shell in miniature, each order of events a busy machine may
  bring about made certain; in the background where nothing can stop it,
  the program sleeps between its looks; SIGTTIN and SIGTTOU from outside
  wait until the terminal is given back.

Usage: uji_kendali.py PROGRAM [unittest's arguments]
"""
import functools
import os
import re
import shlex
import signal
import subprocess
import tempfile
import termios
import time
import unittest

import jalan_uji
import terminal_semu
from terminal_semu import JEDA, PROGRAM, PROMPT, PS1, SATU_TOMBOL, ShellKecil, Terminal, cpu_selama_menunggu

# bash gives itself its own terminal settings back when a job stops, dash
# does not: only under dash does the stopped program's terminal show.
BASH = ["bash", "--norc", "--noprofile", "--noediting", "-i"]  # no readline: line mode at the prompt
BASH_READLINE = ["bash", "--norc", "--noprofile", "-i"]  # one key at a time, its own echo
DASH = ["dash", "-i"]
# ksh93 and fish save a stopped job's settings and give them back at fg.
KSH = ["ksh93", "-i"]
ZSH = ["zsh", "-f", "-i"]  # its own line editor at the prompt
FISH = ["fish", "--no-config", "-i", "-C", "set fish_history ''; function fish_prompt; printf 'uji$ '; end"]
# busybox sh keeps its line editor at the prompt, which no option turns
# off: what it gives its commands shows in stty -g, not at the prompt.
BUSYBOX = ["busybox", "sh", "-i"]
# mksh, yash and tcsh give root a prompt of their own, whatever PS1 says:
# a start-up file of the test's own sets it and turns their line editors
# off, for line mode at the prompt as bash's --noediting. {awal} stands
# for the file's path, {folder} for its folder.
MKSH = ["mksh", "-i"]
YASH = ["yash", "--rcfile={awal}", "-i"]
TCSH = ["tcsh", "-i"]
AWAL = {"mksh": ("rc", "PS1='uji$ '; set +o emacs +o vi", {"ENV": "{awal}"}),
        "yash": ("rc", "PS1='uji$ '; set +o emacs +o vi", {}),
        "tcsh": (".tcshrc", "set prompt='uji$ '; unset edit", {"HOME": "{folder}"})}
# busybox asks where its cursor is after each prompt; no answer comes.
TANYA_KURSOR = b"\x1b[6n"
# What a shell's job list says of a stopped job.
BERHENTI = {"tcsh": b"Suspended"}
PROGRAM_SH = shlex.quote(PROGRAM)


@functools.cache
def tanpa_fish_baru():
    """Why fish cannot run here: none, or one older than --no-config (3.1)."""
    sebab = jalan_uji.tanpa("fish")
    if sebab:
        return sebab
    versi = subprocess.run(["fish", "--version"], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                           timeout=60, check=False).stdout
    angka = re.search(r"\d+\.\d+[.\d]*", versi)
    if angka is None or tuple(int(n) for n in angka.group(0).split(".")[:2]) < (3, 1):
        return f"fish {angka.group(0) if angka else '(no version)'} is older than 3.1, which has --no-config"
    return None


@functools.cache
def tanpa_block_signal():
    """Why env cannot hold a signal for the program: no --block-signal
    (GNU coreutils before 8.31)."""
    hasil = subprocess.run(["env", "--block-signal=INT", "true"], stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=60, check=False)
    return None if hasil.returncode == 0 else "env has no --block-signal (GNU coreutils 8.31 or newer)"


class Shell(unittest.TestCase):
    def mulai_shell(self, perintah, pass_fds=()):
        sebab = tanpa_fish_baru() if perintah is FISH else jalan_uji.tanpa(perintah[0])
        if sebab:
            self.skipTest(sebab)
        env = dict(os.environ, PS1=PS1.decode(), HISTFILE="", TERM="dumb", INPUTRC="/dev/null")
        env.pop("PROMPT_COMMAND", None)
        env["ENV"] = "/dev/null"  # read by dash and ksh93 at the start
        # A home of the shell's own: fish writes its variables, its data and
        # its cache there, and the notifier of its variables into the
        # runtime folder, whatever --no-config says; tcsh reads its
        # start-up file there.
        rumah = tempfile.TemporaryDirectory()
        self.addCleanup(rumah.cleanup)
        for nama, folder in (("HOME", ""), ("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                             ("XDG_CACHE_HOME", ".cache"), ("XDG_RUNTIME_DIR", "run")):
            env[nama] = os.path.join(rumah.name, folder)
        os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
        kata = perintah
        if perintah[0] in AWAL:
            nama, isi, env_awal = AWAL[perintah[0]]
            folder = rumah.name
            awal = os.path.join(folder, nama)
            with open(awal, "w", encoding="utf-8") as berkas:
                berkas.write(isi + "\n")
            kata = [k.format(awal=awal, folder=folder) for k in perintah]
            env.update({n: v.format(awal=awal, folder=folder) for n, v in env_awal.items()})
        self.penyunting = perintah is BUSYBOX
        self.kata_berhenti = BERHENTI.get(perintah[0], b"Stopped")
        t = Terminal(kata, env, pass_fds=pass_fds)
        self.addCleanup(t.tutup)
        t.tunggu(PS1)
        if perintah is BASH_READLINE:
            t.tunggu_mode()  # readline's own, for the line typed at the prompt
        self.mode_shell = t.pengaturan()
        return t

    def terminal_di_prompt(self, t):
        """The terminal as the shell gives it to what it runs: where the
        shell edits the line itself, as stty -g prints it."""
        return self.stty_untuk_perintah(t) if self.penyunting else t.pengaturan()

    def tunggu_shell_tahu_berhenti(self, t, batas=30.0):
        """Waits until the program has stopped and its shell knows it, as a
        person sees it in `jobs` before typing fg: a shell that believes the
        job runs sends fg no SIGCONT."""
        t.tunggu_berhenti()
        akhir = time.monotonic() + batas
        while True:
            sejak = len(t.layar)
            t.ketik(b"jobs\r")
            ujung = t.tunggu(PS1, sejak)  # before t.layar is read: it grows
            if self.kata_berhenti in t.layar[sejak:ujung]:
                return
            # A SIGCHLD that reaches bash while it reports jobs before a
            # prompt is noted and never acted on (notify_of_job_status in
            # bash 5.2 and 5.3): a job that stops again right after bg stays
            # Running in its list. Another SIGCHLD makes it look, and what it
            # then reports is the stop the kernel kept for it.
            os.kill(t.proses.pid, signal.SIGCHLD)
            if time.monotonic() > akhir:
                raise AssertionError(f"the shell never saw the program stop; program: {t.keadaan()}; "
                                     f"screen: {t.layar[-400:]!r}")
            time.sleep(0.05)

    def shell_utuh(self, t, sebab):
        """At the prompt: the shell's own settings, and a typed command shows once."""
        self.assertEqual(t.pengaturan(), self.mode_shell, sebab)
        sejak = len(t.layar)
        t.ketik(b"echo abc\r")
        keluaran = t.tunggu(b"abc\r\n", t.tunggu(b"\r\n", sejak))
        self.assertEqual(t.layar[sejak:keluaran], b"echo abc\r\nabc\r\n", sebab)
        t.tunggu(PS1, keluaran)

    def stty_untuk_perintah(self, t):
        """The settings the shell gives the commands it runs, as stty -g shows them."""
        sejak = len(t.layar)
        t.ketik(b"stty -g; echo stty-selesai\r")
        akhir = t.tunggu(b"\r\nstty-selesai\r\n", t.tunggu(b"stty-selesai\r\n", sejak))
        t.tunggu(PS1, akhir)
        return t.layar[t.layar.rindex(b"\r\n", sejak, akhir - 16) + 2:akhir - 16]

    def pid_program(self, t):
        """The program among the session's processes; sh -c's words hold its name too."""
        for pid in t.sesi():
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as baris:
                    kata = baris.read().split(b"\0")
            except OSError:
                continue
            if any(os.path.basename(k) == b"persegi" for k in kata):
                return pid
        raise AssertionError(f"no program among {t.sesi()}")

    def tunggu_keadaan(self, t, pid, keadaan, batas=30.0):
        akhir = time.monotonic() + batas
        while t.sesi().get(pid, ("gone",))[0] != keadaan:
            if time.monotonic() > akhir:
                raise AssertionError(f"the program never {keadaan}; processes: {t.sesi()}; screen: {t.layar!r}")
            time.sleep(0.01)

    def status_terakhir(self, t):
        sejak = len(t.layar)
        t.ketik(b'echo "status=$?"\r')
        status = t.tunggu(b"\r\nstatus=", sejak)
        return t.layar[status:t.tunggu(b"\r\n", status) - 2]  # before t.layar is read: it grows


class UjiKendaliPekerjaan(Shell):
    def test_ctrl_z_lalu_fg(self):
        program = PROGRAM_SH
        # Under sh -c the shell sees sh stop, and may take the terminal back
        # before the program has given its settings back.
        di_bawah_sh = "sh -c " + shlex.quote(f"{program}; echo persegi=$?")
        # After bg the program leaves the terminal and the screen to the
        # shell, also where it could change them unstopped, and stops again.
        # The echoed line holds "`expr 1 + 1`", only the shell's answer "lagi
        # 2". bg is awaited by the job it names: busybox, when the job stops
        # again while it begins to edit the next line, may show no prompt
        # until a key (seen with the program under ASan, on a busy machine).
        bg = [(b"bg\r", b"[1]"), (b'echo "lagi `expr 1 + 1`"\r', b"lagi 2\r\n")]
        # The shell, the command, what is typed and awaited between the stop
        # and fg, what shows after the key, whether the program is stopped
        # again before fg, and what fg is typed with. A parent that ignores
        # SIGTTIN leaves the program running in the background, where it
        # keeps off the terminal; fg then sends it no SIGCONT.
        tabel = [("bash, SIGTTIN ignored, bg, then fg", BASH, f"(trap '' TTIN; exec {program})", bg, b"",
                  False, b""),
                 ("dash, SIGTTOU ignored, bg, then fg", DASH, f"trap '' TTOU; {program}", bg, b"", True, b"")]
        cara = [("fg at once", program, [], b"", b""), ("bg, then fg", program, bg, b"", b""),
                ("under sh -c", di_bawah_sh, [], b"persegi=0\r\n", b""),
                ("the key sent with fg", program, [], b"", b"x")]
        for nama_shell, shell in (("bash", BASH), ("dash", DASH), ("busybox sh", BUSYBOX), ("mksh", MKSH),
                                  ("yash", YASH), ("tcsh", TCSH)):
            tabel += [(f"{nama_shell}, {nama}", shell, baris, sebelum_fg, ekor, True, bersama_fg)
                      for nama, baris, sebelum_fg, ekor, bersama_fg in cara]
        for nama, shell, baris_perintah, sebelum_fg, ekor, berhenti_lagi, bersama_fg in tabel:
            with self.subTest(nama):
                t = self.mulai_shell(shell)
                semula = self.terminal_di_prompt(t)
                # After bg, the program may give the settings back from the
                # background just as busybox's editor reads the next line,
                # which busybox then saves for its commands (the window of a
                # bg between a look at the foreground and the change, in
                # HACKING.md's windows; seen once under qemu). What follows
                # fg holds.
                jendela = shell is BUSYBOX and sebelum_fg is bg

                def selagi_berhenti(sebab):
                    if not jendela:
                        self.assertEqual(self.terminal_di_prompt(t), semula, sebab)
                t.ketik(baris_perintah.encode() + b"\r")
                t.jawab_sampai_jeda()

                t.ketik(b"\x1a")
                berhenti = t.tunggu(PS1, t.tunggu(self.kata_berhenti))
                # A person goes on once the program has stopped, not just its shell.
                t.tunggu_berhenti()
                selagi_berhenti("the terminal while stopped")
                for baris, jawaban in sebelum_fg:
                    sejak = len(t.layar)
                    t.ketik(baris)
                    t.tunggu(jawaban, sejak)
                    selagi_berhenti("the terminal while stopped or in the background")
                if berhenti_lagi:
                    self.tunggu_shell_tahu_berhenti(t)
                self.assertNotIn(JEDA, t.layar[berhenti:], "the pause shown before fg")
                selagi_berhenti("the terminal while stopped or in the background")

                sejak = len(t.layar)
                t.ketik(b"fg\r" + bersama_fg)
                lagi = t.tunggu(b"\r\n" + JEDA, sejak)  # again, on a line of its own
                if not bersama_fg:
                    t.tunggu_mode()
                    t.tunggu_menanti()
                    self.assertEqual(t.layar[lagi:], b"", "the pause shown twice")
                    t.ketik(b"x")
                t.tunggu(PS1, lagi)
                # one key ended it, unechoed
                self.assertEqual(t.layar[lagi:].replace(TANYA_KURSOR, b""), b"\r\n" + ekor + PS1)
                self.assertEqual(self.status_terakhir(t), b"0")
                self.assertEqual(self.terminal_di_prompt(t), semula, "the terminal afterwards")

    def test_ctrl_z_di_prompt_lalu_fg(self):
        # Stopped while it waits for the side, the program reads on after
        # fg: the side typed then is its answer.
        for nama, shell in (("bash", BASH), ("dash", DASH)):
            with self.subTest(nama):
                t = self.mulai_shell(shell)
                t.ketik(PROGRAM_SH.encode() + b"\r")
                t.tunggu(PROMPT)
                semula = t.pengaturan()
                pid = next(iter(t.ujung()))
                t.tunggu_baca(pid)
                t.ketik(b"\x1a")
                t.tunggu(PS1, t.tunggu(b"Stopped"))
                self.tunggu_shell_tahu_berhenti(t)
                sejak = len(t.layar)
                t.ketik(b"fg\r")
                t.tunggu_baca(pid)
                t.ketik(b"5\r")
                t.tunggu(JEDA, sejak)
                self.assertIn(b"Luas            = 25\r\n", t.layar[sejak:])
                t.tunggu_mode()
                t.ketik(b"x")
                t.tunggu(PS1, t.tunggu(JEDA, sejak))
                self.assertEqual(self.status_terakhir(t), b"0")
                self.assertEqual(t.pengaturan(), semula, "the terminal afterwards")

    def test_shell_menyimpan_pengaturan_pekerjaan(self):
        # The program held (SIGSTOP), as on a machine too busy to run it, and
        # the job's stop asked for.
        # - A SIGTSTP to the whole job (kill -TSTP %1): the job's other
        #   process (sh, bash, cat) stops at once, and the shell sees the
        #   job stop before the program has acted: ksh93, fish and busybox
        #   sh save the terminal as the job's, still in one-key mode, and
        #   give it back at fg. That is the program's own mode, never the
        #   settings to give back at the end. dash reads the terminal at
        #   once, still in one-key mode: its read waits for the settings
        #   given back, and reads no end of input.
        # - Ctrl-Z typed: one-key mode reads it as a byte, so nothing stops
        #   until the program has given the terminal back and sent the stop
        #   itself, and while the job is stopped the shell's commands get
        #   the settings they had.
        program = PROGRAM_SH
        perintah = [("sh -c", "sh -c " + shlex.quote(f"{program}; echo persegi=$?"), b"persegi=0\r\n"),
                    ("bash -c", "bash -c " + shlex.quote(f"{program}; true"), b""), ("a pipe", f"{program} | cat", b"")]
        for nama_shell, shell in (("ksh93", KSH), ("fish", FISH), ("dash", DASH), ("busybox sh", BUSYBOX),
                                  ("mksh", MKSH), ("yash", YASH), ("tcsh", TCSH)):
            for nama, baris_perintah, ekor in perintah:
                for diketik in (False, True):
                    with self.subTest(f"{nama_shell}, {nama}, {'Ctrl-Z typed' if diketik else 'SIGTSTP to the job'}"):
                        t = self.mulai_shell(shell)
                        untuk_perintah = self.stty_untuk_perintah(t)
                        t.ketik(baris_perintah.encode() + b"\r")
                        t.jawab_sampai_jeda()
                        pid = self.pid_program(t)
                        os.kill(pid, signal.SIGSTOP)
                        self.tunggu_keadaan(t, pid, "T")
                        if diketik:
                            t.ketik(b"\x1a")
                            t.tunggu_antrean(1)
                            berhenti = {p: k for p, (k, _, _) in t.sesi().items() if k == "T" and p != pid}
                            self.assertEqual(berhenti, {}, "stopped before the program gave the terminal back")
                            os.kill(pid, signal.SIGCONT)
                            t.tunggu(PS1, t.tunggu(self.kata_berhenti[1:]))
                            t.tunggu_berhenti()
                            self.assertEqual(self.stty_untuk_perintah(t), untuk_perintah, "the settings while stopped")
                        else:
                            os.killpg(os.getpgid(pid), signal.SIGTSTP)
                            t.tunggu(PS1, t.tunggu(self.kata_berhenti[1:]))  # fish: "stopped"
                            # Continued in the background, it gives the
                            # terminal back and stops there.
                            os.kill(pid, signal.SIGCONT)
                            t.tunggu_berhenti()
                        sejak = len(t.layar)
                        t.ketik(b"fg\r")
                        lagi = t.tunggu(b"\r\n" + JEDA, sejak)
                        t.tunggu_mode()
                        t.ketik(b"x")
                        t.tunggu(PS1, t.tunggu(b"\r\n" + ekor, lagi))
                        self.assertEqual(self.stty_untuk_perintah(t), untuk_perintah, "the settings afterwards")
                        self.doCleanups()

    def test_sinyal_dari_induk(self):
        # A parent that ignores or holds what Ctrl-C or Ctrl-Z sends: the
        # pause goes on, and one key ends it as usual.
        tabel = [("SIGTSTP ignored", f"sh -c \"trap '' TSTP; exec {PROGRAM_SH}\"", b"\x1a"),
                 ("SIGTSTP held", f"env --block-signal=TSTP {PROGRAM_SH}", b"\x1a"),
                 ("SIGINT held", f"env --block-signal=INT {PROGRAM_SH}", b"\x03")]
        for nama, baris_perintah, kunci in tabel:
            with self.subTest(nama):
                if "--block-signal" in baris_perintah and tanpa_block_signal():
                    self.skipTest(tanpa_block_signal())
                t = self.mulai_shell(BASH)
                t.ketik(baris_perintah.encode() + b"\r")
                semula = t.jawab_sampai_jeda()
                t.ketik(kunci)
                time.sleep(0.5)  # not a limit: a person's pause before the next key
                self.assertEqual(set(t.ujung().values()) - {"S", "R"}, set(), f"{nama}: the program not waiting")
                t.tunggu_menanti()
                self.assertEqual(t.pengaturan()[3] & SATU_TOMBOL, 0, "one-key mode kept")
                sejak = len(t.layar)
                t.ketik(b"x")
                t.tunggu(PS1, sejak)
                self.assertEqual(t.layar[sejak:], b"\r\n" + PS1)
                self.assertEqual(self.status_terakhir(t), b"0")
                self.assertEqual(t.pengaturan(), semula, "the terminal afterwards")

    def test_keluaran_ke_berkas(self):
        # persegi > hasil.txt: only the answer shows; the pause, standard
        # input's, takes and gives back the terminal as before.
        for nama, shell, sebelum_fg in (("bash", BASH, []), ("dash, bg, then fg", DASH, [b"bg\r"])):
            with self.subTest(nama), tempfile.NamedTemporaryFile() as keluar:
                t = self.mulai_shell(shell)
                t.ketik(f"{PROGRAM_SH} > {shlex.quote(keluar.name)}\r".encode())
                t.tunggu_menanti("jawaban")  # its prompt goes to the file
                semula = t.pengaturan()
                t.ketik(b"5\r")
                t.tunggu_mode()
                t.tunggu_menanti()
                t.ketik(b"\x1a")
                t.tunggu(PS1, t.tunggu(b"Stopped"))
                t.tunggu_berhenti()
                self.assertEqual(t.pengaturan(), semula, "the terminal while stopped")
                for baris in sebelum_fg:
                    sejak = len(t.layar)  # the file's random name may hold "bg"
                    t.ketik(baris)
                    t.tunggu(PS1, t.tunggu(baris[:-1], sejak))
                    self.tunggu_shell_tahu_berhenti(t)
                    self.assertEqual(t.pengaturan(), semula, "the terminal in the background")
                t.ketik(b"fg\r")
                t.tunggu_mode()
                t.tunggu_menanti()
                sejak = len(t.layar)
                t.ketik(b"x")
                t.tunggu(PS1, sejak)
                self.assertEqual(self.status_terakhir(t), b"0")
                self.assertEqual(t.pengaturan(), semula, "the terminal afterwards")
                self.assertEqual(keluar.read().count(JEDA), 2, "the pause, and again after fg")

    def test_diakhiri_dari_luar_saat_berhenti(self):
        # Stopped by Ctrl-Z, then ended from another terminal while the
        # shell waits at its prompt: the shell's settings stay its own.
        for nama, shell in (("bash with readline", BASH_READLINE), ("dash", DASH)):
            with self.subTest(nama):
                t = self.mulai_shell(shell)
                t.ketik(PROGRAM_SH.encode() + b"\r")
                t.jawab_sampai_jeda()
                t.ketik(b"\x1a")
                t.tunggu(PS1, t.tunggu(b"Stopped"))
                pid = t.tunggu_berhenti()
                os.kill(pid, signal.SIGTERM)
                os.kill(pid, signal.SIGCONT)
                akhir = time.monotonic() + 30
                while t.ujung().get(pid, "Z") != "Z":
                    self.assertLess(time.monotonic(), akhir, f"the program outlived SIGTERM; screen: {t.layar!r}")
                    time.sleep(0.01)
                self.shell_utuh(t, "the shell's terminal after the program ended")


class UjiBukanPengendali(Shell):
    def pid_di_terminal(self, t, batas=30.0):
        """The program reading the terminal from a session of its own."""
        terminal = os.ttyname(t.anak)
        akhir = time.monotonic() + batas
        while True:
            for nama in filter(str.isdigit, os.listdir("/proc")):
                try:
                    with open(f"/proc/{nama}/cmdline", "rb") as baris:
                        kata = baris.read().split(b"\0")
                    masukan = os.readlink(f"/proc/{nama}/fd/0")
                except OSError:
                    continue
                if masukan == terminal and any(os.path.basename(k) == b"persegi" for k in kata[:2]):
                    return int(nama)
            if time.monotonic() > akhir:
                raise AssertionError(f"no program reads {terminal}; screen: {t.layar!r}")
            time.sleep(0.01)

    def tunggu_pengaturan(self, t, mode, sebab, batas=30.0):
        """Waits until the terminal holds `mode`, as its shell sets it at the prompt."""
        akhir = time.monotonic() + batas
        while t.pengaturan() != mode:
            if time.monotonic() > akhir:
                raise AssertionError(f"{sebab}: {t.pengaturan()}, not {mode}; screen: {t.layar!r}")
            time.sleep(0.01)

    def test_setsid(self):
        # setsid -w persegi: the user's terminal, but not the program's
        # controlling one. Ctrl-C ends setsid alone, and the shell reads the
        # terminal again while the program still does. Its settings stay
        # the shell's throughout. To make certain who reads what, the shell
        # is stopped while the program is given its line.
        jalan_uji.perlu(self, "setsid")
        tabel = [("bash, Ctrl-C at the prompt", BASH_READLINE, False),
                 ("bash, Ctrl-C in the pause", BASH_READLINE, True),
                 ("zsh, Ctrl-C at the prompt", ZSH, False), ("zsh, Ctrl-C in the pause", ZSH, True)]
        for nama, shell, di_jeda in tabel:
            with self.subTest(nama):
                t = self.mulai_shell(shell)
                self.tunggu_pengaturan(t, self.mode_shell, "the shell's own at the prompt")
                t.ketik(f"setsid -w {PROGRAM_SH}\r".encode())
                t.tunggu(terminal_semu.PROMPT)
                pid = self.pid_di_terminal(t)
                t.tunggu_baca(pid)
                untuk_perintah = t.pengaturan()
                if di_jeda:
                    t.ketik(b"5\r")
                    t.tunggu(JEDA)
                    t.tunggu_baca(pid)
                    self.assertEqual(t.pengaturan(), untuk_perintah, "the terminal in the pause")
                sejak = len(t.layar)
                t.ketik(b"\x03")
                t.tunggu(PS1, sejak)
                self.tunggu_pengaturan(t, self.mode_shell, "the shell's own after Ctrl-C")
                shell_pid = t.proses.pid
                os.kill(shell_pid, signal.SIGSTOP)
                self.addCleanup(os.kill, shell_pid, signal.SIGCONT)
                if not di_jeda:
                    t.ketik(b"5\r")
                    t.tunggu(JEDA, sejak)
                    t.tunggu_baca(pid)
                    self.assertEqual(t.pengaturan(), self.mode_shell, "the terminal in the pause")
                t.ketik(b"\r")
                akhir = time.monotonic() + 30
                while terminal_semu.hidup(pid):
                    self.assertLess(time.monotonic(), akhir, f"the pause never ended; screen: {t.layar!r}")
                    time.sleep(0.01)
                os.kill(shell_pid, signal.SIGCONT)
                self.assertEqual(t.pengaturan(), self.mode_shell, "the shell's own after the program")
                sejak = len(t.layar)
                t.ketik(b"echo abc\r")
                t.tunggu(PS1, t.tunggu(b"abc\r\n", t.tunggu(b"\r\n", sejak)))
                self.doCleanups()


class UjiShellKecil(ShellKecil):
    """Ctrl-Z under a shell, each order of events made certain: the shell
    taking the terminal back before the program has seen its Ctrl-Z, a
    Ctrl-Z during the key, a second one, keys typed right after it."""

    def test_ctrl_z_dari_latar_belakang(self):
        # Stopped by the Ctrl-Z, not by touching a terminal no longer its own.
        self.mulai()
        self.suruh("ambil", "kirim SIGTSTP", "tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal while stopped")
        self.fg_lalu_tombol()

    def test_yang_diketik_untuk_shell_tetap_untuk_shell(self):
        # The program has not yet run since the shell took the terminal: what
        # is typed now is the shell's. The program gives the terminal back,
        # which nobody else has changed, and stops.
        self.mulai()
        self.suruh("ambil", jawaban=b"terminal diambil\r\n")
        self.t.ketik(b"fg\r")
        self.suruh("tunggu", jawaban=b"berhenti oleh SIGTTIN\r\n")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal while stopped")
        self.suruh("baca", jawaban=b"terbaca b'fg\\n'\r\n")
        self.fg_lalu_tombol()

    def test_fg_sebelum_ctrl_z_sampai(self):
        # Held (as a busy machine may hold it) from before the Ctrl-Z until
        # after fg, whose SIGCONT cancels the stop: the shell's settings, put
        # back meanwhile, give way to one-key mode again.
        self.mulai()
        self.suruh("kirim SIGSTOP", "tunggu", jawaban=b"berhenti oleh SIGSTOP\r\n")
        self.suruh("ambil", "sendiri", "kirim SIGTSTP")
        self.fg_lalu_tombol()

    def test_ctrl_z_sesudah_tombol(self):
        # The key has been read; a Ctrl-Z during the rest of its press waits
        # until the terminal is as it was, then stops the program, and the
        # pause is over by then. The key is typed while the program is
        # stopped, so that the moment it is read can be seen.
        self.mulai()
        self.suruh("kirim SIGSTOP", "tunggu", jawaban=b"berhenti oleh SIGSTOP\r\n")
        self.t.ketik(b"x")
        self.t.tunggu_antrean(1)
        self.suruh("kirim SIGCONT")
        self.t.tunggu_antrean(0)
        self.t.ketik(b"\x1a")
        self.suruh("tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal while stopped")
        self.suruh("fg", "tunggu", jawaban=b"status 0\r\n")
        self.assertEqual(self.t.layar.count(JEDA), 1, "the pause was shown again")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal afterwards")

    def test_stty_saat_berhenti(self):
        # Settings changed at the prompt while the program is stopped are
        # what it finds at fg, and what it gives back at the end.
        self.mulai()
        self.t.ketik(b"\x1a")
        self.suruh("tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
        self.suruh("ambil", "stty", "gema sudah", jawaban=b"sudah\r\n")
        self.semula = self.t.pengaturan()
        self.assertEqual(self.semula[3] & termios.ECHOCTL, 0)
        self.fg_lalu_tombol()

    def test_ctrl_z_kedua(self):
        self.mulai()
        for kali in ("first", "second"):
            self.t.ketik(b"\x1a")
            self.suruh("tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
            self.assertEqual(self.t.pengaturan(), self.semula, f"the terminal after the {kali} Ctrl-Z")
            sejak = len(self.t.layar)
            self.suruh("fg")
            self.t.tunggu(b"\r\n" + JEDA, sejak)
            self.t.tunggu_menanti()
        self.t.ketik(b"x")
        self.suruh("tunggu", jawaban=b"status 0\r\n")

    def test_yang_diketik_sesudah_ctrl_z_tetap(self):
        # Typed before the program has given the terminal back: the shell's.
        self.mulai()
        self.t.ketik(b"\x1aabc\r")
        self.suruh("tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
        self.suruh("ambil", "baca", jawaban=b"terbaca b'abc\\n'\r\n")
        self.fg_lalu_tombol()

    def test_menunggu_di_latar_belakang_tanpa_berhenti(self):
        # SIGTTIN ignored (trap '' TTIN) or held by the parent, Ctrl-Z, then
        # bg: nothing stops the program in the background, so it waits
        # there, asleep between its looks for fg, and goes on at fg.
        tabel = [("SIGTTIN ignored", {"abaikan": (signal.SIGTTIN,)}), ("SIGTTIN held", {"tahan": (signal.SIGTTIN,)})]
        for nama, pilihan in tabel:
            with self.subTest(nama):
                self.mulai(**pilihan)
                self.t.ketik(b"\x1a")
                self.suruh("tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
                self.suruh("ambil", "kirim SIGCONT", "gema sudah", jawaban=b"sudah\r\n")
                cpu, tidur = cpu_selama_menunggu(next(iter(self.t.ujung())))
                dilihat = f"{cpu} CPU ticks over {tidur} sleeps; program: {self.t.keadaan()}"
                self.assertGreaterEqual(tidur, 10, f"not waiting in the background: {dilihat}")
                self.assertLess(cpu, 5, f"busy while it waits: {dilihat}")
                self.fg_lalu_tombol()
                self.doCleanups()

    def test_sinyal_latar_belakang_dari_luar_saat_jeda(self):
        # Sent from outside during the pause, SIGTTIN or SIGTTOU stays held
        # until the pause has given the terminal back, and stops it then.
        for sinyal in ("SIGTTIN", "SIGTTOU"):
            with self.subTest(sinyal):
                self.mulai()
                self.suruh(f"kirim {sinyal}", "gema sudah", jawaban=b"sudah\r\n")
                self.t.ketik(b"x")
                self.suruh("tunggu", jawaban=f"berhenti oleh {sinyal}\r\n".encode())
                self.assertEqual(self.t.pengaturan(), self.semula, "the terminal while stopped")
                self.suruh("fg", "tunggu", jawaban=b"status 0\r\n")
                self.doCleanups()


if __name__ == "__main__":
    terminal_semu.jalankan()
