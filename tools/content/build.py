#!/usr/bin/env python3
"""Rebuilds the generated content: python3 tools/content/build.py [--out DIR] (default: resources/).

Deterministic: the same sources always write the same bytes, so the committed files can be checked."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentkit import backend_seed, fairy_files, match3, minigames, picturegames, presets, ui_skin  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "resources"))
    ap.add_argument("--seed", default=os.path.join(here, "..", "lumora-backend", "seed"),
                    help="the local backend's seed folder (its generated pictures, lists, news, wall pictures and encyclopedia)")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()
    log = (lambda s: None) if args.quiet else print
    resources = os.path.join(here, "..", "..", "resources")
    written = fairy_files.write_all(os.path.abspath(args.out), log)
    written += ui_skin.write_all(os.path.abspath(args.out))
    log("ui skin")
    written += minigames.write_all(os.path.abspath(args.out))
    written += match3.write_all(os.path.abspath(args.out), log)
    out_root, seed_root = os.path.abspath(args.out), os.path.abspath(args.seed)

    def put(root, rel, data):
        full = os.path.join(root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        if root == out_root:
            written.append(rel)
    picturegames.write_all(out_root, seed_root, put)
    log("picture games")
    assets = [os.path.splitext(p)[0] for p in written if p.startswith(("Prefabs/", "Textures/", "Sprites/", "Models/"))]
    # The look-and-find start popups are templates the game builds itself; their references need rows too.
    assets = sorted(assets + ["Prefabs/MiniGames/LookAndFind/StartPopup" + room for room in ("Base", "Hazelle", "Yselle")])
    presets.update(os.path.abspath(resources), assets, os.path.abspath(args.out))
    # The backend's media seed draws on the fairies' pictures, which are packed content.
    seed = backend_seed.write_all(os.path.abspath(resources), os.path.abspath(args.seed))
    log("backend seed: %d files" % len(seed))
    log("%d files" % len(written))


if __name__ == "__main__":
    main()
