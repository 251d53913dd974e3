# Sourced by the project's scripts: makes sure the Debian packages the build
# needs are there. As root it installs what is missing; as anyone else it
# prints the exact command and stops.
SLIDECOOP_PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libasound2-dev"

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
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq $missing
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
