#!/usr/bin/env bash
# Installs what is missing, builds the application and the server optimised (build/release, only
# what this starts), starts varnoset-server on 127.0.0.1 and opens the application pointed at it;
# the server stops when the application exits.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh
scripts/build.sh --release programs
build_dir="${VARNOSET_BUILD_DIR:-build}/release"
port="${VARNOSET_PORT:-8787}"
data_dir="${VARNOSET_SERVER_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/varnoset-server}"
mkdir -p "$data_dir"

server_log=$(mktemp)
"$build_dir/bin/varnoset-server" --host 127.0.0.1 --port "$port" --data-dir "$data_dir" >"$server_log" 2>&1 &
server_pid=$!
cleanup() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  rm -f "$server_log"
}
trap cleanup EXIT
trap "exit 143" TERM INT

url=""
for _ in $(seq 1 100); do
  url=$(sed -n 's/^listening on \(http:\/\/[^ ]*\).*/\1/p' "$server_log" | head -n 1)
  [[ -n "$url" ]] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "varnoset-server did not start:" >&2; cat "$server_log" >&2; exit 1
  fi
  sleep 0.1
done
[[ -n "$url" ]] || { echo "varnoset-server did not report its address" >&2; exit 1; }
echo "varnoset-server listening on $url (data in $data_dir)"

export VARNOSET_API_URL="$url"

# Lets the browser hand "varnoset://" links (the end of Google sign-in) to the application; a
# running instance takes them over from the second start.
apps_dir="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$apps_dir"
cat >"$apps_dir/varnoset.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Varnoset
Exec=env VARNOSET_API_URL=$url "$(realpath "$build_dir/bin/varnoset")" %u
Terminal=false
MimeType=x-scheme-handler/varnoset;
EOF
if command -v xdg-mime >/dev/null; then
  xdg-mime default varnoset.desktop x-scheme-handler/varnoset || true
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display found: running the application under Xvfb."
  xvfb-run -a -s "-screen 0 1600x1000x24" "$build_dir/bin/varnoset" "$@"
else
  "$build_dir/bin/varnoset" "$@"
fi
