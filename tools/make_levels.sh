#!/bin/sh
# Makes the shipped level set again: runs `levelkit generate` with the settings
# of every record listed in tools/levels.plan (record path under data/, a bar,
# then the generator's options), then checks the whole set with
# `levelkit verify --shipped`. The records do not depend on each other, so
# several can be made at once; the result is the same either way.
#
#   tools/make_levels.sh [DATA_DIR]          (default: data/ beside this script)
#   LEVELKIT=path/to/levelkit tools/make_levels.sh
#   JOBS=6 tools/make_levels.sh              (records made side by side)
#   ONLY="Level 37" tools/make_levels.sh     (one record, by name)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
data=${1:-$root/data}
levelkit=${LEVELKIT:-$root/build/levelkit}
jobs=${JOBS:-1}
only=${ONLY:-}
if [ ! -x "$levelkit" ]; then
    echo "make_levels: no levelkit at $levelkit (build it, or set LEVELKIT)" >&2
    exit 2
fi
export LEVELKIT_BIN="$levelkit" LEVELS_DATA="$data"
grep -v '^#' "$here/levels.plan" | while IFS= read -r line; do
    [ -n "$line" ] || continue
    record=${line%%|*}
    if [ -n "$only" ] && [ "${record##*/}" != "$only" ]; then continue; fi
    printf '%s\0' "$line"
done | xargs -0 -n 1 -P "$jobs" sh -c '
    record=${1%%|*}
    options=${1#*|}
    set -f  # the options hold commas and no patterns
    # shellcheck disable=SC2086  # the options are meant to split into words
    exec "$LEVELKIT_BIN" generate $options --out "$LEVELS_DATA/$record.json"' make_levels
if [ -z "$only" ]; then
    "$levelkit" verify --shipped "$data"
fi
