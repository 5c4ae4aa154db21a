#!/usr/bin/env bash
# The real window on a 1366 x 768 screen, driven from outside: the main window and the design
# sheet opened from the keyboard-driven menu both stay whole on the screen, and the sheet opens
# on an empty form with the reason inside instead of a box.
#   small_screen_e2e.sh KEVRIS_BINARY
set -euo pipefail

kevris=$1
source "$(dirname "$0")/xvfb-session.sh"
xvfb_start 1366x768

on_screen() {  # on_screen WINDOW: yes when the whole window is on the screen
  eval "$(xdotool getwindowgeometry --shell "$1" | sed 's/^/W_/')"
  if ((W_X >= 0 && W_Y >= 0 && W_X + W_WIDTH <= 1366 && W_Y + W_HEIGHT <= 768)); then
    echo yes
  else
    echo "no: ${W_X},${W_Y} ${W_WIDTH}x${W_HEIGHT}"
  fi
}

export XDG_CONFIG_HOME="$work/config"
"$kevris" >"$work/kevris.log" 2>&1 &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Кеврис$' | head -n 1)
sleep 0.5
check "main window on the screen" "yes" "$(on_screen "$window")"

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt  # Alt alone takes the keyboard to the menu bar
sleep 0.3
xdotool key --clearmodifiers Right Down Return  # Проект → Лист проекта
sheet=$(xdotool search --sync --onlyvisible --name '^Лист проекта' | head -n 1)
sleep 0.5
check "sheet on the screen" "yes" "$(on_screen "$sheet")"
check "no box on an empty form" "" "$(xdotool search --onlyvisible --name '^kevris$' || true)"

kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
if ((failures)); then
  cat "$work/kevris.log" >&2
  exit 1
fi
