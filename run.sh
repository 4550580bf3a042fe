#!/usr/bin/env bash
# Builds codemo and runs it: ./run.sh [codemo options and files]
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
ensure_packages
configure_and_build "$ROOT/build/release" -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF -- codemo
exec "$ROOT/build/release/demo/codemo" "$@"
