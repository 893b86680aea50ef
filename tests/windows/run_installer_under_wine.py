#!/usr/bin/env python3
"""The setup program under Wine, silently, as an administrator's script runs it.

install: installs into the default folder, then again over it into the folder /D names (the
earlier installation goes, the new one takes its place); every staged file must then be where
it belongs, byte for byte, with the uninstall entry and the Start-menu shortcut pointing at it.
uninstall: with a preset of the user's own in %APPDATA%\\Ostravel\\Presets, the registered quiet
uninstall leaves nothing of ours behind and the user's preset where it was.
"""

import argparse
import filecmp
import glob
import os
import re
import subprocess
import sys

from check_windows_resources import ICON_SIZES, icon_sizes
from wine_session import Failure, WineSession, check, windows_path

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostravel"
DEFAULT_FOLDER = r"C:\Program Files\Ostravel"
USER_PRESET = "My Own Tone.xml"

# Where each part of the staged tree goes (the tree's own folder names on the left), and the
# uninstall entry's value that says the setup program made that folder.
SHARED_DESTINATIONS = {
    "VST3": r"C:\Program Files\Common Files\VST3",
    "CLAP": r"C:\Program Files\Common Files\CLAP",
    "VST3 Presets": r"C:\ProgramData\VST3 Presets",
}
MADE_FOLDER_VALUES = {"VST3": "MadeVst3Folder", "CLAP": "MadeClapFolder", "VST3 Presets": "MadeVst3PresetsFolder"}
START_MENU_ENTRY = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Ostravel.lnk"


class Prefix:
    def __init__(self, root):
        self.root = root

    def path(self, windows_path):
        drive, rest = windows_path.split(":", 1)
        return os.path.join(self.root, "drive_" + drive.lower(), *rest.strip("\\").split("\\"))

    def user_presets(self):
        roaming = [p for p in glob.glob(os.path.join(self.root, "drive_c", "users", "*", "AppData", "Roaming"))
                   if os.sep + "Public" + os.sep not in p]
        check(len(roaming) == 1, "the prefix has one user's %APPDATA%")
        return os.path.join(roaming[0], "Ostravel", "Presets")


