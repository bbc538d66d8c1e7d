#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Options go to the game
# (see --help), for example: ./scripts/play.sh --headless --seconds 3
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target lumora -j"$(nproc)"
exec ./build/app/lumora "$@"
