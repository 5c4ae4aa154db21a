#!/usr/bin/env bash
# Runs the benchmarks of a release build and writes a short table to BUILD/bench/results.md.
#   run.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out="$build/bench"
mkdir -p "$out"
runs=${KEVRIS_BENCH_RUNS:-7}

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
now_ns() { date +%s%N; }

echo "== calculation library (Google Benchmark)"
"$build/bench/kevris_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 | tee "$out/calc.txt"

echo "== kevris-cli both --batch"
cases=200000
awk -v n="$cases" 'BEGIN {
  srand(1);
  print "power\tfrequency\tsteel-fill\tcopper-fill\tflux-density\tcore-area\twindow-area\tvalve-load\tload\tparallel";
  for (i = 0; i < n; i++)
    printf "%d,%02d\t%d\t0,%d\t0,%d\t%d,%d\t%d\t%d\t%d\t%d\t%d\n", 1 + int(rand() * 300), int(rand() * 100),
      20 + int(rand() * 80), 85 + int(rand() * 13), 18 + int(rand() * 11), int(rand() * 2), int(rand() * 10),
      5 + int(rand() * 36), 5 + int(rand() * 36), 2000 + int(rand() * 8000), 4 + int(rand() * 13), 1 + int(rand() * 3);
}' >"$out/batch.tsv"
rates=()
for _ in $(seq "$runs"); do
  start=$(now_ns)
  "$build/cli/kevris-cli" both --batch <"$out/batch.tsv" >/dev/null
  end=$(now_ns)
  rates+=($((cases * 1000000000 / (end - start))))
done
batch_rate=$(printf '%s\n' "${rates[@]}" | median)
echo "median: $batch_rate cases/s over $runs runs of $cases cases"

echo "== kevris-cli design: the whole space on two cores (budget 2 s)"
# Two processors, as the budget is stated; where the machine has one, on that one.
cpus=0
(($(nproc) > 1)) && cpus=0,1
search() {  # search NAME OPTIONS...: the median wall time of the search, in ms
  local name=$1 times=() start end
  shift
  for _ in $(seq 3); do
    start=$(now_ns)
    taskset -c "$cpus" "$build/cli/kevris-cli" design "$@" >/dev/null
    end=$(now_ns)
    times+=($(((end - start) / 1000000)))
  done
  echo "$name: $(printf '%s\n' "${times[@]}" | median) ms"
}
push_pull=$(search "push-pull 2 x EL34, 35 W, 30 Hz-30 kHz" --power 35 --frequency 30 \
  --steel-fill 0,95 --copper-fill 0,22 --flux-density 0,8 --valve-load 3400 --load 8 \
  --plate-resistance 1500 --ultralinear 43 --band '30 30000 1')
single_ended=$(search "single-ended 300B, 8 W, 30 Hz-20 kHz" --power 8 --frequency 30 \
  --steel-fill 0,95 --copper-fill 0,22 --flux-density 0,8 --valve-load 3000 --load 8 \
  --parallel 1 --single-ended --dc-current 0,08 --plate-resistance 700)
echo "$push_pull"
echo "$single_ended"

echo "== the design search on the page against kevris-cli on this machine (budget 3x)"
web_folder="$here/../build/web"
page="not measured: the page is not built here (make web)"
if [[ -f $web_folder/kevris.wasm && -x /usr/bin/chromium ]]; then
  page=$(/usr/bin/python3 "$here/web_search.py" "$web_folder" "$build/cli/kevris-cli" || true)
fi
echo "$page"

echo "== kevris-cli design: peak memory with the largest material file (budget 4x the library's)"
memory=$(python3 "$here/peak_memory.py" "$build/cli/kevris-cli" "$out")
echo "$memory"

echo "== window start-up under Xvfb"
startup=$("$here/startup.sh" "$build/app/kevris" "$runs")
echo "$startup"
# The measure that counts: the shared script's bare main window with the same widgets, fonts and
# menus, alternating with kevris (budget 1.10 in time, 1.15 in memory), where it is beside the
# project.
ratio_script="$here/../../shared/bench/startup/startup-ratio.sh"
ratio="not measured: $ratio_script is not here"
if [[ -x $ratio_script || -f $ratio_script ]]; then
  echo "== start-up against the bare main window (shared measure, budget 1.10)"
  ratio=$(bash "$ratio_script" "$build/app/kevris" 16 | tail -n 1)
  echo "$ratio"
fi

echo "== the same form in a bare Qt window (no menu bar), for comparison"
bare=$("$here/startup.sh" "$build/bench/kevris_bare_form" "$runs")
echo "$bare"

ns_of() { awk -v name="$1" '$1 == name"_median" {print $2, $3}' "$out/calc.txt"; }
{
  echo "| measurement | median |"
  echo "|---|---|"
  for name in "BM_TextToNumber/fifteen_digits" BM_TextToWholeNumber "BM_NumberToText/fraction" \
      BM_CalculateCore BM_CalculateWindings BM_FullBothCase BM_EvaluateChainsExact \
      BM_EvaluateChainsNativeX87 BM_SheetWithResponse BM_SheetWithMaterialAndThd BM_SheetJson; do
    echo "| $name | $(ns_of "$name") |"
  done
  echo "| kevris-cli both --batch | $batch_rate cases/s |"
  for line in "$push_pull" "$single_ended"; do
    echo "| kevris-cli design on two cores, ${line%%:*} (budget 2000 ms) | ${line##*: } |"
  done
  echo "$page" | while IFS= read -r line; do
    echo "| the page's search against kevris-cli, ${line%%:*} | ${line#*: } |"
  done
  echo "| kevris-cli design, ${memory%%:*} | ${memory#*: } |"
  echo "$startup" | awk -F': ' '/mapped/ {print "| window mapped after launch (Xvfb) | " $2 " |"}
                                /peak/ {print "| window peak memory (VmHWM) | " $2 " |"}'
  echo "| start-up against the bare main window (budget 1.10 time, 1.15 memory) | $ratio |"
  echo "$bare" | awk -F': ' '/mapped/ {print "| bare form window mapped (reference) | " $2 " |"}
                             /peak/ {print "| bare form peak memory (reference) | " $2 " |"}'
} | tee "$out/results.md"
