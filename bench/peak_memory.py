#!/usr/bin/env python3
"""The search's peak memory with the largest material a file may hold, against the library's.

    peak_memory.py KEVRIS_CLI OUT_DIR

The material: 4096 curve points (the most a list may hold) and a source that fills the rest of
the 1 MiB a material file may be. Prints one line: both peaks in MiB and their ratio (budget 4).
"""
import json
import os
import resource
import subprocess
import sys

MOST_BYTES = 1 << 20
MOST_POINTS = 4096


def largest_material(path):
    # mu falls steadily with B, so H = B / (mu0 mu) rises as a material file requires.
    points = [[0.01 + 1.79 * i / (MOST_POINTS - 1), 4000.0 - 3900.0 * i / MOST_POINTS]
              for i in range(MOST_POINTS)]
    material = {"name": "largest", "source": "", "permeability": points, "b_max_t": 1.5,
                "incremental_permeability": 500}
    room = MOST_BYTES - len(json.dumps(material))
    material["source"] = "s" * room
    with open(path, "w") as out:
        json.dump(material, out)


def peak_kib(command):
    pid = os.fork()
    if pid == 0:
        os.dup2(os.open(os.devnull, os.O_WRONLY), 1)
        os.execv(command[0], command)
    _, _, usage = os.wait4(pid, 0)
    return usage.ru_maxrss


def main():
    cli, out = sys.argv[1], sys.argv[2]
    path = os.path.join(out, "largest-material.json")
    largest_material(path)
    search = [cli, "design", "--power", "8", "--frequency", "30", "--steel-fill", "0,95",
              "--copper-fill", "0,22", "--flux-density", "0,8", "--valve-load", "3000", "--load",
              "8", "--parallel", "1", "--single-ended", "--dc-current", "0,08",
              "--plate-resistance", "700"]
    library = peak_kib(search)
    largest = peak_kib(search + ["--material", path])
    print(f"search peak memory: library material {library / 1024:.0f} MiB, largest material file "
          f"{largest / 1024:.0f} MiB, ratio {largest / library:.2f} (budget 4)")


if __name__ == "__main__":
    main()
