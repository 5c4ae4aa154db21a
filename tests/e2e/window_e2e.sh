#!/usr/bin/env bash
# Drives the real kevris window under Xvfb from outside, as a person would: clicks into fields at
# their layout positions, types, presses the buttons, reads results back through the clipboard,
# and checks the failure box. Saves a screenshot of the window.
#   window_e2e.sh KEVRIS_BINARY [SCREENSHOT.png]
set -euo pipefail

kevris=$1
screenshot=${2:-}
for tool in xclip import; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
source "$(dirname "$0")/xvfb-session.sh"
xvfb_start

failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then
    echo "ok   $1"
  else
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

"$kevris" >"$work/kevris.log" 2>&1 &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Кеврис$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
check "window size" "890x682" "${WIDTH}x${HEIGHT}"

# The middle of a control, from its layout position (left top width height).
click() {
  xdotool mousemove --sync $((X + $1 + $3 / 2)) $((Y + $2 + $4 / 2)) click 1
  sleep 0.1
}
type_into() {  # type_into LEFT TOP WIDTH HEIGHT TEXT
  click "$1" "$2" "$3" "$4"
  xdotool key --clearmodifiers ctrl+a BackSpace
  [[ -n $5 ]] && xdotool type --delay 20 -- "$5"
  sleep 0.1
}
clipboard() {  # what the clipboard holds, waiting up to 5 s for it to be filled
  local text=""
  for _ in $(seq 50); do
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ -n $text ]] && break
    sleep 0.1
  done
  printf '%s' "$text"
}
read_field() {  # read_field LEFT TOP WIDTH HEIGHT
  printf '' | xclip -selection clipboard
  click "$1" "$2" "$3" "$4"
  xdotool key --clearmodifiers ctrl+a ctrl+c
  clipboard
}

Edit1="304 56 57 26"; Edit2="304 104 57 26"; Edit3="304 152 57 26"; Edit4="304 240 57 26"
Edit5="312 360 57 26"; Edit6="32 488 289 26"; Edit9="216 600 105 26"; Edit17="216 640 105 26"
Edit10="776 72 65 26"; Edit11="776 120 65 26"
Edit13="528 280 345 26"; Edit14="528 328 345 26"; Edit15="528 376 345 26"; Edit16="528 424 345 26"
Button1="32 432 289 41"; Button2="584 224 233 33"

type_into $Edit1 100
type_into $Edit2 50
type_into $Edit3 0,95
type_into $Edit4 0,25
type_into $Edit5 1
type_into $Edit10 5000
type_into $Edit11 8
click $Button1
click $Button2
if [[ -n $screenshot ]]; then
  import -window "$window" "$screenshot"
  echo "screenshot: $screenshot"
fi
check Edit6 "Требуемая мощность:165,067916255101" "$(read_field $Edit6)"
check Edit9 "120" "$(read_field $Edit9)"
check Edit17 "2,54823595718813" "$(read_field $Edit17)"
check Edit13 "Первичка: 2942,19470723657 Витков" "$(read_field $Edit13)"
check Edit14 "Вторичка: 124,053821260798 Витков" "$(read_field $Edit14)"
check Edit15 "Диаметр первички: 0,300161534590208 мм" "$(read_field $Edit15)"
check Edit16 "Диаметр вторички: 0,859172773422827 мм" "$(read_field $Edit16)"

# An empty power field: the left button shows the failure box, titled with the application title.
type_into $Edit1 ""
click $Button1
box=$(xdotool search --sync --onlyvisible --name '^kevris$' | head -n 1)
check "box title" "kevris" "$(xdotool getwindowname "$box")"
eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/BOX_/')"
xdotool mousemove --sync $((BOX_X + BOX_WIDTH / 2)) $((BOX_Y + 10))
xdotool windowfocus --sync "$box"
printf '' | xclip -selection clipboard
xdotool key --clearmodifiers ctrl+c
check "box text" "'' is not a valid floating point value." "$(clipboard | sed -n 4p)"
xdotool key --clearmodifiers Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^kevris$' >/dev/null || break
  sleep 0.1
done
check "box closed" "" "$(xdotool search --onlyvisible --name '^kevris$' || true)"

# The window is still usable.
type_into $Edit1 50
click $Button1
check "Edit6 after the box" "Требуемая мощность:82,5339581275507" "$(read_field $Edit6)"

kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
if ((failures)); then
  cat "$work/kevris.log" >&2
  exit 1
fi
