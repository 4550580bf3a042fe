#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs each of them:
#     scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS per target (default 10, the smoke run of test.sh); every target
# when none is named; as many at once as JOBS. Runs of a minute or more
# keep what they find interesting in build/fuzz/corpus/TARGET for the next
# run; shorter ones start from the seeds alone. A finding stops that
# target with its input saved in build/fuzz/findings, and this script fails.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds="${1:-10}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(script_parser terminal_input command_line dos_names dos_paths desktop_file help_file stream_objects file_viewer folder_listing)

ensure_packages
build="$ROOT/build/fuzz"
configure_and_build "$build" -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF \
    -DCORVANE_BENCH=OFF -DCORVANE_WERROR=ON -- fuzz_all >"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }

findings="$build/findings"
mkdir -p "$findings"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# run_target TARGET: one fuzzer run, its output in build/fuzz/TARGET.log
# and its exit code in build/fuzz/TARGET.status.
run_target() {
    local target="$1" corpus dir
    local program="$build/fuzz/fuzz_$target"
    if [ "$seconds" -ge 60 ]; then
        corpus="$build/corpus/$target"
    else
        corpus="$scratch/$target"
    fi
    mkdir -p "$corpus"
    local inputs=("$corpus")
    for dir in "$ROOT/fuzz/corpus/$target" "$build/fuzz/seeds/$target" "$ROOT/tests/fuzz/$target"; do
        [ -d "$dir" ] && inputs+=("$dir")
    done
    local status=0
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$program" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "${inputs[@]}" >"$build/$target.log" 2>&1 || status=$?
    echo "$status" >"$build/$target.status"
}

# As many targets at once as there are compile jobs; each is one process.
failed=0
running=0
for target in "${targets[@]}"; do
    rm -f "$build/$target.status"
done
for target in "${targets[@]}"; do
    if [ ! -x "$build/fuzz/fuzz_$target" ]; then
        echo "fuzz: no target $target" >&2
        failed=1
        continue
    fi
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

for target in "${targets[@]}"; do
    log="$build/$target.log"
    [ -x "$build/fuzz/fuzz_$target" ] || continue
    if [ ! -f "$build/$target.status" ]; then
        echo "fuzz $target: the run did not finish (the log is $log)" >&2
        failed=1
    elif [ "$(cat "$build/$target.status")" = 0 ]; then
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
        rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
        echo "fuzz $target: ${runs:-0} runs in ${seconds} s (${rate:-0} a second), nothing found"
    else
        failed=1
        grep -E '^(fuzz:|==[0-9]+==ERROR|SUMMARY|    #[0-9]+ )' "$log" | head -30 >&2
        echo "fuzz $target: FOUND A FAULT; its input is $(sed -n 's/.*Test unit written to \(.*\)/\1/p' "$log" | head -1)" >&2
        echo "  (the whole log is $log; once mended, keep the input in tests/fuzz/$target/)" >&2
    fi
done
exit "$failed"
