# Shared by run.sh and test.sh: install what is missing, configure, build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
PACKAGES=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libsdl2-dev console-data libncurses-dev clang libclang-rt-14-dev man-db groff-base)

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

# check_package BUILD: installs BUILD into a fresh prefix, builds the
# example program against it in a project of its own (find_package(Corvane)
# alone, so nothing of the tree can help it), runs the example's tests, and
# renders the installed manual page, which must give no warnings.
check_package() {
    local build="$1"
    local prefix="$ROOT/build/package/prefix"
    local example="$ROOT/build/package/example"
    local log="$ROOT/build/package/example.log"
    rm -rf "$ROOT/build/package"
    mkdir -p "$ROOT/build/package"
    echo "Package: installing $build into build/package/prefix" >&2
    cmake --install "$build" --prefix "$prefix" >"$ROOT/build/package/install.log" || return 1
    if grep -rlF -e "$ROOT" "$prefix/lib/cmake" "$prefix/include" >&2; then
        echo "Package: the installed files above name the source or build tree" >&2
        return 1
    fi
    echo "Package: building examples/notes against it, and running its tests" >&2
    if ! { cmake -S "$ROOT/examples/notes" -B "$example" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
               -DCMAKE_PREFIX_PATH="$prefix" -DNOTES_WERROR=ON &&
           cmake --build "$example" -j "$JOBS" &&
           (cd "$example" && ctest --output-on-failure --no-tests=error -j "$JOBS"); } >"$log" 2>&1; then
        cat "$log" >&2
        echo "Package: the example failed (the log is $log)" >&2
        return 1
    fi
    grep -E '^[0-9]+% tests passed' "$log" | sed 's/^/Package: example: /' >&2
    echo "Package: man -l on the installed codemo.1" >&2
    local warnings
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l -E UTF-8 "$prefix/share/man/man1/codemo.1" 2>&1 >/dev/null)" || {
        echo "Package: man could not render codemo.1: $warnings" >&2
        return 1
    }
    if [ -n "$warnings" ]; then
        echo "Package: codemo.1 renders with warnings:" >&2
        echo "$warnings" >&2
        return 1
    fi
}
