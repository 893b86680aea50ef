#!/usr/bin/python3
"""End-to-end test of the standalone application and the LV2 plug-in.

Starts its own X server (Xvfb) and its own JACK server (dummy driver, 48000 Hz, 128 samples),
runs the application with a private HOME so that no user settings are touched, and checks:
start-up without a display, the window title and its layout (the stage bar between the notice
and the editor), the title following a new oversampling latency, the settings file, the tuner
muting the output, audio through the application, the first input played on both outputs by
default and the stereo input choice, the plug-in state surviving a quit and a restart, and
audio through the LV2 plug-in in jalv.
Everything it started is stopped at the end, also on failure.

Exit codes: 0 passed, 1 failed, 77 skipped (no Xvfb or no jackd on this machine).
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from virtual_display import start_xvfb  # noqa: E402

SKIP = 77
SAMPLE_RATE = 48000
BUFFER_SIZE = 128
LV2_URI = "https://ostravel.audio/plugins/ostravel"
APP_JACK_CLIENT = "Ostravel"
LV2_JACK_CLIENT = "ostravel-lv2"
PROBE_FREQUENCY, PROBE_AMPLITUDE = 220.0, 0.5
STATUS_LINE = re.compile(r"^Ostravel  \|  JACK  \|  48000 Hz / 128 smp  \|  I/O: \d+\.\d ms, DSP: (\d+\.\d) ms$")

# The window from the top, inside its one-pixel frame: JUCE's title bar, the muted-input notice
# while the input is muted, the stage bar, and the editor at its fixed size.
FRAME, TITLE_BAR, NOTICE, STAGE_BAR = 1, 26, 30, 60
EDITOR_WIDTH, EDITOR_HEIGHT = 940, 560
# In the window: the stage bar's tuner button, and the editor's oversampling boxes (factor at
# x 650, 90 wide; filter at x 748, 172 wide; both 26 high at y 24 in the editor). A box's menu
# lists its items 24 apart, the first centred 13 below the box.
TUNER_BUTTON_X = FRAME + 680
FACTOR_BOX_X, FILTER_BOX_X = FRAME + 695, FRAME + 834
BOX_CENTRE_Y, BOX_BOTTOM = 37, 50

# A parameter set away from its default (12000 Hz) in the seeded state, to see it survive a restart.
PRESET_PARAMETER, PRESET_VALUE = "post_lpf", 8000.0

# JUCE's MemoryBlock text encoding: the byte count, a dot, then six bits per character, least
# significant bits first, from this alphabet.
JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
BINARY_XML_MAGIC = 0x21324356


class Failure(Exception):
    pass


deferred_failures = []


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message)


def expect(condition, message):
    """Like check, but the test goes on and fails at the end."""
    if condition:
        print("ok:", message)
    else:
        print("FAILED:", message)
        deferred_failures.append(message)


def juce_base64_decode(text):
    size_text, _, chars = text.partition(".")
    size = int(size_text)
    bits = 0
    for i, c in enumerate(chars):
        bits |= JUCE_BASE64.index(c) << (6 * i)
    return (bits & ((1 << (8 * size)) - 1)).to_bytes(size, "little")


def juce_base64_encode(data):
    bits = int.from_bytes(data, "little")
    count = (len(data) * 8 + 5) // 6
    return "%d.%s" % (len(data), "".join(JUCE_BASE64[(bits >> (6 * i)) & 63] for i in range(count)))


def state_xml(block):
    magic = int.from_bytes(block[0:4], "little")
    length = int.from_bytes(block[4:8], "little")
    check(magic == BINARY_XML_MAGIC, "the plug-in state is JUCE binary XML")
    return ET.fromstring(block[8:8 + length].rstrip(b"\0"))


def state_block(root):
    text = ET.tostring(root, encoding="utf-8", xml_declaration=False)
    text = b'<?xml version="1.0" encoding="UTF-8"?>\n' + text
    return BINARY_XML_MAGIC.to_bytes(4, "little") + len(text).to_bytes(4, "little") + text + b"\0"


def parameter_value(root, parameter_id):
    for param in root.iter("PARAM"):
        if param.get("id") == parameter_id:
            return float(param.get("value"))
    raise Failure("the plug-in state has no parameter " + parameter_id)


class SettingsFile:
    """JUCE's XML properties file: <PROPERTIES><VALUE name=".." val=".."/> or an XML child."""

    def __init__(self, path):
        self.path = path
        self.tree = ET.parse(path)

    def entry(self, name):
        for value in self.tree.getroot().findall("VALUE"):
            if value.get("name") == name:
                return value
        return None

    def text(self, name):
        entry = self.entry(name)
        return None if entry is None else entry.get("val")

    def set_text(self, name, text):
        entry = self.entry(name)
        if entry is None:
            entry = ET.SubElement(self.tree.getroot(), "VALUE", name=name)
        entry.set("val", text)

    def save(self):
        self.tree.write(self.path, encoding="UTF-8", xml_declaration=True)


