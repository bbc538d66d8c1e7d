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
    subprocess.run([sys.executable, os.path.join(here, "build.py"), "--out", out, "--seed-out", seed_out, "--quiet"],
                   check=True)
    bad = []
    count = 0
    for root, _, files in os.walk(out):
        for f in files:
            rel = os.path.relpath(os.path.join(root, f), out)
            count += 1
            ref = os.path.join(resources, rel)
            if not os.path.exists(ref) or not filecmp.cmp(os.path.join(out, rel), ref, shallow=False):
                bad.append(rel)
    # The backend's media seed: every file the generator writes there.
    for root, _, files in os.walk(seed_out):
        for f in files:
            rel = os.path.relpath(os.path.join(root, f), seed_out)
            count += 1
            ref = os.path.join(seed, rel)
            if not os.path.exists(ref) or not filecmp.cmp(os.path.join(seed_out, rel), ref, shallow=False):
                bad.append("../tools/lumora-backend/seed/" + rel)
    for b in sorted(bad):
        print("differs from the generator's output: resources/" + b)
    print("%d generated files, %d differ" % (count, len(bad)))
    sys.exit(1 if bad else 0)
