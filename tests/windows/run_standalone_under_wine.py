#!/usr/bin/env python3
"""The Windows application under Wine, as a user starts it the first time: it opens an audio
device (the window title names a device type, not "[No Audio Device]"), and closing its window
saves the settings and ends the process cleanly."""

import argparse
import glob
import os
import re
import subprocess
import sys
import time

from wine_session import Failure, WineSession, check

# "Ostravel  |  <type>  |  <rate> Hz / <buffer> smp  |  I/O: <ms> ms, DSP: <ms> ms"
STATUS_LINE = re.compile(r"^Ostravel  \|  (.+)  \|  (\d+) Hz / (\d+) smp  \|  I/O: \d+\.\d ms, DSP: \d+\.\d ms$")
WINDOWS_TYPES = ("Windows Audio", "Windows Audio (Exclusive Mode)", "Windows Audio (Low Latency Mode)", "DirectSound")


def settings_files(prefix):
    return glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Roaming", "Ostravel", "Ostravel.settings"))


def main_window(session):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Ostravel"],
                           env=session.env, capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def window_title(session, app):
    deadline = time.monotonic() + 60
    title = ""
    while time.monotonic() < deadline:
        if app.poll() is not None:
            raise Failure("the application exited before its title showed a device (exit code %s)" % app.returncode)
        window = main_window(session)
        if window:
            title = subprocess.run(["xdotool", "getwindowname", window], env=session.env,
                                   capture_output=True, text=True).stdout.strip()
            if STATUS_LINE.match(title):
                return title
        time.sleep(0.2)
    raise Failure("the window title shows an open device (last seen: %r)" % title)


def close_window(session):
    # Alt+F4 is how Windows closes the focused window: Wine turns it into the close command.
    window = main_window(session)
    check(window is not None, "the main window is there to close")
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=session.env, check=False)
    subprocess.run(["xdotool", "key", "--window", window, "alt+F4"], env=session.env, check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True, help="the script that runs a program under Wine")
    parser.add_argument("--prefix", required=True, help="the Wine prefix that script uses")
    parser.add_argument("--standalone", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    os.makedirs(args.artifacts, exist_ok=True)

    for stale in settings_files(args.prefix):
        os.remove(stale)

    with WineSession(args.wine, need_display=True, need_audio=True) as session:
        try:
            app = session.start(session.wine(args.standalone), "standalone.log")
            title = window_title(session, app)
            device_type = STATUS_LINE.match(title).group(1)
            print("window title:", title)
            check(device_type in WINDOWS_TYPES, "the application plays through a Windows device type (%s)" % device_type)
            time.sleep(1.0)
            session.screenshot(os.path.join(args.artifacts, "standalone_under_wine.png"))

            close_window(session)
            try:
                code = app.wait(30)
            except subprocess.TimeoutExpired:
                raise Failure("the application ends within 30 s of closing its window")
            check(code == 0, "closing the window ends the application cleanly (exit code %s)" % code)

            saved = settings_files(args.prefix)
            check(len(saved) == 1, "the settings file is %APPDATA%\\Ostravel\\Ostravel.settings")
            with open(saved[0], errors="replace") as f:
                settings = f.read()
            check('name="audioSetup"' in settings and device_type in settings, "the settings hold the device it played")
            check('name="filterState"' in settings, "closing the window stored the plug-in state")
        except Failure as failure:
            print("FAIL:", failure)
            print(session.log("standalone.log")[-2000:])
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
