#!/usr/bin/env bash
# Writes PNG screenshots of the race's screens, for a reviewer to look through:
#
#   tests/app/window/screens.sh [OUT_DIR] [RACER]
#
# OUT_DIR defaults to build/screens; RACER to the release build's game (built if missing).
# Each screen is its own autoplayed run in its own virtual display (xvfb-run -a) with its own
# save file, all at once, so the whole set takes about as long as the longest run (~60 s).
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

# name, level index, game seconds, then extra options. A fresh save starts in the splash: the
# autopilot answers the consent screen and the game scene comes 13 s in, so "+T" is T seconds
# after that. Shots of ads run online (the ad sandbox fills at once); --after-ad waits for the
# first frame with a full-screen ad or the consent form up (they hold the game's clock).
shots=(
    "00-consent-panel 0 0.3"
    "00-consent-ticked 0 0.6"
    "00-consent-form 0 0.3 --online --after-ad --ads-file tests/app/window/consent-required.toml"
    "00-splash 0 6"
    "00-app-open-ad 0 1 --online --after-ad"
    "01-tap-to-play 0 +0.2"
    "02-cards-shuffling 0 +1.6"
    "03-form-buttons 2 +3.3"
    "04-runner 0 +4.5"
    "05-car 0 +9"
    "06-helicopter 2 +6"
    "07-boat 1 +14"
    "08-glider-snow 3 +12"
    "09-finish 0 +24.5"
    "10-standings 0 +28"
    "11-unlock-counter 0 +31.5"
    "12-cash-hub 2 +32.2"
    "13-banner-race 0 +9 --online"
    "14-medium-rectangle-rank 0 +28 --online"
    "15-interstitial-bar 0 +35 --online --ads-fill 0"
    "16-interstitial-ad 0 +30 --online --after-ad"
    "17-rewarded-bar 12 +31 --online --ads-fill 0"
    "18-rewarded-ad 12 +27 --online --after-ad"
)
splash=13
pids=()
for shot in "${shots[@]}"; do
    read -r name level at extra <<<"$shot"
    [[ $at == +* ]] && at=$(awk "BEGIN { print $splash + ${at#+} }")
    network=--offline
    if [[ " $extra " == *" --online "* ]]; then
        network=
        extra=${extra/--online/}
    fi
    # shellcheck disable=SC2086 # $extra holds several options
    SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-2} xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$racer" --save "$saves/$name.db" $network --level "$level" --autoplay $extra \
        --screenshot "$out/$name.png" --after "$at" --quit-after "$at" >"$saves/$name.log" 2>&1 &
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
