#!/usr/bin/env bash
# Start-up of the window under Xvfb: time from launch until the window is mapped, and the
# process's peak resident memory, as medians over several runs.
#   startup.sh KEVRIS_BINARY [RUNS]
set -euo pipefail
kevris=$1
runs=${2:-7}
source "$(dirname "$0")/../tests/e2e/xvfb-session.sh"
xvfb_start

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
times=()
peaks=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$kevris" >/dev/null 2>&1 &
  app_pid=$!
  waited=0
  until xdotool search --onlyvisible --name '^Кеврис$' >/dev/null 2>&1; do
    sleep 0.002
    waited=$((waited + 1))
    ((waited < 5000)) || { echo "the window did not appear" >&2; exit 1; }
  done
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
  sleep 0.5  # let it settle: paint, fonts
  peaks+=($(awk '/VmHWM/ {print $2}' "/proc/$app_pid/status"))
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
done
echo "mapped: $(printf '%s\n' "${times[@]}" | median) ms"
echo "peak: $(($(printf '%s\n' "${peaks[@]}" | median) / 1024)) MiB"
