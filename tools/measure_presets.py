#!/usr/bin/python3
"""Renders every built-in preset over a DI clip with ostravel-cli and measures what a listener
would judge: level, loudness, tone and how hard the amplifier distorts.

Per preset: the output's sample peak and RMS, its integrated loudness (ITU-R BS.1770: K-weighted,
400 ms blocks, absolute and relative gates), its spectral centroid, and the harmonic distortion of
a 200 Hz sine at -30 dBFS (soft picking) and -12 dBFS (hard picking) with the cabinets bypassed.
Run it after changing a preset or the amplifier; the presets are levelled to about -18 LUFS on the
bundled clip.

usage: measure_presets.py [--cli PATH] [--clip WAV]
"""

import argparse
import os
import pathlib
import subprocess
import tempfile

import numpy as np
from scipy.io import wavfile
from scipy.signal import lfilter, welch

REPOSITORY = pathlib.Path(__file__).resolve().parent.parent
RATE = 48000
SINE_HZ = 200.0


def read(path):
    rate, data = wavfile.read(path)
    if data.dtype.kind == "i":
        data = data / float(np.iinfo(data.dtype).max + 1)
    data = np.asarray(data, dtype=np.float64)
    return rate, data[:, 0] if data.ndim > 1 else data


def k_weighted(x, rate):
    """BS.1770's two stages (high shelf, then high-pass), designed for the clip's rate."""
    # Stage 1: a +4 dB shelf above about 1.5 kHz; stage 2: a 38 Hz high-pass (RLB weighting).
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = np.tan(np.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf_b = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    shelf_a = [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    f0, q = 38.13547087602444, 0.5003270373238773
    k = np.tan(np.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    high_pass_a = [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    return lfilter([1, -2, 1], high_pass_a, lfilter(shelf_b, shelf_a, x))


def integrated_loudness(x, rate):
    y = k_weighted(x, rate)
    block, hop = int(0.4 * rate), int(0.1 * rate)
    powers = np.array([np.mean(y[i:i + block] ** 2) for i in range(0, len(y) - block + 1, hop)])
    loudness = -0.691 + 10 * np.log10(powers + 1e-30)
    gated = powers[loudness > -70]
    if len(gated) == 0:
        return float("-inf")
    relative = -0.691 + 10 * np.log10(np.mean(gated)) - 10
    return -0.691 + 10 * np.log10(np.mean(powers[(loudness > -70) & (loudness > relative)]))


def harmonic_distortion(x, rate, fundamental):
    x = x[rate // 2:]  # past the smoothing and the filters' settling
    spectrum = np.abs(np.fft.rfft(x * np.hanning(len(x)))) ** 2

    def energy(frequency):
        centre = int(round(frequency * len(x) / rate))
        return np.sum(spectrum[centre - 3:centre + 4])

    harmonics = sum(energy(fundamental * n) for n in range(2, 40) if fundamental * n < 0.45 * rate)
    return 100 * np.sqrt(harmonics / energy(fundamental))


def write_sine(path, level_db):
    t = np.arange(int(1.5 * RATE)) / RATE
    wavfile.write(path, RATE, (10 ** (level_db / 20) * np.sin(2 * np.pi * SINE_HZ * t)).astype(np.float32))


def render(cli, clip, out, preset, *settings):
    command = [cli, "render", clip, out, "--bits", "32f", "--quiet", "--preset", preset]
    for setting in settings:
        command += ["--set", setting]
    subprocess.run(command, check=True)
    return read(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=str(REPOSITORY / "build/release/bin/ostravel-cli"))
    parser.add_argument("--clip", default=str(REPOSITORY / "assets/demo_di.wav"))
    args = parser.parse_args()

    # Only the built-in presets: the user's own folder is left out of the list.
    environment = dict(os.environ, XDG_DATA_HOME=tempfile.mkdtemp(prefix="ostravel-measure-"))
    listing = subprocess.run([args.cli, "presets"], check=True, capture_output=True, text=True, env=environment).stdout
    names = [line.split("\t")[1] for line in listing.splitlines() if line.startswith("factory\t")]

    with tempfile.TemporaryDirectory() as work:
        soft, hard, out = (os.path.join(work, name) for name in ("soft.wav", "hard.wav", "out.wav"))
        write_sine(soft, -30.0)
        write_sine(hard, -12.0)

        print(f"{'preset':20} {'peak':>6} {'RMS':>6} {'LUFS':>6} {'centroid':>8} {'THD soft':>8} {'THD hard':>8}")
        for name in names:
            rate, x = render(args.cli, args.clip, out, name)
            frequencies, power = welch(x, rate, nperseg=8192)
            centroid = np.sum(frequencies * power) / np.sum(power)
            distortion = [harmonic_distortion(render(args.cli, sine, out, name, "cab_bypass=1")[1], RATE, SINE_HZ)
                          for sine in (soft, hard)]
            print(f"{name:20} {20 * np.log10(np.max(np.abs(x))):6.1f} {20 * np.log10(np.sqrt(np.mean(x ** 2))):6.1f} "
                  f"{integrated_loudness(x, rate):6.1f} {centroid:7.0f}Hz {distortion[0]:7.1f}% {distortion[1]:7.1f}%")


if __name__ == "__main__":
    main()