def processed_audio_report(recording_path, label):
    """Checks that what came back is not silent, not the input itself, and distorted: the share
    of its energy that is not a sine at the probe's frequency. Linear processing (filters, the
    cabinet, gains) of a sine leaves a sine of the same frequency, so only the amplifier's
    non-linearity can raise that share above numerical noise."""
    frames = recording(recording_path)
    sent, received = frames[:, 0], frames[:, 1]
    energy = float(np.sum(received ** 2))
    rms = float(np.sqrt(energy / len(received)))
    expect(rms > 1e-3, "%s: the output is not silent (RMS %.4f)" % (label, rms))
    if rms <= 1e-3:
        return

    difference = min(float(np.sum((received[lag:] - sent[:len(sent) - lag]) ** 2)) / energy for lag in range(4096))
    expect(difference > 1e-3, "%s: the output is not the input, at any delay (relative difference %.2e)" % (label, difference))

    omega = 2.0 * np.pi * PROBE_FREQUENCY / SAMPLE_RATE
    n = np.arange(len(received))
    basis = np.stack([np.sin(omega * n), np.cos(omega * n)], axis=1)
    fundamental = basis @ np.linalg.lstsq(basis, received, rcond=None)[0]
    distortion = 1.0 - float(np.sum(fundamental ** 2)) / energy
    expect(distortion > 1e-3, "%s: the output is distorted (%.2e of its energy is not at %g Hz)"
           % (label, distortion, PROBE_FREQUENCY))


def recording(path):
    """The probe's frames: what it sent, then the client's first and second outputs."""
    return np.fromfile(path, dtype=np.float32).reshape(-1, 3).astype(np.float64)


def rms(signal):
    return float(np.sqrt(np.mean(signal ** 2)))


