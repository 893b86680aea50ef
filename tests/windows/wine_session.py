"""What the Windows tests share: Wine in the build's own prefix, an X display of its own, and a
PulseAudio server with a null sink for Wine's audio.

Wine's ALSA driver cannot serve JUCE here: asked about formats of more than 32 channels (JUCE asks
up to 36 when it opens any Windows Audio device) it writes past a 32-entry channel map and the
program dies. Its PulseAudio driver has no such limit, so the tests give Wine a PulseAudio server
whose only sink is a null one, as a headless Windows machine has a virtual audio device.
"""

import os
import shutil
import subprocess
import tempfile
import time

SKIP = 77


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what)


def windows_path(path):
    """The path as a Windows program under Wine sees it: the build machine's files are on Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class WineSession:
    def __init__(self, wine_runner, need_display=False, need_audio=False):
        self.wine_runner = wine_runner
        self.need_display = need_display
        self.need_audio = need_audio
        self.processes = []
        self.home = tempfile.mkdtemp(prefix="ostravel-wine-")
        self.env = dict(os.environ)
        self.env.update({"HOME": self.home, "XDG_RUNTIME_DIR": os.path.join(self.home, "run")})
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)

    def __enter__(self):
        missing = [tool for tool, needed in (("Xvfb", self.need_display), ("pulseaudio", self.need_audio)) if needed and shutil.which(tool) is None]
        if missing:
            raise Failure("%s missing (windows/install-deps.sh installs it)" % " and ".join(missing))
        if self.need_display:
            self.start_display()
        if self.need_audio:
            self.start_audio()
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    def start(self, command, log_name, **kwargs):
        log = open(os.path.join(self.home, log_name), "wb")
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=self.env, **kwargs)
        self.processes.append(process)
        return process

    def log(self, log_name):
        with open(os.path.join(self.home, log_name), errors="replace") as f:
            return f.read()

    def start_display(self):
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                   "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        check(number.strip().isdigit(), "Xvfb started")
        self.env["DISPLAY"] = ":" + number.strip().decode()

    def start_audio(self):
        self.start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                    "-L", "module-null-sink sink_name=ostravel_null", "-L", "module-native-protocol-unix"],
                   "pulseaudio.log")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0:
                print("ok: PulseAudio runs with a null sink")
                return
            time.sleep(0.1)
        raise Failure("PulseAudio did not start:\n" + self.log("pulseaudio.log")[-1000:])

    def wine(self, *args):
        return [self.wine_runner] + list(args)

    def screenshot(self, path):
        if shutil.which("import") and "DISPLAY" in self.env:
            subprocess.run(["import", "-window", "root", path], env=self.env, check=False)
            print("screenshot:", path)
