#!/usr/bin/env python3
"""Regenerates the content into a temporary folder and compares it byte for byte with resources/.
Exit code 1 (and the differing files) when a committed file is stale or missing."""
import filecmp
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
resources = os.path.normpath(os.path.join(here, "..", "..", "resources"))
seed = os.path.normpath(os.path.join(here, "..", "lumora-backend", "seed"))
with tempfile.TemporaryDirectory() as out, tempfile.TemporaryDirectory() as seed_out:
    subprocess.run([sys.executable, os.path.join(here, "build.py"), "--out", out, "--seed", seed_out, "--quiet"],
                   check=True)
    bad = []
    count = 0
    for made, committed, name in ((out, resources, "resources/"), (seed_out, seed, "tools/lumora-backend/seed/")):
        for root, _, files in os.walk(made):
            for f in files:
                rel = os.path.relpath(os.path.join(root, f), made)
                count += 1
                ref = os.path.join(committed, rel)
                if not os.path.exists(ref) or not filecmp.cmp(os.path.join(made, rel), ref, shallow=False):
                    bad.append(name + rel)
    for b in sorted(bad):
        print("differs from the generator's output: " + b)
    print("%d generated files, %d differ" % (count, len(bad)))
    sys.exit(1 if bad else 0)
