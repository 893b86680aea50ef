#!/usr/bin/python3
"""Tests of installing Ostravel: for one user, for everyone, and as a Debian package.

per-user        installs into a temporary HOME with the script `make install` runs, installs
                again, uninstalls: the HOME is then as it was, the user's own things included.
system-wide     the same under PREFIX=/usr/local in a temporary DESTDIR, which is empty again
                after uninstalling.
debian-package  builds the package with CPack into a temporary folder, reads its fields and
                contents with dpkg-deb and checks what it unpacks.

Every installation is checked as hosts and desktops see it: lv2ls finds the plug-in and lv2info
and lilv read its description, the VST3 bundle has its library where VST3 hosts look, the desktop
entry validates and names the installed program and icon.

Exit codes: 0 passed, 1 failed.
"""

import argparse
import hashlib
import os
import re
import stat
import struct
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

LV2_URI = "https://ostravel.audio/plugins/ostravel"
LV2_CLASS = "http://lv2plug.in/ns/lv2core#SimulatorPlugin"
LICENSE = "http://spdx.org/licenses/GPL-3.0-or-later"
DESCRIPTION = "Valve guitar-amplifier simulator: a modelled EL84 amp with cabinets"
DESKTOP_ENTRY = "applications/audio.ostravel.Ostravel.desktop"
ICON_NAME = "audio.ostravel.Ostravel"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)

# Libraries JUCE opens at run time, which no linker list names: the package must declare them.
RUN_TIME_LIBRARY_PACKAGES = ("libx11-6", "libxext6", "libxcursor1", "libxinerama1", "libxrandr2", "libxrender1")


@dataclass
class Layout:
    """Where an installation's parts go, relative to its prefix."""
    lv2: str
    vst3: str
    vst3_presets: str
    clap: str
    bin: str
    data: str


PER_USER = Layout(lv2=".lv2", vst3=".vst3", vst3_presets=".vst3/presets", clap=".clap", bin=".local/bin", data=".local/share")
SYSTEM_WIDE = Layout(lv2="lib/lv2", vst3="lib/vst3", vst3_presets="share/vst3/presets", clap="lib/clap", bin="bin", data="share")


def required_files(layout):
    files = [f"{layout.lv2}/Ostravel.lv2/{name}"
             for name in ("manifest.ttl", "dsp.ttl", "ui.ttl", "ostravel.ttl", "libOstravel.so")]
    files += [f"{layout.vst3}/Ostravel.vst3/Contents/x86_64-linux/Ostravel.so",
              f"{layout.vst3}/Ostravel.vst3/Contents/Resources/moduleinfo.json",
              f"{layout.vst3_presets}/Ostravel/Ostravel/Glass Clean.vstpreset",
              f"{layout.clap}/Ostravel.clap",
              f"{layout.bin}/Ostravel",
              f"{layout.bin}/ostravel-cli",
              f"{layout.data}/{DESKTOP_ENTRY}",
              f"{layout.data}/icons/hicolor/scalable/apps/{ICON_NAME}.svg"]
    files += [f"{layout.data}/icons/hicolor/{size}x{size}/apps/{ICON_NAME}.png" for size in ICON_SIZES]
    return files


def owned_places(layout):
    """The files and folders an installation may put files in; nothing else is its business."""
    return (f"{layout.lv2}/Ostravel.lv2/", f"{layout.vst3}/Ostravel.vst3/", f"{layout.vst3}/presets/Ostravel/",
            f"{layout.clap}/Ostravel.clap", f"{layout.bin}/Ostravel", f"{layout.bin}/ostravel-cli",
            f"{layout.data}/applications/",
            f"{layout.data}/icons/hicolor/", f"{layout.data}/doc/ostravel/", f"{layout.data}/vst3/presets/Ostravel/",
            f"{layout.data}/Ostravel/")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message)


