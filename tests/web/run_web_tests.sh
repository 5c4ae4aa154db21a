#!/usr/bin/env bash
# The web build's tests: kevris-cli.js under node on the command-line test suites, the page's
# size, and the page served on 127.0.0.1 in headless Chromium (the whole design checked against the
# native kevris-cli).
#   run_web_tests.sh WEB_FOLDER WASM_CLI NATIVE_BUILD
set -euo pipefail
web=$1
wasm_cli=$(realpath "$2")
native=$3
status=0

echo "== kevris-cli on WebAssembly under node: the command-line suites"
# KEVRIS_CLI_ON_NODE tells the suites which promises are the native program's alone.
KEVRIS_CLI=$wasm_cli KEVRIS_CLI_ON_NODE=1 "$native/tests/cli_test" || status=1
KEVRIS_CLI=$wasm_cli KEVRIS_CLI_ON_NODE=1 "$native/tests/sheet_test" || status=1

echo "== the page's folder"
size=$(du -sb "$web" | cut -f1)
echo "$size bytes"
if ((size >= 2 * 1024 * 1024)); then
  echo "FAIL: the page's folder is over 2 MB" >&2
  status=1
fi

echo "== the page in headless Chromium"
log=$(mktemp)
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$web" >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$log"' EXIT
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$log" | head -n 1)
  [[ -n $port ]] && break
  sleep 0.1
done
[[ -n $port ]] || { echo "FAIL: the server did not start" >&2; cat "$log" >&2; exit 1; }
/usr/bin/python3 "$(dirname "$0")/page_test.py" "http://127.0.0.1:$port/" || status=1
/usr/bin/python3 "$(dirname "$0")/design_page_test.py" "http://127.0.0.1:$port/" "$web" \
  "$native/cli/kevris-cli" || status=1
exit $status
