#!/usr/bin/python3
"""Writes the bundled demo clip: an 8-second DI-style electric-guitar phrase, mono, 48 kHz, 24-bit.

Each note is an extended Karplus-Strong string (noise burst through a pick-position comb, a
delay loop with a one-pole damping filter and fractional tuning), summed per strum with a few
milliseconds between strings, then given the gentle low-pass of a passive pickup. The random
generator is seeded, so the file is the same on every run.

usage: make_demo_clip.py [OUT.wav]   (default: assets/demo_di.wav beside this tool's repository)
"""

import pathlib
import sys
import wave

import numpy as np
from scipy.signal import lfilter, butter

RATE = 48000
LENGTH_SECONDS = 8.0
PEAK = 0.5  # a hot single-coil DI peaks around -6 dBFS

# Standard tuning, open strings E2 A2 D3 G3 B3 E4, in Hz.
OPEN_STRINGS = [82.41, 110.00, 146.83, 196.00, 246.94, 329.63]


def fret(string_index, fret_number):
    return OPEN_STRINGS[string_index] * 2.0 ** (fret_number / 12.0)


def pluck(frequency, duration, rng, brightness=0.5, pick_position=0.18, decay=0.996):
    """One plucked string: Karplus-Strong with a damping low-pass and an all-pass tuning stage."""
    total = int(duration * RATE)
    period = RATE / frequency
    delay = int(np.floor(period - 0.5))
    fraction = period - 0.5 - delay
    allpass = (1.0 - fraction) / (1.0 + fraction)

    excitation = rng.uniform(-1.0, 1.0, delay)
    excitation = lfilter([brightness], [1.0, -(1.0 - brightness)], excitation)
    comb = int(pick_position * delay)
    excitation[comb:] -= excitation[:delay - comb].copy()

    line = np.zeros(delay)
    line[:] = excitation
    out = np.empty(total)
    index = 0
    previous = 0.0
    allpass_state = 0.0
    for n in range(total):
        current = line[index]
        damped = decay * (0.5 * current + 0.5 * previous)
        previous = current
        tuned = allpass * damped + allpass_state
        allpass_state = damped - allpass * tuned
        line[index] = tuned
        out[n] = current
        index = (index + 1) % delay
    return out


def strum(frets, duration, rng, spread=0.012, **kwargs):
    """A chord: strings (None = muted) plucked low to high with a few ms between them."""
    total = int(duration * RATE)
    out = np.zeros(total)
    for order, (string_index, fret_number) in enumerate(
            (s, f) for s, f in enumerate(frets) if f is not None):
        offset = int(order * spread * RATE)
        note = pluck(fret(string_index, fret_number), duration - offset / RATE, rng, **kwargs)
        out[offset:offset + len(note)] += note
    return out


def phrase(rng):
    """A crunch-friendly phrase: power chords, a palm-muted chug and a short lick that rings out."""
    events = []  # (start seconds, samples)

    def add(start, samples):
        events.append((start, samples))

    e5 = [0, 2, 2, None, None, None]
    a5 = [None, 0, 2, 2, None, None]
    d5 = [None, None, 0, 2, 3, None]
    g5 = [3, 5, 5, None, None, None]

    add(0.00, strum(e5, 1.0, rng, brightness=0.6))
    for i in range(4):  # palm-muted chugs on the low E
        add(1.00 + i * 0.25, pluck(fret(0, 0), 0.22, rng, brightness=0.35, decay=0.97))
    add(2.00, strum(g5, 0.5, rng, brightness=0.6))
    add(2.50, strum(a5, 0.5, rng, brightness=0.6))
    add(3.00, strum(d5, 1.0, rng, brightness=0.55))

    lick = [(3, 2), (3, 4), (4, 3), (4, 5), (3, 4), (3, 2), (2, 4), (2, 2)]
    for i, (string_index, fret_number) in enumerate(lick):
        add(4.00 + i * 0.18, pluck(fret(string_index, fret_number), 0.6, rng, brightness=0.7))

    add(5.60, strum([0, 2, 2, 1, 0, 0], 2.4, rng, spread=0.02, brightness=0.65))  # open E major, let ring

    total = int(LENGTH_SECONDS * RATE)
    out = np.zeros(total)
    for start, samples in events:
        begin = int(start * RATE)
        end = min(total, begin + len(samples))
        out[begin:end] += samples[:end - begin]
    return out


def pickup(signal):
    """A passive single-coil's resonant roll-off around 4 kHz and a little low-end coupling loss."""
    b, a = butter(2, 4200.0 / (RATE / 2), btype="low")
    signal = lfilter(b, a, signal)
    b, a = butter(1, 40.0 / (RATE / 2), btype="high")
    return lfilter(b, a, signal)


def write_wav24(path, samples):
    scaled = np.clip(np.round(samples * 8388608.0), -8388608, 8388607).astype(np.int32)
    data = bytearray()
    for value in scaled:
        data += int(value).to_bytes(3, "little", signed=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(3)
        out.setframerate(RATE)
        out.writeframes(bytes(data))


def main():
    repository = pathlib.Path(__file__).resolve().parent.parent
    path = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else repository / "assets" / "demo_di.wav"
    rng = np.random.default_rng(20261230)
    signal = pickup(phrase(rng))
    signal *= PEAK / np.max(np.abs(signal))
    fade = int(0.05 * RATE)
    signal[-fade:] *= np.linspace(1.0, 0.0, fade)
    path.parent.mkdir(parents=True, exist_ok=True)
    write_wav24(path, signal)
    print(f"wrote {path} ({LENGTH_SECONDS:.1f} s, peak {20 * np.log10(PEAK):.1f} dBFS)")


if __name__ == "__main__":
    main()
