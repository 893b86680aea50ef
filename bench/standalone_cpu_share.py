#!/usr/bin/python3
"""How much of one core the standalone application takes under JACK with its editor open.

Starts its own X server (Xvfb) and JACK server (dummy driver, 48000 Hz, 128 samples), runs the
application with a private HOME (so at its defaults) pinned to one core, waits until its window
shows the JACK status line, lets it settle, then reads the CPU time of the application, of each
of its threads and of the X server from /proc over the measuring time. With --sine the input is
unmuted and a sine plays into it (through the end-to-end test's JACK probe) instead of silence;
--set PARAMETER=VALUE changes the restored plug-in state first (for instance os_factor=2).

The share of the audio thread against the message thread says what the audio costs against the
editor's painting; the X server puts the painted pixels on its screen.

Usage: standalone_cpu_share.py --standalone PATH [--probe PATH] [--core 13] [--seconds 30]
                               [--sine] [--set os_factor=2]
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "standalone"))
import run_standalone_e2e as e2e  # noqa: E402  (its session, settings file and state helpers)

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(stat_path):
    """(name, user + system ticks) from a /proc stat file."""
    with open(stat_path) as f:
        text = f.read()
    name = text[text.index("(") + 1:text.rindex(")")]
    fields = text[text.rindex(")") + 2:].split()
    return name, int(fields[11]) + int(fields[12])


def thread_ticks(pid):
    ticks = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            ticks[int(tid)] = cpu_ticks("/proc/%d/task/%s/stat" % (pid, tid))
        except (FileNotFoundError, ProcessLookupError):
            pass
    return ticks


def xvfb_pid(session):
    for process in session.processes:
        if process.args[0] == "Xvfb":
            return process.pid
    return None


def restore_with(session, assignments, unmute):
    """First start at defaults to get a settings file, then the state changed as asked."""
    app = session.start_app("app-first.log")
    session.window_title(app)
    session.quit_app(app)
    settings = e2e.SettingsFile(session.settings_path)
    if unmute:
        settings.set_text("shouldMuteInput", "0")
    root = e2e.state_xml(e2e.juce_base64_decode(settings.text("filterState")))
    for parameter, value in assignments:
        for param in root.iter("PARAM"):
            if param.get("id") == parameter:
                param.set("value", value)
    settings.set_text("filterState", e2e.juce_base64_encode(e2e.state_block(root)))
    settings.save()


def measure(args):
    work_dir = tempfile.mkdtemp(prefix="ostravel-cpu-")
    session_args = argparse.Namespace(standalone=args.standalone, probe=args.probe, artifacts=work_dir)
    assignments = [tuple(a.split("=", 1)) for a in args.set]

    with e2e.Session(session_args, work_dir) as session:
        session.start_display()
        session.start_jack()
        if assignments or args.sine:
            restore_with(session, assignments, args.sine)

        app = session.start(["taskset", "-c", str(args.core), args.standalone], "app.log")
        title = session.window_title(app)
        probe = None
        if args.sine:
            probe = subprocess.Popen([args.probe, e2e.APP_JACK_CLIENT, os.path.join(work_dir, "probe.f32"), "3.0",
                                      "220", "0.5", str(args.seconds + args.settle + 20)],
                                     env=session.environment(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            session.processes.append(probe)
        time.sleep(args.settle)

        x_server = xvfb_pid(session)
        start = time.monotonic()
        app_before, threads_before = cpu_ticks("/proc/%d/stat" % app.pid)[1], thread_ticks(app.pid)
        x_before = cpu_ticks("/proc/%d/stat" % x_server)[1]
        time.sleep(args.seconds)
        app_after, threads_after = cpu_ticks("/proc/%d/stat" % app.pid)[1], thread_ticks(app.pid)
        x_after = cpu_ticks("/proc/%d/stat" % x_server)[1]
        elapsed = time.monotonic() - start

        share = lambda ticks: 100.0 * ticks / CLOCK_TICKS / elapsed
        print("window title: %s" % title)
        print("input: %s; state: %s" % ("sine 220 Hz at 0.5, unmuted" if args.sine else "muted (silence)",
                                        ", ".join("%s=%s" % a for a in assignments) or "defaults"))
        print("application: %.2f %% of a core over %.1f s" % (share(app_after - app_before), elapsed))
        for tid, (name, ticks) in sorted(threads_after.items()):
            before = threads_before.get(tid, (name, 0))[1]
            if ticks > before:
                role = " (message thread)" if tid == app.pid else ""
                print("  thread %-24s %6.2f %%%s" % (name, share(ticks - before), role))
        print("X server: %.2f %%" % share(x_after - x_before))

        if probe is not None:
            session.stop(probe, signal.SIGTERM)
        session.stop(app, signal.SIGTERM)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--standalone", required=True)
    parser.add_argument("--probe", default="")
    parser.add_argument("--core", type=int, default=13)
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--settle", type=float, default=5.0)
    parser.add_argument("--sine", action="store_true")
    parser.add_argument("--set", action="append", default=[], metavar="PARAMETER=VALUE")
    args = parser.parse_args()
    try:
        measure(args)
    except e2e.Failure as failure:
        print("FAIL:", failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
