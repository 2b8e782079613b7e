#!/bin/bash
# The game beside four open driving games from Debian, in one interleaved run
# under Xvfb and Mesa's llvmpipe at 1280x720: start-up to the settled menu,
# peak memory at the menu and while driving, and CPU per driving frame over
# all threads, each the median of ROUNDS rounds, with the ratios ours / theirs.
#
#   bench/peers/compare.sh --display :N [--rounds N] [--nitro PATH]
#
# For the bench only: it installs the peers (extremetuxracer,
# stormbaancoureur, trigger-rally, supertuxkart) and xdotool with apt-get
# when they are missing; they are never part of scripts/deps or CI. It needs
# the release build (build/release/nitro-ramps) and a free display number:
# it starts its own Xvfb of exactly 1280x720 there, so the peers that open at
# the desktop's size open at that size too.
#
# What is measured, the same way for every game:
# - start-up: from the exec to the settled menu: its window is shown and the
#   process's resident memory has then stayed within 1 MiB for 2 s (the
#   loading is over; a loader's pause is shorter); the time is where that
#   quiet stretch began.
# - menu peak: the peak resident memory (VmHWM) 5 s after the menu settled.
# - drive: a fresh process is driven into a race (below), left 5 s to get
#   going, then measured for 15 s: the CPU of every thread from /proc, the
#   frames from Mesa's own counter (GALLIUM_HUD=fps, kept invisible, dumped
#   every half second), and the peak resident memory of the whole process.
#
# There is no sound card: every game mixes into a null device (SDL's dummy
# driver, OpenAL Soft's null one; Trigger Rally will not start without one).
#
# How each is put into a driving state, headless and scripted (a fresh HOME
# each run, with the settings written there; keys by xdotool through XTEST,
# to the window under the pointer):
# - Nitro Ramps: --autopilot --level hard:10 (the autopilot drives the
#   longest course from its count-in; the game's own 60 fps cap).
# - Extreme Tux Racer: Return through the player screen, "Enter an event",
#   the cup's "Continue" and "Race!"; Tux then slides down Bunny Hill,
#   Up held to paddle (its default settings: the desktop's size, 60 fps cap).
# - Stormbaan Coureur (-fullscreen): Return on "Practice"; "a", the
#   accelerator, held.
# - Trigger Rally: 1280x720 windowed and anisotropy off in its config; its
#   menus take the mouse: "practice", "Trigger Cup", "Warm Up", "race",
#   Return for the first car, then Up (accelerate) held.
# - SuperTuxKart: its profile mode (--profile-time=40, the AI drives the
#   player's kart, -N skips the menus) on "lighthouse" with 4 karts; it is
#   left to end by itself, as only then does Mesa's counter reach its file.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
display=""
rounds=3
nitro="$root/build/release/nitro-ramps"
while [ $# -gt 0 ]; do
  case "$1" in
    --display) display="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --nitro) nitro="$2"; shift 2 ;;
    *) echo "usage: bench/peers/compare.sh --display :N [--rounds N] [--nitro PATH]" >&2; exit 2 ;;
  esac
done
if [ -z "$display" ]; then
  echo "compare.sh: name a free display number for its Xvfb with --display :N" >&2
  exit 2
fi
if [ ! -x "$nitro" ]; then
  echo "compare.sh: $nitro is missing; build it with cmake --preset release && cmake --build --preset release" >&2
  exit 2
fi

need=()
for pkg in extremetuxracer stormbaancoureur trigger-rally supertuxkart xdotool xvfb x11-utils; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "compare.sh: installing ${need[*]} (for this bench only)"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${need[@]}" >/dev/null
fi

if xdpyinfo -display "$display" >/dev/null 2>&1; then
  echo "compare.sh: display $display is taken; name a free one with --display" >&2
  exit 2
fi
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

DISPLAY="$display" python3 "$here/compare.py" --rounds "$rounds" --nitro "$nitro"
