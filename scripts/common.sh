# Shared by run.sh and test.sh: install what is missing, configure, build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
PACKAGES=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libsdl2-dev console-data libncurses-dev clang libclang-rt-14-dev)

# ensure_packages [LOG]: with LOG, apt-get's output goes there, not to the screen.
ensure_packages() {
    local log="${1:-}"
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing Debian packages: ${missing[*]}" >&2
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    if [ -n "$log" ]; then
        mkdir -p "$(dirname "$log")"
        if ! { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
               "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"; } >"$log" 2>&1; then
            cat "$log" >&2
            echo "Installing the packages failed (the log is $log)" >&2
            return 1
        fi
        return 0
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# configure_and_build DIR [cmake options...] -- [targets...]
# The options are given on every run, so a folder configured otherwise
# before (by hand, or by an older script) gets them back.
configure_and_build() {
    local dir="$1"; shift
    local opts=() targets=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do opts+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    targets=("$@")
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${opts[@]}" >/dev/null || return 1
    if [ ${#targets[@]} -gt 0 ]; then
        cmake --build "$dir" -j "$JOBS" --target "${targets[@]}" || return 1
    else
        cmake --build "$dir" -j "$JOBS" || return 1
    fi
}

# run_tests DIR [environment...]: every test of the build; a build that
# has none fails, as it would if its tests had been left out.
run_tests() {
    local dir="$1"; shift
    (cd "$dir" && env "$@" ctest --output-on-failure --no-tests=error -j "$JOBS")
}
