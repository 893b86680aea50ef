#!/usr/bin/env python3
"""Runs a Windows program under Wine with an X display of its own. Without a display Wine cannot
create JUCE's hidden message window, and JUCE's messages then travel as thread messages, which any
other message pump (COM's, Wine's own) may take and drop: asynchronous calls would go missing."""

import argparse
import subprocess
import sys

from wine_session import Failure, WineSession


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()

    try:
        with WineSession(args.wine, need_display=True) as session:
            return subprocess.run(session.wine(*args.program), env=session.env).returncode
    except Failure as failure:
        print("FAIL:", failure)
        return 1


if __name__ == "__main__":
    sys.exit(main())
