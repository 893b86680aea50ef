#!/usr/bin/env python3
"""Reads the CLAP plug-in with free-audio's clap-info and checks what a CLAP host scanning it
sees: the descriptor, one stereo port each way, the port configurations stereo and mono in,
stereo out, the 18 parameters in the units and ranges the
command-line tool lists, the extensions hosts rely on, and the built-in presets in the order the
tool lists them, through the preset-discovery factory."""

import argparse
import json
import subprocess
import sys


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def json_of(*command):
    return json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)


def check_presets(args):
    discovery = json_of(args.clap_info, "--preset-discovery", args.plugin)["preset-discovery"]
    if not discovery.get("implements-preset-discovery"):
        fail("no preset-discovery factory")
    locations = [location for provider in discovery["providers"] for location in provider["locations"]]
    presets = [preset for location in locations for preset in location.get("presets", [])]
    listed = subprocess.run([args.cli, "presets"], check=True, capture_output=True, text=True).stdout.splitlines()
    expected = [line.split("\t", 1)[1] for line in listed if line.startswith("factory\t")]
    if [p["name"] for p in presets] != expected or [p["load_key"] for p in presets] != expected:
        fail(f"discovered presets {[p['name'] for p in presets]}, expected {expected}")
    if any(p["plugin_ids"] != [{"abi": "clap", "id": "audio.ostravel.ostravel"}] for p in presets):
        fail("a discovered preset does not name the plug-in")
    return len(presets)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--clap-info", required=True)
    parser.add_argument("--plugin", required=True)
    parser.add_argument("--cli", required=True, help="ostravel-cli, whose parameter list is the reference")
    args = parser.parse_args()

    report = json_of(args.clap_info, args.plugin)
    expected_parameters = json_of(args.cli, "params", "--json")

    if report["plugin_count"] != 1:
        fail(f"{report['plugin_count']} plug-ins in the file, expected 1")
    plugin = report["plugins"][0]

    descriptor = plugin["descriptor"]
    for key, value in {"id": "audio.ostravel.ostravel", "name": "Ostravel", "vendor": "Ostravel"}.items():
        if descriptor[key] != value:
            fail(f"descriptor {key} is {descriptor[key]!r}, expected {value!r}")
    if sorted(descriptor["features"]) != sorted(["audio-effect", "distortion", "mono", "stereo"]):
        fail(f"features {descriptor['features']}")

    extensions = plugin["extensions"]
    for name in ["clap.audio-ports", "clap.params", "clap.state", "clap.latency", "clap.gui"]:
        if not extensions.get(name, {}).get("implemented"):
            fail(f"{name} is not implemented")

    ports = extensions["clap.audio-ports"]
    for direction in ["input", "output"]:
        found = [(p["channel-count"], p["port-type"]) for p in ports[f"{direction}-ports"]]
        if found != [(2, "stereo")]:
            fail(f"{direction} ports {found}, expected one stereo port")

    configs = [(c["name"], c["main-input-channel-count"], c["main-input-port_type"],
                c["main-output-channel-count"], c["main-output-port_type"])
               for c in extensions.get("clap.audio-ports-config", {}).get("configs", [])]
    if configs != [("Stereo", 2, "stereo", 2, "stereo"), ("Mono in, stereo out", 1, "mono", 2, "stereo")]:
        fail(f"port configurations {configs}, expected stereo and mono in, stereo out")

    parameters = extensions["clap.params"]["param-info"]
    if len(parameters) != len(expected_parameters):
        fail(f"{len(parameters)} parameters, expected {len(expected_parameters)}")
    for seen, expected in zip(parameters, expected_parameters):
        values = seen["values"]
        wanted = {"name": expected["name"], "min": expected["min"], "max": expected["max"], "default": expected["default"]}
        got = {"name": seen["name"], "min": values["min"], "max": values["max"], "default": values["default"]}
        if got["name"] != wanted["name"] or any(abs(got[k] - wanted[k]) > 1e-4 * max(1.0, abs(wanted[k]))
                                                for k in ("min", "max", "default")):
            fail(f"parameter {expected['id']}: {got}, expected {wanted}")
        if expected["kind"] == "switch" and "stepped" not in seen["flags"]:
            fail(f"switch {expected['id']} is not stepped")
        if "auto" not in seen["flags"]:
            fail(f"parameter {expected['id']} is not automatable")

    preset_count = check_presets(args)
    print(f"ok: {descriptor['id']} {descriptor['version']}, stereo in and out (or mono in), {len(parameters)} parameters "
          f"and {preset_count} built-in presets as listed")


if __name__ == "__main__":
    main()