class Installation:
    def __init__(self, args):
        self.args = args
        self.prefix = Prefix(args.prefix)
        self.session = None

    def run(self, *command):
        result = subprocess.run(self.session.wine(*command), env=self.session.env, capture_output=True, text=True)
        # The uninstaller copies itself elsewhere and returns at once; the prefix's server knows when
        # every program in it has ended.
        subprocess.run(["/usr/lib/wine/wineserver", "-w"], env=dict(self.session.env, WINEPREFIX=self.args.prefix))
        return result

    def registry(self):
        result = self.run("reg", "query", UNINSTALL_KEY)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            match = re.match(r"^\s+(\S+)\s+(REG_\w+)\s+(.*)$", line)
            if match:
                name, kind, value = match.groups()
                values[name] = int(value, 16) if kind == "REG_DWORD" else value
        return values

    def staged_files(self):
        """(staged file, where it is installed) for every file of the staged tree."""
        for folder, _, names in os.walk(self.args.stage):
            for name in names:
                staged = os.path.join(folder, name)
                parts = os.path.relpath(staged, self.args.stage).split(os.sep)
                if parts[0] in SHARED_DESTINATIONS:
                    yield staged, "\\".join([SHARED_DESTINATIONS[parts[0]]] + parts[1:])
                else:
                    yield staged, self.installed_folder + "\\" + "\\".join(parts)

    def install(self):
        result = self.run(self.args.installer, "/S")
        check(result.returncode == 0, "the setup program /S ends with exit code 0 (%d)" % result.returncode)

    def install_into(self, folder):
        # /D takes the rest of the command line as it is, spaces and all, never quoted: typed
        # into the command prompt, as Wine would quote it given as one argument.
        result = self.run("cmd", "/c", "%s /S /D=%s" % (windows_path(self.args.installer), folder))
        check(result.returncode == 0, "the setup program /S /D=%s ends with exit code 0 (%d)" % (folder, result.returncode))

    def uninstall(self):
        """Runs the registered quiet uninstall; returns the shared folders the setup program made."""
        values = self.registry() or {}
        quiet = re.match(r'^"([^"]+)" (.*)$', values.get("QuietUninstallString", ""))
        check(quiet is not None, "an installation is registered to uninstall quietly")
        result = self.run(*quiet.groups())
        check(result.returncode == 0, "the uninstaller ends with exit code 0 (%d)" % result.returncode)
        return [SHARED_DESTINATIONS[part] for part, value in MADE_FOLDER_VALUES.items() if values.get(value) == 1]

    def check_installed(self, folder):
        self.installed_folder = folder
        files = list(self.staged_files())
        missing = [installed for staged, installed in files if not os.path.isfile(self.prefix.path(installed))]
        check(not missing, "all %d staged files are installed (missing: %s)" % (len(files), missing[:5]))
        differing = [installed for staged, installed in files if not filecmp.cmp(staged, self.prefix.path(installed), shallow=False)]
        check(not differing, "every installed file is the staged one (differing: %s)" % differing[:5])
        uninstaller = folder + r"\Uninstall.exe"
        check(os.path.isfile(self.prefix.path(uninstaller)), "the uninstaller is %s" % uninstaller)
        check(ICON_SIZES <= icon_sizes(self.prefix.path(uninstaller)), "the uninstaller, the entry's icon, carries Ostravel's icon")

        values = self.registry()
        check(values is not None, "the uninstall entry is registered")
        expected = {
            "DisplayName": "Ostravel",
            "DisplayVersion": self.args.version,
            "Publisher": "Ostravel",
            "InstallLocation": folder,
            "DisplayIcon": uninstaller + ",0",
            "UninstallString": '"%s"' % uninstaller,
            "QuietUninstallString": '"%s" /S' % uninstaller,
        }
        wrong = {name: values.get(name) for name, value in expected.items() if values.get(name) != value}
        check(not wrong, "the uninstall entry names Ostravel %s by Ostravel, its folder, icon and uninstaller (wrong: %s)"
              % (self.args.version, wrong))
        staged_kib = sum(os.path.getsize(staged) for staged, _ in files) / 1024
        size = values.get("EstimatedSize", 0)
        check(0.9 * staged_kib <= size <= 1.1 * staged_kib + 64,
              "the entry's size, %d KiB, is that of the installed files (%d KiB)" % (size, staged_kib))

        with open(self.prefix.path(START_MENU_ENTRY), "rb") as f:
            shortcut = f.read().lower()
        target = (folder + r"\Ostravel.exe").lower()
        check(target.encode("cp1252") in shortcut or target.encode("utf-16-le") in shortcut,
              "the all-users Start-menu entry starts %s" % target)

    def check_uninstalled(self, made_folders, user_preset):
        leftovers = [installed for _, installed in self.staged_files() if os.path.exists(self.prefix.path(installed))]
        check(not leftovers, "no installed file is left (left: %s)" % leftovers[:5])
        folders = [self.args.folder, DEFAULT_FOLDER, START_MENU_ENTRY, SHARED_DESTINATIONS["VST3"] + r"\Ostravel.vst3",
                   SHARED_DESTINATIONS["VST3 Presets"] + r"\Ostravel"] + made_folders
        left_folders = [f for f in folders if os.path.exists(self.prefix.path(f))]
        check(not left_folders, "the folders it made and the Start-menu entry are gone (left: %s)" % left_folders)
        check(self.registry() is None, "the uninstall entry is gone")
        check(os.path.isfile(user_preset), "the user's own preset is still in %APPDATA%\\Ostravel\\Presets")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("step", choices=("install", "uninstall"))
    parser.add_argument("--wine", required=True)
    parser.add_argument("--prefix", required=True, help="the Wine prefix that script uses")
    parser.add_argument("--installer", required=True)
    parser.add_argument("--stage", required=True, help="the staged tree the setup program was made from")
    parser.add_argument("--version", required=True)
    parser.add_argument("--folder", required=True, help="the folder the second install names with /D")
    args = parser.parse_args()

    if not os.path.isfile(args.installer):
        print("FAIL: %s is not built (make windows-installer first)" % args.installer)
        return 1

    installation = Installation(args)
    with WineSession(args.wine) as session:
        installation.session = session
        try:
            if args.step == "install":
                if installation.registry() is not None:
                    print("an earlier run left an installation; uninstalling it first")
                    installation.uninstall()
                installation.install()
                installation.check_installed(DEFAULT_FOLDER)
                installation.install_into(args.folder)
                check(not os.path.exists(installation.prefix.path(DEFAULT_FOLDER)), "installing again removed the earlier installation")
                installation.check_installed(args.folder)
            else:
                installation.installed_folder = args.folder
                presets = installation.prefix.user_presets()
                os.makedirs(presets, exist_ok=True)
                user_preset = os.path.join(presets, USER_PRESET)
                with open(user_preset, "w") as f:
                    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<OstravelState presetName="My Own Tone"/>\n')
                try:
                    made_folders = installation.uninstall()
                    installation.check_uninstalled(made_folders, user_preset)
                finally:
                    os.remove(user_preset)
        except Failure as failure:
            print("FAIL:", failure)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
