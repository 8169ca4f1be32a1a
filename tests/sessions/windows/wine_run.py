#!/usr/bin/python3
"""Runs a Windows test program under Wine, in a fresh prefix in the scratch
folder, with the compiler's runtime DLLs on Wine's search path, and ends
with the program's own status:

    run_isolated.py -- /usr/bin/python3 wine_run.py PROGRAM.exe [ARGUMENT...]
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from sessions import bare_environment  # noqa: E402
from wine import Wine  # noqa: E402


def runtime_folders():
    """Where the cross compiler keeps libstdc++, libgcc, libssp and winpthreads."""
    folders = []
    for dll in ("libstdc++-6.dll", "libwinpthread-1.dll"):
        path = subprocess.run(["x86_64-w64-mingw32-g++-posix", f"-print-file-name={dll}"], capture_output=True,
                              text=True, timeout=30, check=True).stdout.strip()
        folders.append("Z:" + os.path.dirname(os.path.realpath(path)).replace("/", "\\"))
    return ";".join(folders)


def main():
    scratch = tempfile.mkdtemp(prefix="ostra-wine-run-")
    wine = None
    try:
        wine = Wine(os.path.join(scratch, "wine"), bare_environment(), "C.UTF-8")
        result = subprocess.run(["wine", *sys.argv[1:]], env=dict(wine.env, WINEPATH=runtime_folders()),
                                timeout=240)
        wine.wait()
        return result.returncode
    finally:
        if wine is not None:
            wine.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
