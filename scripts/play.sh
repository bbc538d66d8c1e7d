#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Options go to the game
# (see --help), for example: ./scripts/play.sh --headless --seconds 3
#
# Unless LUMORA_BACKEND_URL names a backend, the local one (lumora-backend) is
# started on 127.0.0.1:8787 when nothing listens there, and stopped afterwards,
# together with the multiplayer rooms' broker (scripts/broker.sh: mosquitto on
# a free loopback port, its configuration in a temporary folder).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target lumora lumora-backend -j"$(nproc)"

backend_pid=""
broker_pid=""
broker_dir=""
if [ -z "${LUMORA_BACKEND_URL:-}" ]; then
  port="${LUMORA_BACKEND_PORT:-8787}"
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    broker_args=()
    if command -v mosquitto >/dev/null; then
      broker_dir="$(mktemp -d "${TMPDIR:-/tmp}/lumora-broker.XXXXXX")"
      broker_port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
      LUMORA_BROKER_ADMIN_PASSWORD="$(python3 -c 'import secrets; print(secrets.token_hex(16))')"
      export LUMORA_BROKER_ADMIN_PASSWORD
      ./scripts/broker.sh "$broker_dir/broker" "$broker_port" 2>>"${TMPDIR:-/tmp}/lumora-broker.log" &
      broker_pid=$!
      for _ in $(seq 50); do
        (exec 3<>"/dev/tcp/127.0.0.1/$broker_port") 2>/dev/null && break
        sleep 0.1
      done
      broker_args=(--broker "127.0.0.1:$broker_port")
    fi
    ./build/tools/lumora-backend/lumora-backend --port "$port" "${broker_args[@]}" >/dev/null 2>>"${TMPDIR:-/tmp}/lumora-backend.log" &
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
for pid in $backend_pid $broker_pid; do
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
if [ -n "$broker_dir" ]; then rm -rf "$broker_dir"; fi
exit "$status"
