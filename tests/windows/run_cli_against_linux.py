#!/usr/bin/env python3
"""The Windows command-line tool under Wine renders the demo clip as the Linux one does: JUCE's own
FFT there and FFTW on Linux leave the two within 1e-6 of each other at every sample."""

import argparse
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy.io import wavfile

from wine_session import WineSession, windows_path

TOLERANCE = 1.0e-6


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--windows-cli", required=True)
    parser.add_argument("--linux-cli", required=True)
    parser.add_argument("--input", required=True)
    args = parser.parse_args()

    if not os.access(args.linux_cli, os.X_OK):
        print("FAIL: the Linux command-line tool %s is not built (make build first)" % args.linux_cli)
        return 1

    with tempfile.TemporaryDirectory(prefix="ostravel-cli-") as work, WineSession(args.wine) as session:
        linux_out = os.path.join(work, "linux.wav")
        windows_out = os.path.join(work, "windows.wav")
        subprocess.run([args.linux_cli, "render", args.input, linux_out, "--bits", "32f", "--quiet"], check=True)
        subprocess.run(session.wine(args.windows_cli, "render", windows_path(args.input), windows_path(windows_out),
                                    "--bits", "32f", "--quiet"), env=session.env, check=True)

        linux_rate, linux = wavfile.read(linux_out)
        windows_rate, windows = wavfile.read(windows_out)
        if linux_rate != windows_rate or linux.shape != windows.shape:
            print("FAIL: the renders differ in form (%s at %d Hz against %s at %d Hz)"
                  % (linux.shape, linux_rate, windows.shape, windows_rate))
            return 1

        difference = float(np.max(np.abs(linux.astype(np.float64) - windows.astype(np.float64))))
        peak = float(np.max(np.abs(linux)))
        print("renders of %d frames, peak %.4f; largest difference %.3g" % (linux.shape[0], peak, difference))
        if difference > TOLERANCE:
            print("FAIL: the Windows render differs from the Linux render by more than %g" % TOLERANCE)
            return 1
    print("ok: the Windows and Linux renders agree within %g" % TOLERANCE)
    return 0


if __name__ == "__main__":
    sys.exit(main())
