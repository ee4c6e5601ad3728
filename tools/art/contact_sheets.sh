#!/bin/sh
# Contact sheets of the bosses and the hazards, for a look: each file on a checker, and each
# chapter's sky with every pickup and hazard over it at its size in play (72 pixels a unit,
# the 1280 x 720 reference), with Ombrel beside them for scale.
#   tools/art/contact_sheets.sh [out-dir]      (default build/contact-sheets)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-"$root/build/contact-sheets"}
art="$root/content/art"
mkdir -p "$out"
tool="$out/check_art"
# shellcheck disable=SC2046  # pkg-config's flags are meant to split
g++ -std=c++20 -O1 "$root/tools/check_art.cpp" -o "$tool" $(pkg-config --cflags --libs SDL2_image SDL2_ttf)

cd "$art"
# the sheets are drawn whatever the checks find; what they find is printed
"$tool" --sheet "$out/bosses.png" boss_*.svg red_death_*.svg trap_*.svg | grep FAIL || true
"$tool" --sheet "$out/hazards.png" spikes_*.svg mine.svg toxic_bubble.svg toxic_smoke.svg speed_reducer_fog.svg \
    explosion_*.svg boss_trap.svg red_death_idle.svg letter_disc.svg laudano_bottle.svg ink_bottle.svg fish.svg | grep FAIL || true

for ch in paris london sea maelstrom castle; do
    cat > "$out/$ch.txt" <<LAYOUT
sky_$ch.svg 0 0 17.8 10
building_${ch}_low_300_a.svg -6.5 -3.275 3 3.45
building_${ch}_low_300_b.svg -3.5 -3.275 3 3.45
building_${ch}_mid_215_a.svg -0.925 -2.775 2.15 4.45
building_${ch}_mid_215_b.svg 1.225 -2.775 2.15 4.45
building_${ch}_low_445_b.svg 4.525 -3.275 4.45 3.45
spikes_300.svg -6.5 -1.625 2.1 0.45
speed_reducer_fog.svg -3.5 -1.25 1.5 1.5
ombrel_fly_0.svg -7.2 2.2 1.1 1.1
letter_disc.svg -5.6 2.2 0.9 0.9
laudano_bottle.svg -4.4 2.2 0.5 0.8
ink_bottle.svg -3.4 2.2 0.64 0.7
fish.svg -2.3 2.2 0.9 0.5
mine.svg -1.0 2.2 0.9 0.9
toxic_bubble.svg 0.2 2.2 0.8 0.8
toxic_smoke.svg 1.2 2.6 1.0 1.5
boss_trap.svg 2.4 2.2 0.9 0.9
red_death_idle.svg 5.5 2.0 2.4 3.0
LAYOUT
    "$tool" --scene "$out/$ch.txt" "$out/hazards_$ch.png" >/dev/null
done
echo "contact sheets in $out"
