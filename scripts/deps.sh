# Sourced by the project's scripts: makes sure the Debian packages they need
# are there. As root it installs what is missing; as anyone else it prints the
# exact command and stops. Every package a script installs is named here, by
# what it is for; scripts/programs.txt says which package gives each program
# the scripts run, and scripts/check_programs.py checks the two agree.

# The game, the level tool and their tests.
SLIDECOOP_PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libasound2-dev"
# The test script's own checks: formatting, translations, the art.
SLIDECOOP_CHECK_PACKAGES="python3 git clang-format"
# The fuzz targets (clang with libFuzzer and the sanitizers' runtime).
SLIDECOOP_FUZZ_PACKAGES="clang-14 libclang-rt-14-dev python3"
# The browser build: emscripten, the Debian sources of SDL2 (apt-get source
# unpacks them with dpkg-source), the fonts cut down, sounds re-encoded, files
# compressed, the page's icons drawn from SVG, its scripts shortened (terser),
# and node for the local server.
SLIDECOOP_WEB_PACKAGES="emscripten binaryen cmake ninja-build nlohmann-json3-dev dpkg-dev xz-utils python3 python3-fonttools vorbis-tools brotli librsvg2-bin terser nodejs"
# The browser test: Debian's Chromium, driven by playwright-core from npm.
SLIDECOOP_BROWSER_TEST_PACKAGES="chromium npm"
# bench/run: the X server, the keys sent to the windows, the peer it is
# measured beside, what the window probe is built with.
SLIDECOOP_BENCH_PACKAGES="python3 time xvfb xdotool sgt-puzzles libx11-dev libxdamage-dev emscripten nodejs nlohmann-json3-dev"
# The designers' tools that make the sounds and copy the font.
SLIDECOOP_ART_PACKAGES="sox libsox-fmt-all fonts-dejavu-core"

# The package manager's locks: while another apt or dpkg run holds one, an
# install waits for it instead of failing at once.
SLIDECOOP_APT_LOCKS="/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock"
SLIDECOOP_APT_WAIT=${SLIDECOOP_APT_WAIT:-1800}

# The process that holds one of the package manager's locks, if any.
slidecoop_apt_lock_holder() {
    command -v lslocks >/dev/null 2>&1 || return 0
    local lock
    for lock in $SLIDECOOP_APT_LOCKS; do
        lslocks -n -o PID,PATH 2>/dev/null | awk -v path="$lock" '$2 == path { print $1; exit }'
    done | head -n 1
}

slidecoop_wait_for_apt() {
    local holder waited=0
    holder=$(slidecoop_apt_lock_holder)
    [ -z "$holder" ] && return 0
    echo "Waiting for another package manager run to finish (process $holder: $(tr "\0\n" "  " <"/proc/$holder/cmdline" 2>/dev/null | cut -c1-60))"
    while [ -n "$holder" ]; do
        if [ "$waited" -ge "$SLIDECOOP_APT_WAIT" ]; then
            echo "The package manager is still busy after $waited s (process $holder); try again later." >&2
            exit 1
        fi
        sleep 2
        waited=$((waited + 2))
        holder=$(slidecoop_apt_lock_holder)
    done
}

slidecoop_missing_packages() {
    local missing=""
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    echo "${missing# }"
}

slidecoop_ensure_packages() {
    local missing
    missing=$(slidecoop_missing_packages "$@")
    [ -z "$missing" ] && return 0
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "This script expects Debian 12 (dpkg/apt). Install: $*" >&2
        exit 1
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
        exit 1
    fi
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    slidecoop_wait_for_apt
    # The timeout covers a run that takes the lock between the wait and the install.
    apt-get -o DPkg::Lock::Timeout="$SLIDECOOP_APT_WAIT" update -qq
    slidecoop_wait_for_apt
    # shellcheck disable=SC2086
    apt-get -o DPkg::Lock::Timeout="$SLIDECOOP_APT_WAIT" install -y -qq $missing
}

# Configures a build tree: slidecoop_configure DIR [cmake arguments...]. A tree
# made with another generator is made afresh.
slidecoop_configure() {
    local dir=$1
    shift
    local gen=()
    command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -q "CMAKE_GENERATOR:INTERNAL=${gen[1]:-Unix Makefiles}" "$dir/CMakeCache.txt"; then
        rm -rf "$dir"
    fi
    cmake -S "$SLIDECOOP_ROOT" -B "$dir" "${gen[@]}" "$@" >/dev/null
}

# Configures and builds everything in a tree: slidecoop_build DIR [cmake arguments...].
slidecoop_build() {
    slidecoop_configure "$@"
    cmake --build "$1" -j "${SLIDECOOP_JOBS:-$(nproc)}"
}

# Configures a tree and builds only the given targets:
# slidecoop_build_targets DIR "TARGET..." [cmake arguments...].
slidecoop_build_targets() {
    local dir=$1 targets=$2
    shift 2
    slidecoop_configure "$dir" "$@"
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "${SLIDECOOP_JOBS:-$(nproc)}" --target $targets
}
