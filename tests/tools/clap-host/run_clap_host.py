#!/usr/bin/env python3
"""The CLAP plug-in in our own CLAP host, beside the VST3 in our own VST3 host: the CLAP host's
checks pass (descriptor, ports, port configurations, parameters, editor size, latency change,
state round trip), both render the demo clip alike within 1e-6, so do the CLAP in its mono-in
configuration and the command-line tool on the (mono) clip, the tool reads the state the CLAP
saved as the state it is, and a built-in preset loaded through CLAP's preset loading gives the
state the tool's own render with that preset saves. With --wine, the Windows programs and
plug-ins under Wine."""

import argparse
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy.io import wavfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "windows"))
from wine_session import Failure, WineSession, check, windows_path  # noqa: E402

TOLERANCE = 1.0e-6
PRESET = "Dark Jazz"


class NativeSession:
    env = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        return False

    def wine(self, *args):
        return list(args)


def run(session, *command):
    """Runs a program of the build, its file arguments given as it sees them; prints its output."""
    result = subprocess.run(session.wine(*command), env=session.env, capture_output=True, text=True, timeout=240)
    print(result.stdout, end="")
    return result


def check_alike(first, second, what):
    """Two renders have one form and differ by at most TOLERANCE."""
    first_rate, first_audio = wavfile.read(first)
    second_rate, second_audio = wavfile.read(second)
    check(first_rate == second_rate and first_audio.shape == second_audio.shape,
          "the renders have one form (%s at %d Hz)" % (first_audio.shape, first_rate))
    difference = float(np.max(np.abs(first_audio.astype(np.float64) - second_audio.astype(np.float64))))
    check(difference <= TOLERANCE, "%s render alike (largest difference %.3g)" % (what, difference))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--clap-host", required=True)
    parser.add_argument("--clap", required=True)
    parser.add_argument("--vst3-host", required=True)
    parser.add_argument("--vst3", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--input", required=True)
    parser.add_argument("--wine")
    args = parser.parse_args()

    session = WineSession(args.wine, need_display=True) if args.wine else NativeSession()
    path = windows_path if args.wine else os.path.abspath
    with tempfile.TemporaryDirectory(prefix="ostravel-clap-") as work, session:
        try:
            clap_out, clap_mono_out, vst3_out, cli_out, cli_mono_out, state, preset_state, cli_preset_state = (
                os.path.join(work, name) for name in
                ("clap.wav", "clap-mono-in.wav", "vst3.wav", "cli.wav", "cli-mono-in.wav",
                 "clap.state", "clap-preset.state", "cli-preset.state"))
            clap = run(session, args.clap_host, "check", path(args.clap), path(args.input),
                       "--write", path(clap_out), "--write-mono-in", path(clap_mono_out), "--save-state", path(state),
                       "--preset", PRESET, "--save-preset-state", path(preset_state))
            check(clap.returncode == 0, "the CLAP host's checks all pass")
            vst3 = run(session, args.vst3_host, "smoke", path(args.vst3), path(args.input), "--write", path(vst3_out))
            check(vst3.returncode == 0, "the VST3 host's checks all pass")

            check_alike(clap_out, vst3_out, "the CLAP and the VST3")

            rendered = run(session, args.cli, "render", path(args.input), path(cli_mono_out), "--block", "128",
                           "--tail", "0", "--bits", "32f", "--quiet")
            check(rendered.returncode == 0, "the command-line tool renders the mono clip")
            check_alike(clap_mono_out, cli_mono_out, "the CLAP with a mono input and the command-line tool")

            shown = run(session, args.cli, "state", path(state))
            check(shown.returncode == 0 and "Oversampling\t2 (8x)" in shown.stdout,
                  "the command-line tool reads the CLAP's state, oversampling 8x included")

            rendered = run(session, args.cli, "render", path(args.input), path(cli_out), "--preset", PRESET,
                           "--save-state", path(cli_preset_state), "--quiet")
            check(rendered.returncode == 0, "the command-line tool renders with the preset " + PRESET)
            from_clap, from_cli = (run(session, args.cli, "state", path(f)).stdout for f in (preset_state, cli_preset_state))
            check(from_clap == from_cli and from_clap, "the preset loaded through CLAP sets what the tool's preset sets")
        except Failure as failure:
            print("FAIL:", failure)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
