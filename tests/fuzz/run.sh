#!/bin/sh
# Runs every fuzz target of a fuzz build for a number of seconds each, starting
# from seeds made of tests/fixtures, and tells how each run ended.
# Usage: tests/fuzz/run.sh BUILD_DIR SECONDS
set -u
build=${1:-build-fuzz}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
fixtures="$root/tests/fixtures"
corpora="$build/fuzz-corpus"
[ "$seconds" -gt 0 ] 2>/dev/null || exit 0

# Seeds: whole fixture files, and each of their lines on its own.
seed_files() {  # target, files...
  dir="$corpora/$1"; shift
  mkdir -p "$dir"
  for f in "$@"; do cp "$f" "$dir/file-$(basename "$f")"; done
}
seed_lines() {  # target, files...
  dir="$corpora/$1"; shift
  mkdir -p "$dir"
  n=0
  for f in "$@"; do
    tr -d '\r' < "$f" | while IFS= read -r line; do
      n=$((n + 1))
      printf '%s' "$line" > "$dir/line-$(basename "$f")-$n"
    done
  done
}
seed_lines LineParserFuzz "$fixtures"/*.txt
seed_files TextLoaderFuzz "$fixtures"/*.txt
seed_lines SwitchLinesFuzz "$fixtures"/*.txt
seed_files SettingsFileFuzz "$fixtures"/*.ini
seed_lines GeometryTextsFuzz "$fixtures"/*.txt
seed_files ClipboardPasteFuzz "$fixtures"/*.txt
# Workspaces: one as the program writes it, naming the files the target puts
# beside it, and one without its end marker.
mkdir -p "$corpora/WorkspaceFuzz"
printf 'Tarvelin Workspace\r\n[Version]: 9.5.1\r\n\r\n[Files List]:\r\n     a.txt\r\n     b.tpx\r\n     c.tpx\r\n     other.twk\r\n     gone.txt\r\n[End Files List]: \r\n' \
  > "$corpora/WorkspaceFuzz/written.twk"
printf 'Tarvelin Workspace\r\n[Files List]:\r\n\ta.txt\r\n     work.twk\r\n  b.tpx' \
  > "$corpora/WorkspaceFuzz/unended.twk"
mkdir -p "$corpora/GisTableImportFuzz"
# Plot files: the target makes them itself from the text fixtures.
if [ -x "$build/tests/fuzz/PlotFileFuzz" ]; then
  TARVELIN_FUZZ_SEEDS="$corpora/PlotFileFuzz" TARVELIN_FUZZ_FIXTURES="$fixtures" \
    "$build/tests/fuzz/PlotFileFuzz" > /dev/null 2>&1
fi

failed=0
for target in "$build"/tests/fuzz/*Fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  mkdir -p "$corpora/$name" "$build/fuzz-findings/$name"
  log="$build/fuzz-findings/$name.log"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$target" "$corpora/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/fuzz-findings/$name/" -print_final_stats=1 > "$log" 2>&1
  status=$?
  runs=$(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  if [ $status -eq 0 ]; then
    echo "$name: ${runs:-?} runs in ${seconds}s, nothing found"
  else
    failed=1
    echo "$name: FOUND a problem (exit $status); see $log and $build/fuzz-findings/$name/"
  fi
done
exit $failed
