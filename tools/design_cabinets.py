#!/usr/bin/python3
"""Designs Ostravel's three stock cabinet impulse responses and writes them as WAV images.

Each response is built from its third-octave magnitude table:

1. the table is interpolated (PCHIP in dB over log frequency) onto a fine FFT grid, with
   shallow dips between the nodes of the body band and a lift between those of the top band;
2. a minimum-phase response with that magnitude is made by the cepstral method;
3. a first-order Thiran all-pass adds the fraction of a sample that brings the sampled crest
   to the stated peak, an integer delay moves the crest to its sample; the onset stays silent;
4. a diffuse tail (seeded noise under a decaying envelope, coloured by the direct sound)
   gives the late energy; its level, decay and start are solved for the stated energy spread
   and quiet time, and from the quiet time on it decays faster still;
5. the mean is removed and the response scaled to its energy;
6. the result's magnitudes at the tabled frequencies are fed back into the nodes, the common
   level (which the energy fixes) into the body dips and the crest into the top lift, for a
   few rounds.

The 24-bit samples are then rounded so that they sum exactly to zero, written as canonical
44-byte-header mono WAV files, read back and checked. The tool exits non-zero when a check fails.

Run with Debian's Python (numpy, scipy):  /usr/bin/python3 tools/design_cabinets.py [out_dir]
"""

import os
import struct
import sys

import numpy as np
from scipy.interpolate import PchipInterpolator
from scipy.optimize import minimize
from scipy.signal import fftconvolve, lfilter

RATE = 48000
LENGTH = 2048
FULL_SCALE = 8388608
ENERGY = 0.65
SILENT_ONSET = 4
WINDOW = RATE // 1000
FFT_SIZE = 1 << 16
LATE_DECAY = 3.0  # dB per ms
FEEDBACK_ROUNDS = 8
BODY_BAND = (127, 5120)
TOP_BAND = (5120, 16255)
CREST_PER_DB = 0.0035  # crest gain per dB of top-band lift, about

FREQUENCIES = np.array([20, 32, 50, 80, 101, 127, 202, 320, 508, 806, 1016, 1613, 2032, 2560,
                        3225, 4064, 5120, 6451, 8127, 10240, 12902, 16255, 20480], dtype=float)

CABINETS = [
    dict(text="1x12 Open Ceramic", peak_index=8, peak=0.32, energy_99=154, quiet_ms=18, seed=11,
         table=[-43.8, -27.4, -12.6, -1.7, 2.6, 2.7, -0.5, -3.0, 1.4, 0.1, -3.4, 0.1, 5.0, 4.7,
                5.3, 3.7, -3.1, -4.9, -11.5, -21.0, -33.0, -49.4, -79.5]),
    dict(text="1x12 Open Alnico", peak_index=8, peak=0.30, energy_99=137, quiet_ms=16, seed=12,
         table=[-47.1, -31.3, -16.2, -4.9, -0.8, 2.0, -0.2, -3.0, -0.9, 2.1, -0.5, 3.6, 4.7, 4.3,
                4.6, 2.9, -4.7, -8.3, -15.0, -24.6, -36.9, -53.3, -83.2]),
    dict(text="4x12 Closed Heavy", peak_index=10, peak=0.29, energy_99=303, quiet_ms=34, seed=13,
         table=[-37.4, -22.8, -8.1, 3.1, 6.4, 3.2, -2.8, -0.8, 0.5, -2.5, -2.0, 1.4, 5.2, 5.8,
                4.3, 2.7, -3.5, -7.2, -18.0, -32.4, -50.6, -75.3, -117.0]),
]

# Acceptance limits for the checks (the design aims at the stated values themselves).
PEAK_TOLERANCE = 0.01
ENERGY_TOLERANCE = 1e-3
SUM_TOLERANCE = 1e-5
ONSET_LIMIT = 1e-5
ENERGY_99_TOLERANCE = 0.05
QUIET_DB = -70.0
QUIET_MARGIN = 0.5
CLOSE_DB, CLOSE_TOLERANCE = -50.0, 1.0
FAR_TOLERANCE, FLOOR_DB = 3.0, -80.0


def file_name(text):
    return text.replace(" ", "_") + ".wav"


