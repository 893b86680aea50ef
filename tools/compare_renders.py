#!/usr/bin/python3
"""Renders a DI clip through two builds of ostravel-cli and says how far apart they are: for the
defaults and every built-in preset, on the clip as it is (mono) and as a stereo input whose
channels differ (the clip on the left, the clip from half its length on the right), the RMS of
the difference relative to the RMS of the older build's output, in dB, and the largest sample
difference. Run it after a change that may move the output by rounding; it fails when any render
differs by more than the limit (-100 dB by default).

usage: compare_renders.py OLD_CLI NEW_CLI [--clip WAV] [--limit DB]
"""

import argparse
import math
import pathlib
import subprocess
import sys
import tempfile
import wave

REPOSITORY = pathlib.Path(__file__).resolve().parent.parent


def read_pcm24(path):
    """The samples of a 24-bit PCM WAV, channels interleaved, as floats in [-1, 1)."""
    with wave.open(str(path), "rb") as wav:
        if wav.getsampwidth() != 3:
            raise SystemExit(f"{path}: expected 24-bit PCM")
        frames = wav.readframes(wav.getnframes())
        return wav.getnchannels(), wav.getframerate(), [
            int.from_bytes(frames[i:i + 3], "little", signed=True) / 8388608.0 for i in range(0, len(frames), 3)
        ]


def write_pcm24(path, channels, rate, samples):
    with wave.open(str(path), "wb") as wav:
        wav.setnchannels(channels)
        wav.setsampwidth(3)
        wav.setframerate(rate)
        wav.writeframes(b"".join(max(-8388608, min(8388607, round(s * 8388608.0))).to_bytes(3, "little", signed=True)
                                 for s in samples))


def stereo_takes(clip, directory):
    """The clip on the left and, on the right, the clip from half its length on, wrapping round."""
    channels, rate, samples = read_pcm24(clip)
    mono = samples[::channels]
    half = len(mono) // 2
    other = mono[half:] + mono[:half]
    path = pathlib.Path(directory) / "stereo_takes.wav"
    write_pcm24(path, 2, rate, [s for pair in zip(mono, other) for s in pair])
    return path


def factory_presets(cli):
    listing = subprocess.run([cli, "presets"], check=True, capture_output=True, text=True).stdout
    return [line.split("\t", 1)[1] for line in listing.splitlines() if line.startswith("factory\t")]


def render(cli, source, target, preset):
    command = [cli, "render", str(source), str(target), "--bits", "24", "--quiet"]
    if preset is not None:
        command += ["--preset", preset]
    subprocess.run(command, check=True)
    return read_pcm24(target)[2]


def difference_db(old, new):
    if len(old) != len(new):
        raise SystemExit("the two builds rendered different lengths")
    signal = math.sqrt(sum(s * s for s in old) / len(old))
    error = math.sqrt(sum((a - b) ** 2 for a, b in zip(old, new)) / len(old))
    peak = max(abs(a - b) for a, b in zip(old, new))
    if error == 0.0:
        return -math.inf, peak
    return 20.0 * math.log10(error / signal) if signal > 0.0 else math.inf, peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old_cli")
    parser.add_argument("new_cli")
    parser.add_argument("--clip", default=str(REPOSITORY / "assets" / "demo_di.wav"))
    parser.add_argument("--limit", type=float, default=-100.0)
    args = parser.parse_args()

    worst = -math.inf
    with tempfile.TemporaryDirectory() as directory:
        inputs = {"mono": pathlib.Path(args.clip), "stereo": stereo_takes(args.clip, directory)}
        for preset in [None] + factory_presets(args.new_cli):
            for layout, source in inputs.items():
                old = render(args.old_cli, source, pathlib.Path(directory) / "old.wav", preset)
                new = render(args.new_cli, source, pathlib.Path(directory) / "new.wav", preset)
                db, peak = difference_db(old, new)
                worst = max(worst, db)
                print(f"{preset or '(defaults)':24} {layout:6} {db:8.1f} dB  largest difference {peak:.3g}")

    print(f"worst {worst:.1f} dB, limit {args.limit:.1f} dB")
    return 0 if worst <= args.limit else 1


if __name__ == "__main__":
    sys.exit(main())
