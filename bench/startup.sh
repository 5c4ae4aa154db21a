#!/usr/bin/env bash
# Start-up of the window under Xvfb: time from launch until the window is mapped, and the
# process's peak resident memory, as medians over several runs.
#   startup.sh KEVRIS_BINARY [RUNS]
set -euo pipefail
kevris=$1
runs=${2:-7}
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 display_number <&"$display_fd"
exec {display_fd}>&-
export DISPLAY=":$display_number" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
times=()
peaks=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$kevris" >/dev/null 2>&1 &
  app_pid=$!
  until xdotool search --onlyvisible --name '^Кеврис$' >/dev/null 2>&1; do sleep 0.002; done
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