def interpolated_db(nodes, table, freqs):
    """Node values in dB over log frequency; beyond the ends the stated table's end slopes
    carry on, so that feeding back the end nodes does not tilt what lies outside."""
    lf = np.log(FREQUENCIES)
    u = np.log(np.clip(freqs, 1.0, None))
    inside = PchipInterpolator(lf, nodes)(np.clip(u, lf[0], lf[-1]))
    low = nodes[0] + (table[1] - table[0]) / (lf[1] - lf[0]) * (u - lf[0])
    high = nodes[-1] + (table[-1] - table[-2]) / (lf[-1] - lf[-2]) * (u - lf[-1])
    db = np.where(u < lf[0], low, np.where(u > lf[-1], high, inside))
    return np.maximum(db, -200.0)


def between_nodes(freqs, band):
    """1 halfway between neighbouring tabled frequencies of the band, 0 at the nodes and
    outside the band."""
    position = np.interp(np.log(np.clip(freqs, 1.0, None)), np.log(FREQUENCIES),
                         np.arange(FREQUENCIES.size), left=-1.0, right=-1.0)
    low, high = (int(np.searchsorted(FREQUENCIES, f)) for f in band)
    inside = (position >= low) & (position <= high)
    return np.where(inside, np.sin(np.pi * position) ** 2, 0.0)


