#!/usr/bin/env bash
# `kevris --pdf OUT.pdf DESIGN.kevris` as a script runs it, with no display: the two designs a
# builder carries through (a push-pull 2 x EL34 with taps and ultralinear, a single-ended 300B)
# each give a report of at most two A4 pages, titled with the design's name; a design that
# cannot be read gives its reason and status 1; a FIFO (or a link to one) in place of the PDF is
# never replaced.
#   pdf_report.sh KEVRIS KEVRIS_CLI
set -euo pipefail
kevris=$1
cli=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  if [[ $2 == "$3" ]]; then echo "ok   $1"; else echo "FAIL $1: expected [$2], got [$3]"; failures=$((failures + 1)); fi
}
"$cli" sheet --power 35 --frequency 30 --steel-fill 0,95 --copper-fill 0,22 --flux-density 0,8 \
  --valve-load 3400 --load 8 --core EI-96 --stack 37,5 --plate-resistance 1500 \
  --taps '4 8 16' --ultralinear 43 --save "$work/el34.kevris" >/dev/null
"$cli" sheet --power 8 --frequency 30 --steel-fill 0,95 --copper-fill 0,22 --flux-density 0,8 \
  --valve-load 3000 --load 8 --core EI-120 --stack 40 --single-ended --dc-current 0,08 \
  --gap 0,4 --plate-resistance 700 --save "$work/300b.kevris" >/dev/null
for design in el34 300b; do
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work" "$kevris" --pdf "$work/$design.pdf" \
    "$work/$design.kevris"
  pages=$(pdfinfo "$work/$design.pdf" | awk '/^Pages:/ {print $2}')
  check "$design: at most 2 pages" yes "$( ((pages <= 2)) && echo yes || echo "no ($pages)")"
  check "$design: title" "$design.kevris" "$(pdfinfo "$work/$design.pdf" | sed -n 's/^Title: *//p')"
  # Without spaces and line ends, so that where a line wraps does not matter.
  text=$(pdftotext "$work/$design.pdf" - | tr -d ' \n')
  first=$([[ $design == el34 ]] && echo "A11/1/0" || echo "A1/1/0")
  check "$design: the terminal list" yes \
    "$([[ $text == *"Выводы(секция/слой/витоквслое):$first"* ]] && echo yes || echo no)"
done
# The single-ended report says so, with its standing current, gap and both flux densities.
text=$(pdftotext "$work/300b.pdf" - | tr -d ' \n')
check "300b: single-ended, I0 and gap" yes \
  "$([[ $text == *"Однотактныйкаскадтокпокоя80мА,зазор0,400мм"* ]] && echo yes || echo no)"
check "300b: B dc and B ac" yes \
  "$([[ $text == *"индукцияпостоянная0,209Тлипеременная0,800Тл"* ]] && echo yes || echo no)"
status=0
env -u DISPLAY XDG_RUNTIME_DIR="$work" "$kevris" --pdf "$work/none.pdf" "$work/none.kevris" \
  2>"$work/err" || status=$?
check "a missing design: status" 1 "$status"
check "a missing design: reason" yes "$(grep -q "No such file" "$work/err" && echo yes || echo no)"
# The longest name a material may have, with no place to break it, fits the report's pages; one
# character more is refused when the material is read, saying the limit.
longest=$(printf 'N%.0s' $(seq 100))
printf '{"name": "%s", "permeability": [[0.1, 1000], [1, 4000]], "b_max_t": 1, "incremental_permeability": 300}' \
  "$longest" >"$work/longest.json"
"$cli" sheet --power 35 --frequency 30 --steel-fill 0,95 --copper-fill 0,22 --flux-density 0,8 \
  --valve-load 3400 --load 8 --core EI-96 --stack 37,5 --plate-resistance 1500 \
  --material "$work/longest.json" --save "$work/longest.kevris" >/dev/null
env -u DISPLAY XDG_RUNTIME_DIR="$work" "$kevris" --pdf "$work/longest.pdf" "$work/longest.kevris"
pages=$(pdfinfo "$work/longest.pdf" | awk '/^Pages:/ {print $2}')
check "the longest material name: at most 2 pages" yes "$( ((pages <= 2)) && echo yes || echo "no ($pages)")"
sed "s/$longest/${longest}N/" "$work/longest.json" >"$work/longer.json"
status=0
"$cli" sheet --power 35 --core EI-96 --material "$work/longer.json" >/dev/null 2>"$work/err" || status=$?
check "a longer name: status" 2 "$status"
check "a longer name: the limit" yes "$(grep -q "the name is longer than 100 characters" "$work/err" && echo yes || echo no)"

# A FIFO, and a link to one, are never replaced by the report: the reason, status 1.
mkfifo "$work/fifo.pdf"
ln -s "$work/fifo.pdf" "$work/link.pdf"
for target in fifo.pdf link.pdf; do
  status=0
  env -u DISPLAY XDG_RUNTIME_DIR="$work" "$kevris" --pdf "$work/$target" "$work/el34.kevris" \
    2>"$work/err" || status=$?
  check "$target: status" 1 "$status"
  check "$target: still a FIFO" yes "$([[ -p $work/fifo.pdf && ! -f $work/fifo.pdf ]] && echo yes || echo no)"
  check "$target: reason" yes "$(grep -q "not a regular file" "$work/err" && echo yes || echo no)"
done
# The command line: --help is the usage alone; an option's text is shown escaped.
check "--help: the usage alone" "usage: kevris [DESIGN.kevris]" "$("$kevris" --help 2>&1 | head -n 1)"
status=0
"$kevris" --$'\e[2J' 2>"$work/err" || status=$?
check "an unknown option: status" 2 "$status"
check "an unknown option: escaped" "kevris: unknown option '--\x1b[2J'" "$(head -n 1 "$work/err")"
exit $((failures > 0))
