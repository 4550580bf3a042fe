#!/usr/bin/env bash
# Builds codemo and runs it: ./run.sh [codemo options and files]
# The build has its own folder (build/run, without the tests) and stays
# quiet: its log is shown only when it fails.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
BUILD="$ROOT/build/run"
LOG="$ROOT/build/run.log"
ensure_packages "$LOG"
[ -x "$BUILD/demo/codemo" ] || echo "Building codemo in build/run (the first build takes a few minutes)" >&2
mkdir -p "$(dirname "$LOG")"
if ! configure_and_build "$BUILD" -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF -DCORVANE_WERROR=OFF -DCORVANE_SANITIZE=OFF \
        -- codemo >"$LOG" 2>&1; then
    cat "$LOG" >&2
    echo "The build failed (the log is $LOG)" >&2
    exit 1
fi
exec "$BUILD/demo/codemo" "$@"
