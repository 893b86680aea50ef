#!/usr/bin/env python3
"""The Windows programs look like Windows programs: read back from the files themselves, each
carries the product's icon at 16 to 256 px and a version resource naming the product, the
company, the version and what it is; the application also carries its manifest (per-monitor DPI
awareness v2, common controls v6, run as the invoking user)."""

import argparse
import os
import re
import subprocess
import sys
import tempfile

from wine_session import Failure, check

ICON_SIZES = {16, 24, 32, 48, 256}


def resource(path, kind, raw=True):
    options = ["--raw"] if raw else []
    return subprocess.run(["wrestool", "--extract", "--type=%d" % kind] + options + [path], capture_output=True, check=True).stdout


def icon_sizes(path):
    with tempfile.NamedTemporaryFile(suffix=".ico") as icon:
        icon.write(resource(path, 14, raw=False))
        icon.flush()
        listing = subprocess.run(["icotool", "--list", icon.name], capture_output=True, text=True).stdout
    return {int(width) for width in re.findall(r"--width=(\d+)", listing)}


def version_strings(path):
    text = resource(path, 16).decode("utf-16-le", errors="replace")
    return {key: match.group(1) for key in ("CompanyName", "FileDescription", "FileVersion", "ProductName", "ProductVersion")
            for match in [re.search(key + "\x00+([^\x00]+)", text)] if match}


def check_program(path, description, version):
    name = os.path.basename(path)
    sizes = icon_sizes(path)
    check(ICON_SIZES <= sizes, "%s carries the icon at %s px (has %s)" % (name, sorted(ICON_SIZES), sorted(sizes)))
    strings = version_strings(path)
    check(strings.get("ProductName") == "Ostravel" and strings.get("CompanyName") == "Ostravel"
          and strings.get("ProductVersion") == version and strings.get("FileDescription") == description,
          "%s's version resource names Ostravel %s by Ostravel, %r (has %s)" % (name, version, description, strings))


def check_manifest(path):
    manifest = resource(path, 24).decode("utf-8", errors="replace")
    check("<dpiAwareness" in manifest and "PerMonitorV2" in manifest, "the manifest asks for per-monitor DPI awareness v2")
    check(re.search(r'name="Microsoft\.Windows\.Common-Controls"\s+version="6\.0\.0\.0"', manifest) is not None,
          "the manifest asks for common controls v6")
    check('level="asInvoker"' in manifest, "the manifest runs the program as the invoking user")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--application", required=True)
    parser.add_argument("--programs", nargs="+", required=True, help="the other programs and plug-ins of ours")
    parser.add_argument("--installer", required=True)
    parser.add_argument("--description", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()

    try:
        for path in [args.application] + args.programs:
            check_program(path, args.description, args.version)
        check_manifest(args.application)
        if not os.path.isfile(args.installer):
            raise Failure("%s is not built (make windows-installer first)" % args.installer)
        sizes = icon_sizes(args.installer)
        check(ICON_SIZES <= sizes, "the setup program carries the icon at %s px (has %s)" % (sorted(ICON_SIZES), sorted(sizes)))
    except (Failure, subprocess.CalledProcessError) as failure:
        print("FAIL:", failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
