#!/usr/bin/env bash
# Drives the real kevris window under Xvfb from outside, as a person would: clicks into fields at
# their layout positions, types, presses the buttons, reads results back through the clipboard,
# checks the failure box, saves, opens and exports designs through the File menu's shortcuts and
# its file dialogs, switches to English. Saves a screenshot of the window.
#   window_e2e.sh KEVRIS_BINARY [SCREENSHOT.png]
set -euo pipefail

kevris=$1
screenshot=${2:-}
for tool in xclip import pdftotext; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
source "$(dirname "$0")/xvfb-session.sh"
xvfb_start

export XDG_CONFIG_HOME="$work/config"  # the language choice and recent files of this run only
"$kevris" >"$work/kevris.log" 2>&1 &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Кеврис$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
# The form's client area is 890x682; the menu bar stands above it.
MENU=$((HEIGHT - 682))
check "form width" "890" "$WIDTH"
check "menu bar above the form" "yes" "$( ((MENU >= 15 && MENU <= 40)) && echo yes || echo "no ($MENU)")"

# The middle of a control, from its layout position (left top width height).
click() {
  xdotool mousemove --sync $((X + $1 + $3 / 2)) $((Y + MENU + $2 + $4 / 2)) click 1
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
check "modified mark in the title" "Кеврис*" "$(xdotool getwindowname "$window")"
type_into $Edit1 100
click $Button1
Edit12="776 160 65 26"
type_into $Edit12 1

# A file dialog of the window's own: the file name field has the focus.
answer_dialog() {  # answer_dialog PATH
  sleep 0.5
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 10 -- "$1"
  xdotool key --clearmodifiers Return
  sleep 0.5
}
title() { xdotool getwindowname "$window"; }
title_after() {  # title_after EXPECTED: the title once it is that, or after 5 s what it is
  local now=""
  for _ in $(seq 50); do
    now=$(title)
    [[ $now == "$1" ]] && break
    sleep 0.1
  done
  printf '%s' "$now"
}
shortcut() {  # shortcut KEYS: pressed in the main window
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers "$1"
}
shortcut ctrl+shift+s
answer_dialog "$work/e2e"
check "saved: title" "e2e.kevris — Кеврис" "$(title_after "e2e.kevris — Кеврис")"
check "saved: file" "yes" "$([[ -s $work/e2e.kevris ]] && echo yes || echo no)"

# Save As over that name typed without its suffix asks first; No leaves the file as it was.
cp "$work/e2e.kevris" "$work/before.kevris"
type_into $Edit2 45
shortcut ctrl+shift+s
answer_dialog "$work/e2e"
# The question box is titled as its dialog: a second window of that name, over the dialog.
question=""
for _ in $(seq 50); do
  question=$(xdotool search --onlyvisible --name '^Сохранить как$' | sed -n 2p)
  [[ -n $question ]] && break
  sleep 0.1
done
check "save as over an existing name asks" "yes" "$([[ -n $question ]] && echo yes || echo no)"
eval "$(xdotool getwindowgeometry --shell "${question:-$window}" | sed 's/^/QUESTION_/')"
xdotool mousemove --sync $((QUESTION_X + QUESTION_WIDTH / 2)) $((QUESTION_Y + 10))
xdotool key --clearmodifiers Escape  # No
sleep 0.3
xdotool key --clearmodifiers Escape  # and the file dialog closes
sleep 0.3
check "not replaced without a yes" "yes" "$(cmp -s "$work/e2e.kevris" "$work/before.kevris" && echo yes || echo no)"
type_into $Edit2 50
shortcut ctrl+n
sleep 0.3
check "new: title" "Кеврис" "$(title_after "Кеврис")"
check "new: Edit12" "2" "$(read_field $Edit12)"
shortcut ctrl+o
answer_dialog "$work/e2e.kevris"
check "opened: title" "e2e.kevris — Кеврис" "$(title_after "e2e.kevris — Кеврис")"
check "opened: Edit6" "Требуемая мощность:165,067916255101" "$(read_field $Edit6)"
check "opened: Edit12" "1" "$(read_field $Edit12)"
check "opened: Edit15" "Диаметр первички: 0,300161534590208 мм" "$(read_field $Edit15)"

shortcut ctrl+shift+e
answer_dialog "$work/e2e.pdf"
for _ in $(seq 50); do [[ -s $work/e2e.pdf ]] && break; sleep 0.1; done
pdf_text=$(pdftotext "$work/e2e.pdf" - 2>/dev/null || true)
# Edit12 was changed after the buttons: the report follows the fields and says the form is
# out of date.
for text in "Требуемая мощность:165,067916255101" "Первичка: 2942,19470723657 Витков" \
    "Диаметр вторички: 1,21505378859627 мм" "Результаты в форме устарели."; do
  check "pdf: $text" "yes" "$([[ $pdf_text == *"$text"* ]] && echo yes || echo no)"
done

# Enter on a focused button presses it.
type_into $Edit9 ""
click $Edit5
xdotool key --clearmodifiers Tab Return
sleep 0.3
check "Enter on the focused button" "120" "$(read_field $Edit9)"

# A paste longer than 32 767 characters is kept whole.
head -c 40000 /dev/zero | tr '\0' 7 | xclip -selection clipboard
click $Edit4
xdotool key --clearmodifiers ctrl+a ctrl+v
sleep 0.3
check "long paste" "40000" "$(read_field $Edit4 | wc -c)"

# A long message wraps and its box stays on the screen; it is plain text.
type_into $Edit1 "<b>5</b>&lt;   $(printf 'w%.0s' $(seq 300))"
click $Button1
box=$(xdotool search --sync --onlyvisible --name '^kevris$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/BOX_/')"
eval "$(xdotool getdisplaygeometry --shell | sed 's/^/SCREEN_/')"
check "long message box on the screen" "yes" "$(((BOX_X >= 0 && BOX_Y >= 0 && BOX_X + BOX_WIDTH <= SCREEN_WIDTH && BOX_Y + BOX_HEIGHT <= SCREEN_HEIGHT)) && echo yes || echo "no: ${BOX_X},${BOX_Y} ${BOX_WIDTH}x${BOX_HEIGHT}")"
check "long message box narrower than the screen" "yes" "$(((BOX_WIDTH < SCREEN_WIDTH / 2 + 200)) && echo yes || echo "no: $BOX_WIDTH")"
xdotool windowfocus --sync "$box"
printf '' | xclip -selection clipboard
xdotool key --clearmodifiers ctrl+c
check "message as typed" "'<b>5</b>&lt;   $(printf 'w%.0s' $(seq 300))' is not a valid floating point value." "$(clipboard | sed -n 4p)"
xdotool key --clearmodifiers Return
sleep 0.3

# English: the labels in English, a decimal point accepted.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt  # Alt alone takes the keyboard to the menu bar
sleep 0.3
xdotool key --clearmodifiers Right Right Down Down Return  # Язык → English
sleep 0.5
check "English title" "Kevris" "$(xdotool getwindowname "$window" | sed 's/^e2e.kevris\*\{0,1\} — //')"
type_into $Edit1 100
type_into $Edit3 0.95
type_into $Edit4 0.25
click $Button1
check "English: 0.95 accepted" "Required power:165.067916255101" "$(read_field $Edit6)"

# Quitting with unsaved changes asks first; Escape cancels and the window stays.
type_into $Edit2 40
shortcut ctrl+q
question=$(xdotool search --sync --onlyvisible --name '^Kevris$' | head -n 1)
check "quit asks" "yes" "$([[ -n $question ]] && echo yes || echo no)"
xdotool key --clearmodifiers Escape
sleep 0.3
check "still open after Cancel" "yes" "$(xdotool search --onlyvisible --name 'e2e.kevris' >/dev/null && echo yes || echo no)"

kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# Started through a symbolic link, the program is titled by the link's name.
ln -s "$(readlink -f "$kevris")" "$work/Otk"
printf '[General]\nlanguage=ru\n' > "$XDG_CONFIG_HOME/kevris/kevris.conf"
"$work/Otk" >>"$work/kevris.log" 2>&1 &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Кеврис$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
type_into $Edit1 ""
click $Button1
check "title through a link" "Otk" "$(xdotool getwindowname "$(xdotool search --sync --onlyvisible --name '^Otk$' | head -n 1)")"
xdotool key --clearmodifiers Return
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true

# A design named on the command line (as a double-click on it starts the program) opens.
"$kevris" "$work/e2e.kevris" >>"$work/kevris.log" 2>&1 &
app_pid=$!
opened=""
for _ in $(seq 100); do
  opened=$(xdotool search --onlyvisible --name '^e2e.kevris — Кеврис$' 2>/dev/null | head -n 1 || true)
  [[ -n $opened ]] && break
  sleep 0.1
done
check "kevris FILE opens it" "e2e.kevris — Кеврис" "$( [[ -n $opened ]] && xdotool getwindowname "$opened")"

xvfb_finish
