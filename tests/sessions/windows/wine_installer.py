#!/usr/bin/python3
"""The Windows installer under Wine, silently (/S), in a fresh prefix of the
test's own: it puts the program and what it needs in Program Files with a
Start-menu entry, the installed program runs, and its uninstaller (/S)
takes away every file the installer put there. Run through
tests/support/run_isolated.py:

    run_isolated.py -- /usr/bin/python3 wine_installer.py INSTALLER.exe PROGRAM.zip
"""
import os
import shutil
import sys
import tempfile
import zipfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from sessions import FAILURES, PROGRAM, bare_environment, check  # noqa: E402
from wine import Wine  # noqa: E402

INSTALLER, ZIP = sys.argv[1], sys.argv[2]
FOLDER = "C:\\Program Files\\Ostra Varnik"


def files_under(root):
    """Every file below root, as paths relative to it; Wine's own logs and
    temporary files, which any program run leaves, left out."""
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), root)
            lowered = path.lower()
            if "/temp/" in lowered or lowered.startswith("windows/") and lowered.endswith(".log"):
                continue
            found.add(path)
    return found


def main():
    scratch = tempfile.mkdtemp(prefix="ostra-wine-installer-")
    wine = None
    try:
        # No display: a silent install shows nothing.
        wine = Wine(os.path.join(scratch, "wine"), bare_environment(), "C.UTF-8")
        drive = wine.drive_c()
        before = files_under(drive)

        result = wine.run(INSTALLER, "/S")
        wine.wait()
        check(result.returncode == 0, f"the installer ends with status 0: {result.returncode}")
        installed = files_under(drive) - before
        folder = os.path.join("Program Files", "Ostra Varnik")
        with zipfile.ZipFile(ZIP) as z:
            top = z.namelist()[0].split("/")[0]
            shipped = {os.path.join(folder, os.path.relpath(n, top)) for n in z.namelist() if not n.endswith("/")}
        program = {p for p in installed if p.startswith(folder + os.sep)}
        check(program == shipped | {os.path.join(folder, "Uninstall.exe")},
              "the program's folder holds what the zip holds, and the uninstaller: "
              f"missing {sorted(shipped - program)}, more {sorted(program - shipped)}")
        entries = sorted(p for p in installed if "Start Menu" in p and p.endswith(".lnk"))
        check(any(p.endswith(os.path.join("Ostra Varnik", "Ostra Varnik.lnk")) for p in entries),
              f"a Start-menu entry for the program: {entries}")
        registered = wine.run("reg", "query", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ostra Varnik")
        check(registered.returncode == 0 and "Uninstall.exe" in registered.stdout,
              "the uninstaller is registered with Windows")
        version = wine.output(FOLDER + "\\" + PROGRAM + ".exe", "--version")
        check(version.startswith("Ostra Varnik "), f"the installed program runs: {version.strip()!r}")

        # The uninstaller copies itself away and runs from there: wait for
        # every process of the prefix.
        result = wine.run(FOLDER + "\\Uninstall.exe", "/S")
        wine.wait()
        check(result.returncode == 0, f"the uninstaller ends with status 0: {result.returncode}")
        left = sorted(p for p in files_under(drive) - before)
        check(not left, f"the uninstaller leaves none of the installed files: {left}")
        check(not os.path.exists(os.path.join(drive, folder)), "the program's folder is gone")
        registered = wine.run("reg", "query", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ostra Varnik")
        check(registered.returncode != 0, "the uninstaller is no longer registered")
    finally:
        if wine is not None:
            wine.close()
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"wine installer: {len(FAILURES)} failed check(s)")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
