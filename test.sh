#!/usr/bin/env bash
# Builds and runs every test, in the normal and in the sanitizer build.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
ensure_packages

configure_and_build "$ROOT/build/release" -DCORVANE_WERROR=ON
(cd "$ROOT/build/release" && ctest --output-on-failure -j "$JOBS")

configure_and_build "$ROOT/build/sanitize" -DCORVANE_WERROR=ON -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF
(cd "$ROOT/build/sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$JOBS")
