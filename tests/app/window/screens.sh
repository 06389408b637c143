#!/usr/bin/env bash
# Writes PNG screenshots of the race's screens, for a reviewer to look through:
#
#   tests/app/window/screens.sh [OUT_DIR] [RACER]
#
# OUT_DIR defaults to build/screens; RACER to the release build's game (built if missing).
# Each screen is its own autoplayed run in its own virtual display (xvfb-run -a) with its own
# save file, all at once. An autoplayed screenshot run steps the game by frames of 1/60 s, so
# each shot shows the same moment of the same race as a headless run, however busy the
# machine; the whole set takes about as long as the longest run takes to draw (~1.5 min). The
# hub: fresh after level index 2, and after level 3 on a save whose hub visit after level 2
# already bought the first building.
set -euo pipefail
cd "$(dirname "$0")/../../.."
out=${1:-build/screens}
racer=${2:-build/release/src/app/racer}
if [ ! -x "$racer" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target racer -j "${BENCH_JOBS:-8}" >/dev/null
fi
command -v xvfb-run >/dev/null || { echo "screens.sh: xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }
mkdir -p "$out"
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT

# name, level index, game seconds (the game scene comes up 12.97 s in, after the splash; +S
# for S seconds after the player's finish of the first race, whatever its length: those runs
# end at the shot), "online" for the shots that need the ad sandbox (else "offline"), a level
# autoplayed headless on the same save first ("-" for none), then options of the shot's own.
# The ad sandbox fills at once; --after-ad waits for the first frame after that time with a
# full-screen ad or the consent form up (they hold the game's clock); --after-hint for the
# stall hint's first pulse (a casual player's late press), --paused pauses the game then.
shots=(
    "00-consent-panel 0 0.3"
    "00-consent-ticked 0 0.6"
    "00-consent-form 0 0.3 online - --after-ad --ads-file tests/app/window/consent-required.toml"
    "00-splash 0 6"
    "00-app-open-ad 0 1 online - --after-ad"
    "01-tap-to-play 0 13.1"
    "02-cards-shuffling 0 14.6"
    "03-form-buttons 2 16.3"
    "04-runner 0 21"
    "05-car 0 24"
    "06-helicopter 2 20.5"
    "07-boat 1 27.8"
    "08-glider-snow 3 41.5"
    "09-finish 0 +0.8"
    "10-standings 0 +4.8"
    "11-unlock-counter 0 +7.3"
    "12-cash-hub 2 +9.1"
    "13-progress-and-place 1 25"
    "14-leaderboard-sliding 0 +4.0"
    "15-multiplier-needle 12 +5.8 online"
    "16-multiplier-count-up 12 +6.8 online"
    "17-upgrade-panel 2 +16"
    "18-save-not-written 0 17.5"
    "19-hub-after-purchase 3 +9.6 offline 2"
    "20-banner-race 0 22 online"
    "21-medium-rectangle-rank 0 +4.3 online"
    "22-interstitial-bar 0 +11.0 online - --ads-fill 0"
    "23-interstitial-ad 0 +6.0 online - --after-ad"
    "24-rewarded-bar 12 +10.9 online - --ads-fill 0"
    "25-rewarded-ad 12 +0.9 online - --after-ad"
    "26-go-and-hud 0 16.3"
    "27-stall-hint 0 14 offline - --skill casual --seed 7 --after-hint"
    "28-finish-banner 0 +0.2"
    "29-pause-overlay 1 24 offline - --paused"
    # Each terrain kind with the forms that cross it (as the autopilot does on that level),
    # taken once the racer is well onto the level's first segment of the kind.
    "40-road-car 2 14 offline - --after-terrain road"
    "40-road-bike 3 14 offline - --after-terrain road"
    "40-road-drill 1 14 offline - --after-terrain road"
    "40-road-quadbike 5 14 offline - --after-terrain road"
    "41-water-boat 1 14 offline - --after-terrain water"
    "42-stairs-runner 0 14 offline - --after-terrain stairs"
    "43-climb-runner 0 14 offline - --after-terrain climb"
    "44-snow-snowmobile 3 14 offline - --after-terrain snow"
    "45-heli-wall-helicopter 2 14 offline - --after-terrain heli_wall"
    "46-glide-gap-glider 3 14 offline - --after-terrain glide_gap"
    "47-drill-drill 1 14 offline - --after-terrain drill"
    "47-drill-car 6 14 offline - --after-terrain drill"
    "47-drill-bike 14 14 offline - --after-terrain drill"
    "48-bridge-bike 8 14 offline - --after-terrain bridge"
    "49-drop-runner 0 14 offline - --after-terrain drop"
)
# 18-save-not-written plays with a save that cannot be written: a file stands where its folder goes.
echo "in the way" >"$saves/blocked"
pids=()
# Each shot gets a display number of its own: xvfb-run -a started many at once can pick the
# same free number twice, and then one of them is refused by the other's X server.
display=$((300 + $$ % 300))
for shot in "${shots[@]}"; do
    display=$((display + 1))
    read -r name level at net before extra <<<"$shot"
    save="$saves/$name.db"
    [ "$name" = 18-save-not-written ] && save="$saves/blocked/save.db"
    if [ -n "${before:-}" ] && [ "$before" != - ]; then
        "$racer" --headless --autoplay --offline --level "$before" --save "$save" >/dev/null 2>&1
    fi
    # Offline unless the shot needs the ad sandbox; the connectivity probe then asks a local
    # port where nothing answers.
    device=(--offline)
    [ "${net:-}" = online ] && device=(--probe-url http://127.0.0.1:1/)
    when=(--after "$at" --quit-after "$at")
    [ "${at#+}" != "$at" ] && when=(--after-finish "${at#+}")
    # shellcheck disable=SC2086 # $extra holds the shot's own options
    SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-2} xvfb-run -n "$display" -s "-screen 0 1280x1024x24" \
        "$racer" --save "$save" "${device[@]}" --level "$level" --autoplay ${extra:-} \
        --screenshot "$out/$name.png" "${when[@]}" >"$saves/$name.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    read -r name _ <<<"${shots[$i]}"
    if wait "${pids[$i]}" && [ -s "$out/$name.png" ]; then
        echo "$out/$name.png"
    else
        echo "screens.sh: no screenshot $name (does racer's main() open the window?):" >&2
        cat "$saves/$name.log" >&2
        status=1
    fi
done
exit $status
