"""An X display of a test's own: Xvfb on the first free display number, which it names itself."""

import os
import time


def start_xvfb(start):
    """Starts Xvfb through start(command, log_name, pass_fds=...), which keeps the process, and
    returns its DISPLAY value, or None when it named no display within ten seconds."""
    read_end, write_end = os.pipe()
    start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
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
    number = number.strip()
    return ":" + number.decode() if number.isdigit() else None
