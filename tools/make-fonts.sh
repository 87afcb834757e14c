#!/usr/bin/env bash
# Rebuild Marendo's embedded fonts resources/font/fn.ttf (vtfont Regular) and
# resources/font/fb.ttf (vtfont Bold, with the icons U+E000-U+E004), plus
# resources/font/OFL.txt, from Debian's Noto fonts. See resources/font/README.md.
#
# Usage: tools/make-fonts.sh [--no-check]
#   Installs what it needs with apt-get when missing (python3-fontforge,
#   python3-fonttools, fonts-noto-core; libharfbuzz-bin for the check), builds
#   the fonts with tools/fonts/make_fonts.py, then runs tools/fonts/check_fonts.py.
set -euo pipefail

cd "$(dirname "$0")/.."
# The Debian python modules live with the system interpreter, whatever python3
# comes first in PATH.
PY=/usr/bin/python3
NOTO=/usr/share/fonts/truetype/noto
check=1
[[ "${1:-}" == "--no-check" ]] && check=0

need=()
[[ -x "$PY" ]] || need+=(python3)
"$PY" -c 'import fontforge' >/dev/null 2>&1 || need+=(python3-fontforge)
"$PY" -c 'import fontTools.merge, fontTools.subset, fontTools.ttLib.scaleUpem' >/dev/null 2>&1 || need+=(python3-fonttools)
for f in NotoSans-Regular NotoSans-Bold NotoSansArabic-Regular NotoSansArabic-Bold; do
    [[ -f "$NOTO/$f.ttf" ]] || { need+=(fonts-noto-core); break; }
done
[[ -f /usr/share/doc/fonts-noto-core/copyright ]] || need+=(fonts-noto-core)
if (( check )) && ! command -v hb-shape >/dev/null 2>&1; then need+=(libharfbuzz-bin); fi

if (( ${#need[@]} )); then
    sudo=()
    [[ "$(id -u)" == 0 ]] || sudo=(sudo)
    echo "make-fonts: installing ${need[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! "${sudo[@]}" apt-get install -y --no-install-recommends "${need[@]}"; then
        "${sudo[@]}" apt-get update
        "${sudo[@]}" apt-get install -y --no-install-recommends "${need[@]}"
    fi
fi

"$PY" tools/fonts/make_fonts.py resources/font
if (( check )); then
    "$PY" tools/fonts/check_fonts.py resources/font
fi
ls -l resources/font/fn.ttf resources/font/fb.ttf
