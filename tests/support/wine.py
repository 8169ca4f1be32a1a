"""A fresh Wine prefix of a test's own, in its scratch folder, for the
Windows program: nothing of the caller's Wine, and none of the machine's
fonts (Wine finds the machine's fonts through fontconfig: it is given a
configuration that names no font folder)."""
import os
import shutil
import subprocess
import tempfile
import zipfile

import sessions
from sessions import WAIT

# No Mono or Gecko to offer for download, no menu entries made on the desktop.
DLL_OVERRIDES = "mscoree=;mshtml=;winemenubuilder.exe=d"


class Wine:
    def __init__(self, folder, env, language):
        os.makedirs(folder, exist_ok=True)
        self.folder = folder
        self.prefix = os.path.join(folder, "prefix")
        fonts = os.path.join(folder, "fonts.conf")
        with open(fonts, "w") as f:
            f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                    "<fontconfig><cachedir>" + os.path.join(folder, "fontconfig-cache") + "</cachedir></fontconfig>\n")
        self.env = dict(env, WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEDLLOVERRIDES=DLL_OVERRIDES,
                        FONTCONFIG_FILE=fonts, LANG=language, LC_ALL=language)
        self.logs = []
        # A new prefix takes some twenty seconds, on a quiet machine.
        subprocess.run(["wineboot", "--init"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=3 * WAIT, check=True)
        self.wait()

    def wait(self, seconds=None):
        """Until every process of this prefix has ended (within twice the
        budget, unless the caller says otherwise)."""
        seconds = 2 * WAIT if seconds is None else seconds
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=seconds, check=False)

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def unpack(self, archive):
        """The program's zip, unpacked in C:\\; gives the program's Windows path."""
        with zipfile.ZipFile(archive) as z:
            z.extractall(self.drive_c())
            top = z.namelist()[0].split("/")[0]
        return "C:\\" + top + "\\" + sessions.PROGRAM + ".exe"

    def start(self, exe, *args, **settings):
        log = tempfile.TemporaryFile(mode="w+", dir=self.folder)
        self.logs.append(log)
        return subprocess.Popen(["wine", exe, *args], env=dict(self.env, **settings), stdout=log, stderr=log)

    def output(self, exe, *args):
        return subprocess.run(["wine", exe, *args], env=self.env, capture_output=True, text=True,
                              timeout=2 * WAIT).stdout

    def run(self, *args, timeout=2 * WAIT, env=None):
        return subprocess.run(["wine", *args], env=dict(self.env, **(env or {})), capture_output=True, text=True,
                              timeout=timeout)

    def said(self):
        """What the programs started here wrote on their stdout and stderr."""
        out = []
        for log in self.logs:
            log.seek(0)
            out.append(log.read())
        return "".join(out)

    def close(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, timeout=WAIT, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for log in self.logs:
            log.close()
        shutil.rmtree(self.folder, ignore_errors=True)

