#!/usr/bin/env bash
# Runs the multiplayer rooms' MQTT broker (Debian's mosquitto) on loopback
# with a configuration of our own, never the system's service:
#   LUMORA_BROKER_ADMIN_PASSWORD=... scripts/broker.sh DIR PORT
# DIR (made private) gets the configuration and the dynamic-security file
# whose administrator the local backend signs in as; the rooms' players get
# credentials of their own from the backend. The broker runs in the
# foreground until it is stopped.
set -euo pipefail
dir="$1"
port="$2"
: "${LUMORA_BROKER_ADMIN_PASSWORD:?the administrator password is read from the environment}"
mkdir -p "$dir"
chmod 700 "$dir"
plugin=""
for p in /usr/lib/*/mosquitto_dynamic_security.so /usr/lib/mosquitto_dynamic_security.so; do
  [ -f "$p" ] && plugin="$p" && break
done
if [ -z "$plugin" ]; then
  echo "broker.sh: mosquitto's dynamic security plugin is missing (Debian package mosquitto)" >&2
  exit 1
fi

# The administrator may read everything and run the dynamic-security
# commands; nobody else may do anything until the backend says so.
python3 - "$dir/dynsec.json" <<'PY'
import base64, hashlib, json, os, sys
salt = os.urandom(12)
password = os.environ["LUMORA_BROKER_ADMIN_PASSWORD"].encode()
digest = hashlib.pbkdf2_hmac("sha512", password, salt, 101, 64)
acl = lambda kind, topic: {"acltype": kind, "topic": topic, "allow": True}
doc = {
    "clients": [{"username": "admin", "password": base64.b64encode(digest).decode(),
                 "salt": base64.b64encode(salt).decode(), "iterations": 101, "roles": [{"rolename": "admin"}]}],
    "roles": [{"rolename": "admin", "acls": [
        acl("publishClientSend", "$CONTROL/dynamic-security/#"),
        acl("publishClientReceive", "$CONTROL/dynamic-security/#"),
        acl("subscribePattern", "$CONTROL/dynamic-security/#"),
        acl("publishClientSend", "lumora/#"),
        acl("publishClientReceive", "lumora/#"),
        acl("subscribePattern", "lumora/#"),
        acl("unsubscribePattern", "#")]}],
    "defaultACLAccess": {"publishClientSend": False, "publishClientReceive": False,
                         "subscribe": False, "unsubscribe": True},
}
fd = os.open(sys.argv[1], os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
with os.fdopen(fd, "w") as f:
    json.dump(doc, f, indent=1)
PY

cat > "$dir/mosquitto.conf" <<CONF
listener $port 127.0.0.1
allow_anonymous false
persistence false
max_keepalive 120
set_tcp_nodelay true
message_size_limit 65536
plugin $plugin
plugin_opt_config_file $dir/dynsec.json
log_dest stderr
log_type error
log_type warning
CONF
chmod 600 "$dir/mosquitto.conf"
# Started as root, mosquitto runs as its own user: that user must read its files.
if [ "$(id -u)" -eq 0 ] && id mosquitto >/dev/null 2>&1; then
  chown -R mosquitto "$dir"
fi
exec mosquitto -c "$dir/mosquitto.conf"