def minimum_phase(nodes, table, dip, lift):
    """Minimum-phase response of the interpolated magnitude, by folding the real cepstrum.
    Halfway between the tabled frequencies the magnitude is lowered by dip dB in the body
    band and raised by lift dB in the top band: the first sets the energy that the table's
    level implies, the second how sharp the crest is."""
    freqs = np.fft.rfftfreq(FFT_SIZE, 1.0 / RATE)
    db = (interpolated_db(nodes, table, freqs) - dip * between_nodes(freqs, BODY_BAND)
          + lift * between_nodes(freqs, TOP_BAND))
    log_mag = db / 20.0 * np.log(10.0)
    cepstrum = np.fft.irfft(log_mag, FFT_SIZE)
    fold = np.zeros(FFT_SIZE)
    fold[0] = 1.0
    fold[1:FFT_SIZE // 2] = 2.0
    fold[FFT_SIZE // 2] = 1.0
    return np.fft.irfft(np.exp(np.fft.rfft(cepstrum * fold)), FFT_SIZE)


def thiran(x, fraction):
    a = (1.0 - fraction) / (1.0 + fraction)
    return lfilter([a, 1.0], [1.0, a], x)


def place_peak(response, peak_index):
    """Shifts the response so that its crest lands on peak_index; None if the onset would move
    into the silent samples."""
    crest = int(np.argmax(response[:64]))
    shift = peak_index - crest
    if shift < SILENT_ONSET:
        return None
    placed = np.zeros(LENGTH + 2 * WINDOW)
    placed[shift:] = response[:placed.size - shift]
    return placed


def finish(direct, tail_noise, quiet_ms, level, decay, start):
    """Direct sound plus its diffuse tail, cut to length, mean-free and at the stated energy.
    From quiet_ms on the diffuse part decays LATE_DECAY faster, so that it falls clearly below
    the quiet level there and ends low enough that cutting it off does not spread its level
    over the top octaves. The direct sound keeps its own decay: its slow low-frequency swing
    is what makes the steep bass cut."""
    n = np.arange(LENGTH)
    late_ms = np.maximum(n - quiet_ms * WINDOW, 0) / WINDOW
    envelope = np.where(n >= start, np.exp(-(n - start) / decay), 0.0)
    envelope *= 10.0 ** (-LATE_DECAY * late_ms / 20.0)
    ramp = np.clip((n - start) / 24.0, 0.0, 1.0)
    diffuse = level * tail_noise * envelope * (0.5 - 0.5 * np.cos(np.pi * ramp))
    x = direct[:LENGTH] + fftconvolve(direct, diffuse)[:LENGTH]
    x = x - np.mean(x)
    return x * (ENERGY / np.sqrt(np.sum(x * x)))


def window_levels(x):
    count = len(x) // WINDOW
    ms = np.array([np.mean(x[k * WINDOW:(k + 1) * WINDOW] ** 2) for k in range(count)])
    return 10.0 * np.log10(ms + 1e-300)


def energy_99_count(x):
    cumulative = np.cumsum(x * x)
    return int(np.searchsorted(cumulative, 0.99 * cumulative[-1])) + 1


def quiet_from_ms(x):
    """Start, in ms, of the first window after which every 1 ms window is below QUIET_DB."""
    loud = np.nonzero(window_levels(x) >= QUIET_DB)[0]
    return int(loud[-1]) + 1 if loud.size else 0


def dtft_db(x, freqs):
    n = np.arange(len(x))
    return 20.0 * np.log10(np.abs(np.exp(-2j * np.pi * np.outer(freqs, n) / RATE) @ x) + 1e-300)


def solve_tail(cab, direct, tail_noise, start):
    """Level, decay and start of the diffuse tail that give the stated energy spread and quiet
    time, with half a dB of margin on both sides of the quiet time."""
    def unpack(q):
        return (np.exp(q[0]), np.exp(np.clip(q[1], np.log(40.0), np.log(2400.0))),
                np.clip(q[2], 24.0, 960.0))

    quiet = cab["quiet_ms"]

    def cost(q):
        x = finish(direct, tail_noise, quiet, *unpack(q))
        spread = (energy_99_count(x) - cab["energy_99"]) / 3.0
        levels = window_levels(x)
        late = np.maximum(levels[quiet:] - (QUIET_DB - QUIET_MARGIN), 0.0)
        early = max(QUIET_DB + QUIET_MARGIN - levels[quiet - 1], 0.0)
        drowned = 0.0 if int(np.argmax(x)) == cab["peak_index"] else 1e3
        return spread * spread + 10.0 * (np.sum(late * late) + early * early) + drowned

    starts = [start] + [(level, decay, begin) for level in (0.003, 0.01, 0.03)
                        for decay in (100.0, 300.0, 900.0) for begin in (48.0, 240.0)]
    best = None
    for level, decay, begin in starts:
        res = minimize(cost, [np.log(level), np.log(decay), begin], method="Nelder-Mead",
                       options=dict(xatol=1e-4, fatol=1e-4, maxiter=300))
        if best is None or res.fun < best.fun:
            best = res
    return unpack(best.x)


def design(cab):
    table = np.array(cab["table"], dtype=float)
    target = table.copy()
    rng = np.random.default_rng(cab["seed"])
    tail_noise = rng.standard_normal(LENGTH)
    close = table >= CLOSE_DB
    # Below the floor a node only has to stay below it: no feedback there.
    fed_back = table >= FLOOR_DB
    tail = (0.01, 300.0, 48.0)
    dip = lift = 0.0
    for round_index in range(FEEDBACK_ROUNDS):
        base = minimum_phase(target, table, dip, lift)
        best = None
        for fraction in np.linspace(0.0, 0.95, 39):
            placed = place_peak(thiran(base, fraction), cab["peak_index"])
            if placed is None:
                continue
            x = finish(placed, tail_noise, cab["quiet_ms"], *tail)
            if int(np.argmax(x)) != cab["peak_index"]:
                continue
            miss = abs(x[cab["peak_index"]] - cab["peak"])
            if best is None or miss < best[0]:
                best = (miss, placed)
        direct = best[1]
        tail = solve_tail(cab, direct, tail_noise, tail)
        x = finish(direct, tail_noise, cab["quiet_ms"], *tail)
        error = dtft_db(x, FREQUENCIES) - table
        common = np.mean(error[close])
        # Deep nodes sit near the floor that cutting the response off leaves: half steps there.
        target -= np.where(fed_back, np.where(close, error - common, 0.5 * error), 0.0)
        # The energy fixes the common level; dips between the nodes bring it to the table.
        dip -= 2.0 * common
        lift += (cab["peak"] - x[cab["peak_index"]]) / CREST_PER_DB
        print("  round %d: crest %.4f, common level %+.2f dB, worst node %+.2f dB"
              % (round_index + 1, x[cab["peak_index"]], common,
                 np.max(np.abs(np.where(close, error - common, 0.0)))))
    return x, dict(dip=dip, lift=lift, level=tail[0], decay=tail[1] / WINDOW,
                   start=tail[2] / WINDOW)


def quantise(x):
    """24-bit integers that sum exactly to zero: the rounding of the samples nearest to a half
    step is flipped where needed, which costs the least error."""
    scaled = x * FULL_SCALE
    ints = np.round(scaled).astype(np.int64)
    excess = int(ints.sum())
    if excess:
        residual = scaled - ints
        order = np.argsort(residual if excess > 0 else -residual)
        candidates = [k for k in order if k >= SILENT_ONSET][:abs(excess)]
        ints[candidates] -= np.sign(excess)
    return np.clip(ints, -FULL_SCALE, FULL_SCALE - 1)


def wav_bytes(ints):
    data = b"".join(struct.pack("<i", int(v))[:3] for v in ints)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 3, 3, 24)
    header += b"data" + struct.pack("<I", len(data))
    return header + data


EXPECTED_HEADER = (b"RIFF" + struct.pack("<I", 6180) + b"WAVE" + b"fmt "
                   + struct.pack("<IHHIIHH", 16, 1, 1, 48000, 144000, 3, 24)
                   + b"data" + struct.pack("<I", 6144))


def read_samples(image):
    raw = np.frombuffer(image[44:], dtype=np.uint8).reshape(-1, 3).astype(np.int64)
    ints = raw[:, 0] | (raw[:, 1] << 8) | (raw[:, 2] << 16)
    ints = np.where(ints >= FULL_SCALE, ints - 2 * FULL_SCALE, ints)
    return ints / float(FULL_SCALE)


def check(cab, image):
    """Prints the measured properties of one WAV image and returns whether all hold."""
    results = []

    def report(name, ok, text):
        results.append(ok)
        print("  %-4s %-26s %s" % ("ok" if ok else "FAIL", name, text))

    report("header", len(image) == 6188 and image[:44] == EXPECTED_HEADER,
           "%d bytes" % len(image))
    x = read_samples(image)
    onset = float(np.max(np.abs(x[:SILENT_ONSET])))
    report("silent onset", onset < ONSET_LIMIT, "max |x[0..3]| = %.3g" % onset)
    crest = int(np.argmax(x))
    rises = bool(np.all(np.diff(x[SILENT_ONSET:crest + 1]) > 0))
    report("peak", crest == cab["peak_index"] and abs(x[crest] - cab["peak"]) <= PEAK_TOLERANCE
           and x[crest] >= np.max(np.abs(x)) and rises,
           "sample %d, %.4f (stated %d, %.2f), rising onset: %s"
           % (crest, x[crest], cab["peak_index"], cab["peak"], rises))
    energy = float(np.sqrt(np.sum(x * x)))
    report("energy", abs(energy - ENERGY) <= ENERGY_TOLERANCE, "%.5f" % energy)
    total = float(np.sum(x))
    report("sum", abs(total) <= SUM_TOLERANCE, "%.3g" % total)
    count = energy_99_count(x)
    report("99% of energy", abs(count - cab["energy_99"]) <= ENERGY_99_TOLERANCE * cab["energy_99"],
           "first %d samples (stated %d)" % (count, cab["energy_99"]))
    quiet = quiet_from_ms(x)
    levels = window_levels(x)
    report("below -70 dB", quiet == cab["quiet_ms"],
           "from %d ms (stated %d), windows %.1f / %.1f dB around it"
           % (quiet, cab["quiet_ms"], levels[quiet - 1], levels[quiet]))
    last_window = x[-WINDOW:]
    report("tail to the end", x[-1] != 0 and np.count_nonzero(last_window) > WINDOW // 2,
           "last sample %.3g, last window %.1f dB, %d/%d non-zero"
           % (x[-1], levels[-1], np.count_nonzero(last_window), WINDOW))
    table = np.array(cab["table"])
    measured = dtft_db(x, FREQUENCIES)
    deviation = measured - table
    close = table >= CLOSE_DB
    ok_close = np.abs(deviation[close]) <= CLOSE_TOLERANCE
    ok_far = (np.abs(deviation[~close]) <= FAR_TOLERANCE) | (measured[~close] < FLOOR_DB)
    worst_close = int(np.argmax(np.where(close, np.abs(deviation), -1)))
    far_ok_text = ", ".join("%g Hz %.1f dB" % (f, m) for f, m in
                            zip(FREQUENCIES[~close], measured[~close]))
    report("magnitude", bool(ok_close.all() and ok_far.all()),
           "worst %+.2f dB at %g Hz (of those >= -50 dB); lower: %s"
           % (deviation[worst_close], FREQUENCIES[worst_close], far_ok_text))
    return all(results)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "product", "cabinets")
    all_ok = True
    for cab in CABINETS:
        print(cab["text"])
        x, info = design(cab)
        path = os.path.normpath(os.path.join(out_dir, file_name(cab["text"])))
        with open(path, "wb") as f:
            f.write(wav_bytes(quantise(x)))
        print("  body dips %.2f dB, top lift %.2f dB, tail level %.4f, decay %.1f ms from %.1f ms"
              % (info["dip"], info["lift"], info["level"], info["decay"], info["start"]))
        print("  wrote %s, read back:" % path)
        with open(path, "rb") as f:
            all_ok &= check(cab, f.read())
    print("all checks passed" if all_ok else "SOME CHECKS FAILED")
    return 0 if all_ok else 1


if __name__ == "__main__":
    sys.exit(main())