def run(command, env=None, cwd=None):
    result = subprocess.run([str(part) for part in command], env=env, cwd=cwd,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise Failure(f"{' '.join(map(str, command))} exited with {result.returncode}:\n{result.stdout}")
    return result.stdout


def snapshot(root):
    """Every file and folder under root with its content and mode, to compare before and after."""
    entries = {}
    for path in sorted(Path(root).rglob("*")):
        relative = str(path.relative_to(root))
        if path.is_symlink() or not path.is_dir():
            entries[relative] = (hashlib.sha256(path.read_bytes()).hexdigest(), stat.S_IMODE(path.lstat().st_mode))
        else:
            entries[relative] = "folder"
    return entries


def png_size(path):
    header = Path(path).read_bytes()[:24]
    check(header[:8] == b"\x89PNG\r\n\x1a\n", f"{path.name} in {path.parent} is a PNG")
    return struct.unpack(">II", header[16:24])


def lv2_specifications(work):
    """A folder holding only LV2's core vocabulary, which names the plug-in classes."""
    for candidate in ("/usr/lib/lv2/core.lv2", "/usr/lib/x86_64-linux-gnu/lv2/core.lv2"):
        if Path(candidate, "lv2core.ttl").exists():
            folder = Path(work, "lv2-specifications")
            folder.mkdir(exist_ok=True)
            if not Path(folder, "core.lv2").exists():
                Path(folder, "core.lv2").symlink_to(candidate)
            return folder
    raise Failure("LV2's core vocabulary (Debian package lv2-dev) is not installed")


class Installation:
    """What one installation should look like: the root everything lies under (a HOME, a DESTDIR
    or an unpacked package), the prefix and layout inside it, and the program its desktop entry
    starts."""

    def __init__(self, args, root, prefix, layout, desktop_exec):
        self.args, self.root, self.layout, self.desktop_exec = args, Path(root), layout, desktop_exec
        self.prefix_dir = Path(str(self.root) + prefix) if prefix else self.root

    def path(self, relative):
        return self.prefix_dir / relative

    def check_files(self, preexisting):
        for relative in required_files(self.layout):
            check(self.path(relative).is_file(), f"{relative} is installed")
        for relative in (f"{self.layout.bin}/Ostravel", f"{self.layout.bin}/ostravel-cli"):
            check(os.access(self.path(relative), os.X_OK), f"{relative} is executable")

        added = {str(p.relative_to(self.prefix_dir)) for p in self.prefix_dir.rglob("*") if not p.is_dir()}
        stray = sorted(path for path in added - preexisting if not path.startswith(owned_places(self.layout)))
        check(not stray, f"nothing installed outside Ostravel's own places: {stray}")

    def check_plugins(self, work):
        vst3 = self.path(f"{self.layout.vst3}/Ostravel.vst3/Contents/x86_64-linux/Ostravel.so")
        lv2 = self.path(f"{self.layout.lv2}/Ostravel.lv2/libOstravel.so")
        clap = self.path(f"{self.layout.clap}/Ostravel.clap")
        for library, entry_point in ((vst3, "GetPluginFactory"), (lv2, "lv2_descriptor"), (clap, "clap_entry")):
            symbols = run(["nm", "-D", "--defined-only", library])
            check(re.search(rf"\b{entry_point}\b", symbols), f"{library.name} exports {entry_point}")

        env = dict(os.environ, LV2_PATH=f"{self.path(self.layout.lv2)}:{lv2_specifications(work)}")
        check(run(["lv2ls"], env=env).split() == [LV2_URI], "lv2ls finds the plug-in, once")

        info = run(["lv2info", LV2_URI], env=env)
        fields = dict(re.findall(r"^\t(\w[\w ]*?):\s+(.*)$", info, re.MULTILINE))
        check(fields.get("Name") == "Ostravel", f"lv2info reads the name: {fields.get('Name')}")
        check(fields.get("Class") == "Simulator Plugin", f"lv2info reads the class: {fields.get('Class')}")
        bundle = self.path(f"{self.layout.lv2}/Ostravel.lv2").as_uri() + "/"
        check(fields.get("Bundle") == bundle, f"lv2info reads the installed bundle: {fields.get('Bundle')}")

        described = {}
        for line in run([self.args.probe, LV2_URI], env=env).splitlines():
            key, _, value = line.partition(" ")
            described.setdefault(key, []).append(value)
        check(described.get("class") == [LV2_CLASS], f"lilv reads the class: {described.get('class')}")
        check(described.get("license") == [LICENSE], f"lilv reads the licence: {described.get('license')}")
        for key in ("comment", "description"):
            check(described.get(key) == [DESCRIPTION], f"lilv reads the {key}: {described.get(key)}")

    def check_desktop_entry(self):
        entry = self.path(f"{self.layout.data}/{DESKTOP_ENTRY}")
        run(["desktop-file-validate", entry])
        print("ok: the desktop entry validates")
        fields = dict(re.findall(r"^(\w+)=(.*)$", entry.read_text(), re.MULTILINE))
        check(fields.get("Exec") == f'"{self.desktop_exec}"', f"the desktop entry starts {fields.get('Exec')}")
        check(fields.get("Icon") == ICON_NAME, f"the desktop entry shows the icon {fields.get('Icon')}")
        for size in ICON_SIZES:
            icon = self.path(f"{self.layout.data}/icons/hicolor/{size}x{size}/apps/{ICON_NAME}.png")
            check(png_size(icon) == (size, size), f"the {size}x{size} icon is {size} pixels square")

    def check_all(self, work, preexisting=frozenset()):
        self.check_files(preexisting)
        self.check_plugins(work)
        self.check_desktop_entry()
        run([self.path(f"{self.layout.bin}/ostravel-cli"), "params"])
        print("ok: the installed ostravel-cli runs")


def install_command(args, prefix=None):
    command = ["cmake", "-D", f"BUILD_DIR={args.build_dir}"]
    if prefix:
        command += ["-D", f"PREFIX={prefix}"]
    return command + ["-P", Path(args.source_dir, "packaging/Install.cmake")]


def uninstall_command(args, prefix=None):
    return ["cmake"] + (["-D", f"PREFIX={prefix}"] if prefix else []) + ["-P", Path(args.source_dir, "packaging/Uninstall.cmake")]


def environment(home, destdir=None):
    env = {k: v for k, v in os.environ.items() if k != "DESTDIR"}
    env["HOME"] = str(home)
    if destdir:
        env["DESTDIR"] = str(destdir)
    return env


def per_user(args, work):
    # A space in the HOME, and things of the user's own that must survive an uninstall: another
    # plug-in, another program, an empty folder the desktop made.
    home = Path(work, "home of a guitarist")
    Path(home, ".lv2/Other.lv2").mkdir(parents=True)
    Path(home, ".lv2/Other.lv2/manifest.ttl").write_text("# another plug-in\n")
    Path(home, ".local/bin").mkdir(parents=True)
    Path(home, ".local/bin/other-tool").write_text("#!/bin/sh\n")
    Path(home, ".local/share/applications").mkdir(parents=True)
    before = snapshot(home)

    env = environment(home)
    run(install_command(args), env=env)
    Installation(args, home, None, PER_USER, f"{home}/.local/bin/Ostravel").check_all(work, set(before))
    installed = snapshot(home)

    run(install_command(args), env=env)
    check(snapshot(home) == installed, "installing again leaves the same installation")

    run(uninstall_command(args), env=env)
    check(snapshot(home) == before, "uninstalling leaves the HOME as it was before installing")
    output = run(uninstall_command(args), env=env)
    check("Nothing to remove" in output and snapshot(home) == before, "uninstalling again changes nothing")


def system_wide(args, work):
    destdir = Path(work, "staging root")
    destdir.mkdir()
    env = environment(Path(work, "unused home"), destdir)

    run(install_command(args, "/usr/local"), env=env)
    installation = Installation(args, destdir, "/usr/local", SYSTEM_WIDE, "Ostravel")
    installation.check_all(work)
    check(installation.path("share/doc/ostravel/copyright").is_file(), "the copyright file is installed")

    run(uninstall_command(args, "/usr/local"), env=env)
    check(list(destdir.iterdir()) == [], "uninstalling leaves DESTDIR empty")


def package_fields(deb):
    fields = {}
    for match in re.finditer(r"^(\S+): (.*(?:\n .*)*)", run(["dpkg-deb", "-f", deb]), re.MULTILINE):
        fields[match.group(1)] = match.group(2)
    return fields


def package_names(relations):
    """The package names of a Depends-like field: "a (>= 1), b | c" gives a, b and c."""
    return {re.match(r"[^\s(]+", alternative.strip()).group(0)
            for relation in relations.split(",") for alternative in relation.split("|")}


def debian_package(args, work):
    run(["cpack", "--config", Path(args.build_dir, "CPackConfig.cmake"), "-B", Path(work, "package")])
    deb = Path(work, "package", f"ostravel_{args.version}_amd64.deb")
    check(deb.is_file(), f"the package is {deb.name}")

    fields = package_fields(deb)
    for name, value in (("Package", "ostravel"), ("Version", args.version), ("Architecture", "amd64"),
                        ("Section", "sound")):
        check(fields.get(name) == value, f"the package's {name} is {fields.get(name)}")

    # perms, owner, size, date, time, then the path, which may hold spaces
    contents = [line.split(None, 5)[-1] for line in run(["dpkg-deb", "--contents", deb]).splitlines()]
    check(all(path.startswith("./usr/") for path in contents), "everything in the package lies under /usr")
    root = Path(work, "unpacked")
    run(["dpkg-deb", "-x", deb, root])
    installation = Installation(args, root, "/usr", SYSTEM_WIDE, "Ostravel")
    installation.check_all(work)
    check(installation.path("share/doc/ostravel/copyright").is_file(), "the package has its copyright file")

    # Every library the packaged programs and plug-ins link, and the ones JUCE opens, come from a
    # package the Depends field names.
    depends = package_names(fields.get("Depends", ""))
    for package in RUN_TIME_LIBRARY_PACKAGES:
        check(package in depends, f"the package depends on {package}")
    elf_files = [p for p in root.rglob("*") if p.is_file() and p.read_bytes()[:4] == b"\x7fELF"]
    needed = set()
    for elf in elf_files:
        needed |= set(re.findall(r"\(NEEDED\)\s+Shared library: \[(.+)\]", run(["readelf", "-d", elf])))
    for soname in sorted(needed):
        owner = run(["dpkg", "-S", f"*/x86_64-linux-gnu/{soname}"]).split(":")[0]
        check(owner in depends, f"the package depends on {owner}, which has {soname}")
    check("libjack-jackd2-0" in package_names(fields.get("Recommends", "")),
          "the package recommends JACK for the application")


CASES = {"per-user": per_user, "system-wide": system_wide, "debian-package": debian_package}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--probe", required=True, help="ostravel_lv2_description_probe")
    parser.add_argument("--version", required=True)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix=f"ostravel-{args.case}-") as work:
        try:
            CASES[args.case](args, work)
        except Failure as failure:
            print("FAILED:", failure)
            return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
