#!/usr/bin/env bash
# Builds and runs every test, in the normal and in the sanitizer build,
# each in its own folder with the options it needs; the normal build is
# also installed and the example program built and tested against it.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
ensure_packages

configure_and_build "$ROOT/build/release" -DCORVANE_TESTS=ON -DCORVANE_BENCH=ON -DCORVANE_WERROR=ON -DCORVANE_SANITIZE=OFF
run_tests "$ROOT/build/release"
check_package "$ROOT/build/release"

configure_and_build "$ROOT/build/sanitize" -DCORVANE_TESTS=ON -DCORVANE_BENCH=OFF -DCORVANE_WERROR=ON -DCORVANE_SANITIZE=ON
run_tests "$ROOT/build/sanitize" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

# The fuzz targets, built with clang, each run briefly from its seeds.
"$ROOT/scripts/fuzz.sh" 10
