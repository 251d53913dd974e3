#!/usr/bin/env bash
# Copies the interface font (DejaVu Sans regular and bold) and its licence from
# Debian's fonts-dejavu-core package into data/_Fonts/.
#   apt-get install -y fonts-dejavu-core
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SLIDECOOP_ROOT=$ROOT
# shellcheck source=../scripts/deps.sh
source "$ROOT/scripts/deps.sh"
slidecoop_ensure_packages $SLIDECOOP_ART_PACKAGES
SRC=/usr/share/fonts/truetype/dejavu
LICENCE=/usr/share/doc/fonts-dejavu-core/copyright
DEST=$ROOT/data/_Fonts

for f in "$SRC/DejaVuSans.ttf" "$SRC/DejaVuSans-Bold.ttf" "$LICENCE"; do
  if [[ ! -f $f ]]; then
    echo "fetch_font: $f is missing (fonts-dejavu-core is installed but incomplete)" >&2
    exit 1
  fi
done

mkdir -p "$DEST"
install -m 644 "$SRC/DejaVuSans.ttf" "$SRC/DejaVuSans-Bold.ttf" "$DEST/"
install -m 644 "$LICENCE" "$DEST/LICENSE-DejaVu.txt"
ls -l "$DEST"
