#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Options go to the game
# (see --help), for example: ./scripts/play.sh --headless --seconds 3
#
# Unless LUMORA_BACKEND_URL names a backend, the local one (lumora-backend) is
# started on 127.0.0.1:8787 when nothing listens there, and stopped afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target lumora lumora-backend -j"$(nproc)"

backend_pid=""
if [ -z "${LUMORA_BACKEND_URL:-}" ]; then
  port="${LUMORA_BACKEND_PORT:-8787}"
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    ./build/tools/lumora-backend/lumora-backend --port "$port" >/dev/null 2>>"${TMPDIR:-/tmp}/lumora-backend.log" &
    backend_pid=$!
    for _ in $(seq 50); do
      (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
      sleep 0.1
    done
  fi
  export LUMORA_BACKEND_URL="http://127.0.0.1:$port"
fi

status=0
./build/app/lumora "$@" || status=$?
if [ -n "$backend_pid" ]; then
  kill "$backend_pid" 2>/dev/null || true
  wait "$backend_pid" 2>/dev/null || true
fi
exit "$status"
