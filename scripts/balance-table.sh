#!/usr/bin/env bash
# Prints the balance table of the README: per level the forms it offers, its terrain kinds (in
# course order, roads left out), the perfect player's time, the casual player's place in each
# of five seeded whole games, and the best rival's progress when the perfect player's
# standings stopped the racers. Every figure comes from `racer --report` of whole-game
# headless runs (one perfect, five casual with seeds 1 to 5), so the table can be refreshed
# after any change to the courses, the rules or the autopilot.
#
#   scripts/balance-table.sh [RACER [LEVELS_FILE]]
#
# RACER defaults to build/release/src/app/racer, LEVELS_FILE to data/levels.toml.
set -euo pipefail
cd "$(dirname "$0")/.."
racer=${1:-build/release/src/app/racer}
levels=${2:-data/levels.toml}
[ -x "$racer" ] || { echo "balance-table: no racer at $racer (build the release preset)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {
  local name=$1
  shift
  "$racer" --headless --autoplay --levels 0-19 --levels-file "$levels" --save "$tmp/$name.db" \
    --report "$tmp/$name.json" "$@" >/dev/null 2>"$tmp/$name.err" ||
    { echo "balance-table: the $name run failed:" >&2; cat "$tmp/$name.err" >&2; exit 1; }
}

run perfect --skill perfect &
for seed in 1 2 3 4 5; do run "casual$seed" --skill casual --seed "$seed" & done
for job in $(jobs -p); do wait "$job" || exit 1; done

python3 - "$tmp" "$levels" <<'EOF'
import json, sys, tomllib
tmp, levels_file = sys.argv[1], sys.argv[2]
with open(levels_file, 'rb') as f:
    courses = {c['index']: c['segments'] for c in tomllib.load(f)['level']}
perfect = json.load(open(f'{tmp}/perfect.json'))['levels']
casual = [json.load(open(f'{tmp}/casual{s}.json'))['levels'] for s in range(1, 6)]
print('| level | forms | terrains | perfect time | casual place, seeds 1-5 | best rival |')
print('|---|---|---|---|---|---|')
wins = races = 0
for i, p in enumerate(perfect):
    kinds = []
    for s in courses[p['level']]:
        if s['terrain'] not in ('road', 'finish') and s['terrain'] not in kinds:
            kinds.append(s['terrain'])
    places = [c[i]['player_rank'] for c in casual]
    wins += places.count(1)
    races += len(places)
    best = max(r['progress'] for r in p['rivals'])
    time = f"{p['player_time']:.1f} s" + ('' if p['player_rank'] == 1 else f" (place {p['player_rank']})")
    print(f"| {p['level']} | {', '.join(p['forms'])} | {', '.join(kinds)} | {time} | "
          f"{' '.join(map(str, places))} | {best * 100:.0f} % |")
print()
print(f'Casual wins: {wins} of {races} races ({100 * wins / races:.0f} %).')
EOF