class Session:
    """Owns every process the test starts and stops them all at the end."""

    def __init__(self, args, work_dir):
        self.args = args
        self.work_dir = work_dir
        self.processes = []
        self.home = os.path.join(work_dir, "home")
        os.makedirs(self.home)
        self.jack_server = "ostravel-e2e-%d" % os.getpid()
        self.display = None
        self.settings_path = os.path.join(self.home, ".config", "Ostravel", "Ostravel.settings")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            self.stop(process, signal.SIGTERM)

    def environment(self, display=None):
        env = dict(os.environ)
        env.pop("XDG_CONFIG_HOME", None)
        env.update(HOME=self.home, JACK_DEFAULT_SERVER=self.jack_server, JACK_NO_START_SERVER="1")
        env["DISPLAY"] = display if display is not None else self.display
        return env

    def start(self, command, log_name, env=None, **kwargs):
        log = open(os.path.join(self.work_dir, log_name), "wb")
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                                   env=env if env is not None else self.environment(), **kwargs)
        self.processes.append(process)
        return process

    def stop(self, process, sig, timeout=10.0):
        if process.poll() is None:
            process.send_signal(sig)
            try:
                process.wait(timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        return process.returncode

    def start_display(self):
        # The session's environment names the display, which is not there yet.
        self.display = start_xvfb(lambda command, log, **kwargs: self.start(command, log, env=dict(os.environ), **kwargs))
        check(self.display is not None, "Xvfb started")

    def start_jack(self):
        # Synchronous (-S): in JACK's default asynchronous mode a client that runs late on a busy
        # machine has its output read while it is still being written (the processor player
        # copies the input there first), so what the probe records would depend on the load.
        self.start(["jackd", "-n", self.jack_server, "-r", "-S", "-d", "dummy",
                    "-r", str(SAMPLE_RATE), "-p", str(BUFFER_SIZE)], "jackd.log")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if subprocess.run(["jack_lsp"], env=self.environment(), capture_output=True).returncode == 0:
                print("ok: JACK server %s runs at %d Hz / %d samples" % (self.jack_server, SAMPLE_RATE, BUFFER_SIZE))
                return
            time.sleep(0.1)
        raise Failure("the JACK server did not start")

    def jack_ports(self):
        result = subprocess.run(["jack_lsp"], env=self.environment(), capture_output=True, text=True)
        return result.stdout.split()

    def start_app(self, log_name, display=None):
        return self.start([self.args.standalone], log_name, env=self.environment(display))

    def window_title(self, app):
        deadline = time.monotonic() + 15
        title = ""
        while time.monotonic() < deadline:
            if app.poll() is not None:
                raise Failure("the application exited before showing its window (exit code %s)" % app.returncode)
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Ostravel"],
                                    env=self.environment(), capture_output=True, text=True)
            for window in result.stdout.split():
                name = subprocess.run(["xdotool", "getwindowname", window], env=self.environment(),
                                      capture_output=True, text=True).stdout.strip()
                title = name
                if STATUS_LINE.match(name):
                    return name
            time.sleep(0.1)
        raise Failure("the window title reads the JACK status line (last seen: %r)" % title)

    def main_window(self, timeout=5.0):
        # A busy X server can briefly answer a search with nothing.
        deadline = time.monotonic() + timeout
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Ostravel"],
                                   env=self.environment(), capture_output=True, text=True).stdout.split()
            if found:
                return found[0]
            if time.monotonic() > deadline:
                raise Failure("the application's window is shown")
            time.sleep(0.1)

    def window_size(self):
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.main_window()],
                                  env=self.environment(), capture_output=True, text=True).stdout
        return int(re.search(r"WIDTH=(\d+)", geometry).group(1)), int(re.search(r"HEIGHT=(\d+)", geometry).group(1))

    def click(self, x, y, settle=0.8):
        subprocess.run(["xdotool", "mousemove", "--window", self.main_window(), str(x), str(y), "click", "1"],
                       env=self.environment(), check=True)
        time.sleep(settle)

    def processor_latency_ms(self, app):
        return float(STATUS_LINE.match(self.window_title(app)).group(1))

    def screenshot(self, name):
        if shutil.which("import"):
            shot = os.path.join(self.args.artifacts, name)
            subprocess.run(["import", "-window", "root", shot], env=self.environment(), check=False)
            print("screenshot:", shot)

    def click_settings_button(self, app):
        """Clicks "Settings..." in the muted-input notification and waits for the settings dialog."""
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Ostravel"],
                                env=self.environment(), capture_output=True, text=True).stdout.split()[0]
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                  env=self.environment(), capture_output=True, text=True).stdout
        width = int(re.search(r"WIDTH=(\d+)", geometry).group(1))
        # JUCE's notification bar sits right under the title bar; its button is 70 wide at the right.
        subprocess.run(["xdotool", "mousemove", "--window", window, str(width - 43), "45", "click", "1"],
                       env=self.environment(), check=True)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Audio/MIDI Settings$"],
                                   env=self.environment(), capture_output=True, text=True).stdout.split()
            if found:
                return
            time.sleep(0.1)
        raise Failure("the settings dialog opened")

    def quit_app(self, app):
        code = self.stop(app, signal.SIGTERM)
        check(code == 0, "the application quits cleanly on SIGTERM (exit code %s)" % code)

    def probe(self, client, name, seconds=1.0, only_input=0):
        """Records the client with the probe's sine in every input, or only in the one numbered."""
        path = os.path.join(self.work_dir, name + ".f32")
        result = subprocess.run([self.args.probe, client, path, str(seconds), str(PROBE_FREQUENCY), str(PROBE_AMPLITUDE), "15",
                                 str(only_input)],
                                env=self.environment(), capture_output=True, text=True, timeout=30)
        check(result.returncode == 0, "the JACK probe recorded %s (%s)" % (client, (result.stdout + result.stderr).strip()))
        return path

    def wait_for_output(self, client, silent, timeout=15.0):
        """Probes briefly until the client's output is silent (or sounds): a click reaches a busy
        application late."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            heard = recording(self.probe(client, "waiting", 0.25))[:, 1]
            if (float(np.max(np.abs(heard))) == 0.0) == silent:
                return True
        return False

    def wait_for_latency(self, app, predicate, timeout=10.0):
        deadline = time.monotonic() + timeout
        latency = self.processor_latency_ms(app)
        while not predicate(latency) and time.monotonic() < deadline:
            time.sleep(0.2)
            latency = self.processor_latency_ms(app)
        return latency


def start_without_display(session):
    # JUCE falls back to display :0 when DISPLAY is empty, so point it at a display that is not there.
    app = session.start_app("app-no-display.log", display=":65000")
    time.sleep(2.0)
    check(app.poll() is None, "without a display the application stays up, idle")
    check(not any(p.startswith(APP_JACK_CLIENT + ":") for p in session.jack_ports()),
          "without a display no audio device is opened")
    session.quit_app(app)
    check(not os.path.exists(session.settings_path), "without a display no settings file is written")


def choose_in_editor_box(session, box_x, item, editor_top):
    session.click(box_x, editor_top + BOX_CENTRE_Y)
    session.click(box_x, editor_top + BOX_BOTTOM + 13 + 24 * item)


def first_start(session):
    app = session.start_app("app-first.log")
    print("ok: window title %r" % session.window_title(app))
    session.screenshot("ostravel_window.png")
    check(session.window_size() == (2 * FRAME + EDITOR_WIDTH, 2 * FRAME + TITLE_BAR + NOTICE + STAGE_BAR + EDITOR_HEIGHT),
          "the window holds the notice, the stage bar and the %dx%d editor (%dx%d)"
          % ((EDITOR_WIDTH, EDITOR_HEIGHT) + session.window_size()))

    # 8x with the linear-phase filters delays by more than a millisecond; the title follows at once.
    # A click that lands before a busy application has opened the box's menu falls on the
    # amplifier panel's top, where it does nothing, so the choice is simply made again.
    start_latency = session.processor_latency_ms(app)
    editor_top = FRAME + TITLE_BAR + NOTICE + STAGE_BAR
    latency = start_latency
    for attempt in range(3):
        choose_in_editor_box(session, FACTOR_BOX_X, 2, editor_top)
        choose_in_editor_box(session, FILTER_BOX_X, 1, editor_top)
        latency = session.wait_for_latency(app, lambda ms: ms > 1.0, timeout=5.0)
        if latency > 1.0:
            break
    check(latency > 1.0 and latency != start_latency,
          "the title follows the latency of 8x Linear Phase without a restart (DSP %.1f ms, was %.1f ms)"
          % (latency, start_latency))

    # A quit request while a dialog is open closes the dialog and quits a moment later.
    session.click_settings_button(app)
    print("ok: the settings dialog is open")
    if shutil.which("import"):
        subprocess.run(["import", "-window", "root", os.path.join(session.args.artifacts, "ostravel_settings.png")],
                       env=session.environment(), check=False)
    session.quit_app(app)

    check(os.path.isfile(session.settings_path), "the settings file is ~/.config/Ostravel/Ostravel.settings")
    settings = SettingsFile(session.settings_path)
    check(settings.text("upgradedToAsioDefault") == "1", "the settings hold upgradedToAsioDefault = true")
    setup = settings.entry("audioSetup")
    device = setup.find("DEVICESETUP") if setup is not None else None
    check(device is not None and device.get("deviceType") == "JACK",
          "the settings hold the audioSetup of the JACK device")
    check(settings.text("filterState") is not None, "the quit request stored the filterState")
    return settings


def seed_settings(settings):
    settings.set_text("shouldMuteInput", "0")
    root = state_xml(juce_base64_decode(settings.text("filterState")))
    check(root.tag == "QUELLORN_STATE", "the stored state is the processor's QUELLORN_STATE")
    for param in root.iter("PARAM"):
        if param.get("id") == PRESET_PARAMETER:
            param.set("value", repr(PRESET_VALUE))
    settings.set_text("filterState", juce_base64_encode(state_block(root)))
    settings.save()


def second_start(session):
    app = session.start_app("app-second.log")
    check(session.processor_latency_ms(app) > 1.0, "the title shows the restored oversampling's latency at start")

    # While the tuner is open it hears the input and the output is silent throughout.
    session.click(TUNER_BUTTON_X, FRAME + TITLE_BAR + STAGE_BAR // 2)
    check(session.wait_for_output(APP_JACK_CLIENT, silent=True), "the output falls silent once the tuner opens")
    tuning = session.probe(APP_JACK_CLIENT, "tuning")
    session.screenshot("ostravel_tuner.png")
    heard = recording(tuning)[:, 1]
    expect(float(np.max(np.abs(heard))) == 0.0, "the output stays silent while the tuner is open (peak %.2e)"
           % float(np.max(np.abs(heard))))
    session.click(TUNER_BUTTON_X, FRAME + TITLE_BAR + STAGE_BAR // 2)
    check(session.wait_for_output(APP_JACK_CLIENT, silent=False), "the output sounds again once the tuner closes")

    processed = session.probe(APP_JACK_CLIENT, "standalone")

    # Settings from before the input choice play the first input on both outputs.
    first_only = recording(session.probe(APP_JACK_CLIENT, "first-input", only_input=1))
    left, right = first_only[:, 1], first_only[:, 2]
    expect(rms(left) > 1e-3, "the first input alone sounds (RMS %.4f)" % rms(left))
    expect(float(np.max(np.abs(left - right))) <= 1e-6,
           "the first input plays on both outputs (largest difference %.2e)" % float(np.max(np.abs(left - right))))
    session.quit_app(app)

    root = state_xml(juce_base64_decode(SettingsFile(session.settings_path).text("filterState")))
    value = parameter_value(root, PRESET_PARAMETER)
    check(abs(value - PRESET_VALUE) < 1e-3,
          "the restored state survives a restart (%s = %g)" % (PRESET_PARAMETER, value))
    processed_audio_report(processed, "standalone")


def stereo_start(session):
    settings = SettingsFile(session.settings_path)
    check(settings.text("inputChoice") is None, "no input was chosen, so the settings hold no choice")
    settings.set_text("inputChoice", "stereo")
    settings.save()

    app = session.start_app("app-stereo.log")
    session.window_title(app)
    session.screenshot("ostravel_stereo_input.png")
    second_only = recording(session.probe(APP_JACK_CLIENT, "second-input", only_input=2))
    left, right = second_only[:, 1], second_only[:, 2]
    expect(rms(right) > 1e-3, "with Stereo (1+2) the second output follows the second input (RMS %.4f)" % rms(right))
    expect(rms(left) < 1e-2 * rms(right), "with Stereo (1+2) the first output stays with the silent first input (RMS %.2e)" % rms(left))
    session.quit_app(app)
    check(SettingsFile(session.settings_path).text("inputChoice") == "stereo", "the input choice is kept in the settings")


def lv2_in_jalv(session):
    env = session.environment()
    env["LV2_PATH"] = session.args.lv2_dir
    jalv = session.start(["jalv", "-n", LV2_JACK_CLIENT, LV2_URI], "jalv.log", env=env, stdin=subprocess.PIPE)
    recording = session.probe(LV2_JACK_CLIENT, "lv2")
    check(jalv.poll() is None, "jalv runs the LV2 plug-in")
    session.stop(jalv, signal.SIGTERM)
    processed_audio_report(recording, "LV2 in jalv")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--standalone", required=True)
    parser.add_argument("--lv2-dir", required=True, help="the folder holding Ostravel.lv2")
    parser.add_argument("--probe", default="")
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()

    missing = [tool for tool in ("Xvfb", "jackd") if shutil.which(tool) is None]
    if missing:
        print("SKIP: %s not installed; the end-to-end test needs an X server and a JACK server"
              % " and ".join(missing))
        return SKIP

    for tool in ("xdotool", "jalv", "jack_lsp"):
        if shutil.which(tool) is None:
            print("FAIL: %s is missing (scripts/install-deps.sh installs it)" % tool)
            return 1
    if not args.probe or not os.access(args.probe, os.X_OK):
        print("FAIL: the JACK probe was not built (libjack development files missing?)")
        return 1

    os.makedirs(args.artifacts, exist_ok=True)
    started = time.monotonic()
    work_dir = tempfile.mkdtemp(prefix="ostravel-e2e-")
    try:
        with Session(args, work_dir) as session:
            session.start_display()
            session.start_jack()
            start_without_display(session)
            settings = first_start(session)
            seed_settings(settings)
            second_start(session)
            stereo_start(session)
            lv2_in_jalv(session)
    except (Failure, subprocess.TimeoutExpired) as failure:
        print("FAIL:", failure)
        for log in sorted(os.listdir(work_dir)):
            if log.endswith(".log"):
                with open(os.path.join(work_dir, log), errors="replace") as f:
                    tail = f.read()[-1500:]
                print("---- %s ----\n%s" % (log, tail))
        return 1
    finally:
        shutil.rmtree(work_dir, ignore_errors=True)

    if deferred_failures:
        print("FAIL: " + "; ".join(deferred_failures))
        return 1
    print("PASS in %.1f s" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
