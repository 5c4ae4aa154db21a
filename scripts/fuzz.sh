#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   fuzz.sh [SECONDS_PER_TARGET] [BUILD_DIR]
# New inputs go to a scratch corpus; the seeds in fuzz/corpus are only read. A crash leaves its
# input in BUILD_DIR/artifacts and makes the script fail.
set -euo pipefail
seconds=${1:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$source_dir/build/fuzz}

# Exit 77 (skipped) where clang or its fuzzer runtime is missing.
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found; install clang and libclang-rt-dev" >&2
  exit 77
fi
probe=$(mktemp -d)
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  rm -rf "$probe"
  echo "fuzz: clang++ has no libFuzzer runtime; install libclang-rt-dev" >&2
  exit 77
fi
rm -rf "$probe"
# The `fuzz` preset: clang with libFuzzer, AddressSanitizer and UBSan, in a tree of its own.
(cd "$source_dir" && cmake --preset fuzz -B "$build") >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" >"$build.build.log" 2>&1 || { cat "$build.build.log" >&2; exit 1; }

mkdir -p "$build/artifacts"
status=0
for target in text_to_number text_to_whole_number number_to_text calculations design_file sheet \
    design_sheet; do
  scratch=$(mktemp -d)
  echo "fuzz_$target: ${seconds}s"
  dictionary=()
  [[ -f $source_dir/fuzz/$target.dict ]] && dictionary=(-dict="$source_dir/fuzz/$target.dict")
  # A whole design file may be long enough to nest deep or hold many keys.
  max_len=4096
  [[ $target == design_sheet ]] && max_len=262144
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
      "${dictionary[@]}" \
      -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
      "$scratch" "$source_dir/fuzz/corpus/$target" >"$build/$target.log" 2>&1; then
    echo "fuzz_$target FAILED:" >&2
    tail -n 40 "$build/$target.log" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$target.log" | sed 's/^/  /'
  fi
  rm -rf "$scratch"
done
exit $status
