#!/usr/bin/env python3
"""Runs the video generator into a temporary folder and compares its videos byte for byte
with the local backend's seed videos. Usage: check.py <generator> <resources> <seed videos>"""
import filecmp
import os
import subprocess
import sys
import tempfile

gen, resources, seed = sys.argv[1:4]
with tempfile.TemporaryDirectory() as out:
    subprocess.run([gen, resources, out], check=True)
    made = sorted(os.listdir(out))
    bad = [f for f in made if not os.path.exists(os.path.join(seed, f))
           or not filecmp.cmp(os.path.join(out, f), os.path.join(seed, f), shallow=False)]
    for b in bad:
        print("differs from the generator's output: " + os.path.join(seed, b))
    print("%d generated videos, %d differ" % (len(made), len(bad)))
    sys.exit(1 if bad or not made else 0)
