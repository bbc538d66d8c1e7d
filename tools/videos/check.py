#!/usr/bin/env python3
"""Runs the video generator into a temporary folder and compares what it writes (videos and
their thumbnails) byte for byte with the local backend's seed. Usage: check.py <generator>
<resources> <seed folder>"""
import filecmp
import os
import subprocess
import sys
import tempfile

gen, resources, seed = sys.argv[1:4]
with tempfile.TemporaryDirectory() as out:
    for sub in ("videos", "images"):
        os.makedirs(os.path.join(out, sub))
    subprocess.run([gen, resources, out], check=True)
    made = sorted(os.path.join(sub, f) for sub in ("videos", "images") for f in os.listdir(os.path.join(out, sub)))
    bad = [f for f in made if not os.path.exists(os.path.join(seed, f))
           or not filecmp.cmp(os.path.join(out, f), os.path.join(seed, f), shallow=False)]
    for b in bad:
        print("differs from the generator's output: " + os.path.join(seed, b))
    print("%d generated files, %d differ" % (len(made), len(bad)))
    sys.exit(1 if bad or not made else 0)
