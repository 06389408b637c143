#!/usr/bin/env bash
# Installs the Debian packages of the named lists when any is missing:
#
#   scripts/setup.sh game        what ./play needs (scripts/packages-game.txt)
#   scripts/setup.sh game dev    and what ./check needs on top (scripts/packages-dev.txt)
#
# As root it runs apt-get itself; otherwise it prints the command to run as root and exits 2.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || { echo "usage: scripts/setup.sh game [dev]" >&2; exit 2; }
wanted=()
for list in "$@"; do
  file="$here/packages-$list.txt"
  [ -f "$file" ] || { echo "setup: no package list $file" >&2; exit 2; }
  mapfile -t -O "${#wanted[@]}" wanted < <(grep -vE '^\s*(#|$)' "$file")
done
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
install="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: missing Debian packages: ${missing[*]}" >&2
  echo "Install them as root, then run this again:" >&2
  if command -v sudo >/dev/null; then
    echo "  sudo sh -c '$install'" >&2
  else
    # Minimal Debian has no sudo: su asks for the root password.
    echo "  su -c '$install'" >&2
  fi
  exit 2
fi
