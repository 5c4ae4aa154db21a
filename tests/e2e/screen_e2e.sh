#!/usr/bin/env bash
# The real window on a screen of a given size, driven from outside: the main window and the
# design sheet opened from the keyboard-driven menu both stay whole on the screen, the sheet opens
# on an empty form with the reason inside instead of a box, and it stands beside the form
# instead of over its results. With `wm`, a window manager frames the windows, and each window's
# frame (title bar and borders) must be on the screen too.
#   screen_e2e.sh KEVRIS_BINARY WIDTHxHEIGHT [beside] [wm]
set -euo pipefail

kevris=$1
screen=$2
beside=${3:-}
framed=${4:-}
source "$(dirname "$0")/xvfb-session.sh"
xvfb_start "$screen"
[[ $framed == wm ]] && xvfb_window_manager
screen_width=${screen%x*}
screen_height=${screen#*x}

geometry() {  # geometry WINDOW PREFIX: sets PREFIX_X, PREFIX_Y, PREFIX_WIDTH, PREFIX_HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | sed "s/^/$2_/")"
  # The frame the window manager draws around it (left, right, top, bottom), where there is one.
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  if [[ -n $extents ]]; then
    local left right top bottom
    IFS=, read -r left right top bottom <<<"$extents"
    eval "$2_X=\$(($2_X - left)) $2_Y=\$(($2_Y - top))"
    eval "$2_WIDTH=\$(($2_WIDTH + left + right)) $2_HEIGHT=\$(($2_HEIGHT + top + bottom))"
  fi
}
on_screen() {  # on_screen PREFIX: yes when the whole window is on the screen
  local x=$1_X y=$1_Y w=$1_WIDTH h=$1_HEIGHT
  if ((${!x} >= 0 && ${!y} >= 0 && ${!x} + ${!w} <= screen_width && ${!y} + ${!h} <= screen_height)); then
    echo yes
  else
    echo "no: ${!x},${!y} ${!w}x${!h}"
  fi
}

export XDG_CONFIG_HOME="$work/config"
"$kevris" >"$work/kevris.log" 2>&1 &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Кеврис$' | head -n 1)
sleep 0.5
geometry "$window" MAIN
check "$screen: main window on the screen" "yes" "$(on_screen MAIN)"

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt  # Alt alone takes the keyboard to the menu bar
sleep 0.3
xdotool key --clearmodifiers Right Down Return  # Проект → Лист проекта
sheet=$(xdotool search --sync --onlyvisible --name '^Лист проекта' | head -n 1)
sleep 0.5
# Found again once it has settled: on a loaded machine the first match may be a window the
# toolkit maps and replaces while the sheet is laid out.
sheet=$(xdotool search --sync --onlyvisible --name '^Лист проекта' | tail -n 1)
geometry "$sheet" SHEET
geometry "$window" MAIN  # the form may have moved to the screen's edge to make room
check "$screen: sheet on the screen" "yes" "$(on_screen SHEET)"
check "$screen: main window still on the screen" "yes" "$(on_screen MAIN)"
check "$screen: no box on an empty form" "" "$(xdotool search --onlyvisible --name '^kevris$' || true)"
if [[ -n $beside ]]; then
  apart=$(((SHEET_X >= MAIN_X + MAIN_WIDTH || SHEET_X + SHEET_WIDTH <= MAIN_X)) && echo yes ||
    echo "no: sheet ${SHEET_X}+${SHEET_WIDTH}, form ${MAIN_X}+${MAIN_WIDTH}")
  check "$screen: sheet beside the form" "yes" "$apart"
fi

xvfb_finish
