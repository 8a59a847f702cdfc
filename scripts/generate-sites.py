#!/usr/bin/env python3
"""Writes N varied sites made from rigs/demo.json into a folder, for measuring `touchrig preview`.

usage: scripts/generate-sites.py N FOLDER
Sites differ in screen size and interface, calibration, double-click settings and, every
seventh, their own configuration file's frequency; every eleventh has two displays.
"""
import copy
import json
import os
import sys

SIZES = [[39, 30], [48, 36], [53, 42]]


def site(demo, i):
    rig = copy.deepcopy(demo)
    screen = rig["driver"]["screens"][0]
    screen["size_answer"] = SIZES[i % 3]
    screen["diagnostics"] = 1 + i % 2
    screen["calibration"]["HalvoDx"] = 3900 + i % 200
    rig["double_click"] = {"width": 4, "height": 4, "time": 400 + i % 200}
    path = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT"
    if i % 7 == 0:
        rig["files"][path] = rig["files"][path].replace("Frequency=1000", "Frequency=1200")
    if i % 11 == 0:
        rig["displays"].append({"device": "\\\\.\\DISPLAY2", "rect": [1024, 0, 2048, 768],
                                "flags": 0, "mode": [1024, 768]})
        rig["user"] = [{"on": "prompt", "touch": "mounted"}] * 2
    return rig


def main():
    count, folder = int(sys.argv[1]), sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "rigs", "demo.json")) as f:
        demo = json.load(f)
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        with open(os.path.join(folder, "site%05d.json" % i), "w") as f:
            json.dump(site(demo, i), f)


main()
