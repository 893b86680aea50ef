#!/usr/bin/env python3
"""The Windows VST3 in our own JUCE host under Wine: it loads, renders the demo clip (finite and
not silent), round-trips its state and shows its 940x560 editor on the desktop."""

import argparse
import os
import subprocess
import sys
import time

from wine_session import Failure, WineSession, check, windows_path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--host", required=True)
    parser.add_argument("--plugin", required=True)
    parser.add_argument("--input", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    os.makedirs(args.artifacts, exist_ok=True)

    with WineSession(args.wine, need_display=True) as session:
        try:
            host = subprocess.Popen(session.wine(args.host, "smoke", windows_path(args.plugin), windows_path(args.input), "--editor"),
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=session.env, text=True)
            deadline = time.monotonic() + 120
            for line in host.stdout:
                print(line.rstrip())
                if "the editor shows on the desktop" in line:
                    session.screenshot(os.path.join(args.artifacts, "vst3_editor_under_wine.png"))
                if time.monotonic() > deadline:
                    host.kill()
                    raise Failure("the host finishes within two minutes")
            check(host.wait(30) == 0, "the host's checks all pass")
        except Failure as failure:
            print("FAIL:", failure)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
