# SPDX-License-Identifier: MIT
# Helpers of the tests that play the real game under a virtual X display:
# the display, the game's window, keys held as a player holds them, and
# screenshots compared with the game's own headless rendering. Sourced after
# tests/demos/lib.sh, never run.

for tool in Xvfb xdotool import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is not installed (scripts/setup --test installs it)"
    exit 1
  fi
done

xvfb_pid=
game_pid=
window=
# stop_all: ends the game (if still running) and the display this test started.
stop_all() {
  [[ -n "$game_pid" ]] && kill -9 "$game_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  game_pid= xvfb_pid=
}

# start_display WORK [SIZE]: a virtual screen on a free display number, 800 x 600
# unless SIZE says otherwise ("1920x1200"), so that the game's window covers it exactly.
start_display() {
  if ! start_xvfb "$1" "${2:-800x600}"; then
    echo "FAIL: Xvfb did not start"
    return 1
  fi
  export SDL_AUDIODRIVER=dummy
  unset SDL_VIDEODRIVER
}

# start_game LOG [OPTIONS...]: the game from the current folder; waits for its
# window and gives it the keyboard.
start_game() {
  local log=$1 i
  shift
  ./tarvanel "$@" >"$log" 2>&1 &
  game_pid=$!
  window=
  for ((i = 0; i < 100; i++)); do
    window=$(xdotool search --onlyvisible --name '^Tarvanel$' 2>/dev/null | head -n1)
    [[ -n "$window" ]] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z "$window" ]]; then
    echo "FAIL: no window titled Tarvanel appeared"
    cat "$log"
    return 1
  fi
  xdotool windowfocus "$window" 2>/dev/null
  return 0
}

# press KEY...: each key held about 120 ms, then released, as a player does.
# Down, the wait and up are one xdotool command, so that a slow start of a
# second xdotool on a loaded machine cannot stretch the press into one that the
# key gate repeats. (The game also sees a tap shorter than a frame.)
press() {
  local key
  for key in "$@"; do
    xdotool keydown "$key" sleep 0.12 keyup "$key"
    sleep 0.12
  done
}

# hold KEY SECONDS: a key held down for a while (a drop with Down).
hold() {
  xdotool keydown "$1" sleep "$2" keyup "$1"
  sleep 0.12
}

# hold_until_locked STATE KEY: KEY held until the capsule in play has locked, as
# the state the game writes after every frame (--live-state STATE) says: none
# is in play, or a new one has come in above where it was; at most ten seconds.
hold_until_locked() {
  local state=$1 key=$2 row active top=-99 end=$(($(date +%s) + 10))
  local held=$state.held
  xdotool keydown "$key"
  while (($(date +%s) < end)); do
    cp "$state" "$held" 2>/dev/null
    # The capsule's row comes before capsuleActive: a copy cut short that has
    # the one has the other.
    row=$(json_value "$held" row)
    active=$(json_value "$held" capsuleActive)
    if [[ -n "$row" && -n "$active" ]]; then
      ((active == 0 || row < top)) && break
      ((row > top)) && top=$row
    fi
    sleep 0.02
  done
  xdotool keyup "$key"
  sleep 0.12
}

# shot FILE: the whole virtual screen, which the window covers.
shot() { import -window root "$1"; }

# Regions are "X Y W H" in the 800 x 600 frame.
# regions_match LIVE REFERENCE TOLERANCE REGION...: the mean colour of every
# region is within TOLERANCE per channel of the reference's; prints the first
# region that differs.
regions_match() {
  local live=$1 reference=$2 tolerance=$3 i
  shift 3
  local regions=("$@") a b
  mapfile -t a < <(mean_colours "$live" "${regions[@]}")
  mapfile -t b < <(mean_colours "$reference" "${regions[@]}")
  if ((${#a[@]} != ${#regions[@]} || ${#b[@]} != ${#regions[@]})); then
    echo "  cannot read the colours of $live or $reference" >&2
    return 1
  fi
  for ((i = 0; i < ${#regions[@]}; i++)); do
    if ! colour_near "${a[i]}" "${b[i]}" "$tolerance"; then
      echo "  region ${regions[i]}: ${a[i]}, expected ${b[i]}" >&2
      return 1
    fi
  done
}

# wait_for_screen FILE REFERENCE SECONDS REGION...: takes screenshots into FILE
# until the regions match the reference, or the time is up.
wait_for_screen() {
  local file=$1 reference=$2 seconds=$3 end
  shift 3
  end=$(($(date +%s) + seconds))
  while (($(date +%s) < end)); do
    shot "$file"
    regions_match "$file" "$reference" 12 "$@" 2>/dev/null && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.2
  done
  regions_match "$file" "$reference" 12 "$@"
  return 1
}

# wait_for_other_screen FILE REFERENCE SECONDS REGION...: takes screenshots into
# FILE until the regions no longer all match the reference (the screen has
# gone), or the time is up.
wait_for_other_screen() {
  local file=$1 reference=$2 seconds=$3 end
  shift 3
  end=$(($(date +%s) + seconds))
  while (($(date +%s) < end)); do
    shot "$file"
    regions_match "$file" "$reference" 12 "$@" 2>/dev/null || return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.2
  done
  echo "  the screen of $reference stayed" >&2
  return 1
}

# wait_for_still FILE SECONDS: takes screenshots into FILE until two in a row,
# a few frames apart, show the same picture (a fade or a move has ended), or
# the time is up.
wait_for_still() {
  local file=$1 end=$(($(date +%s) + $2))
  shot "$file"
  while (($(date +%s) < end)); do
    sleep 0.1
    cp "$file" "$file.before.png"
    shot "$file"
    [[ "$(compare -metric AE -fuzz 3% "$file" "$file.before.png" null: 2>&1)" == 0 ]] && break
  done
  rm -f "$file.before.png"
  (($(date +%s) < end))
}

# reference NAME DEMO-LINES: $work/ref-NAME.png, the last frame of a demo played
# headless in the current folder, which starts with the title sequence (about
# 440 frames; the menu is up after 600).
reference() {
  printf 'tarvanel-demo 1\nscreen 800 600 0 1\nclock 1765800000 5000\n600 16 -\n%s\n' "$2" >"$1.demo"
  if ! ./tarvanel --play "$1.demo" --headless --screenshot "$work/ref-$1.png" >"$1.out" 2>&1; then
    echo "FAIL: the headless $1 screen did not play"
    cat "$1.out"
    exit 1
  fi
}

# wait_for_exit SECONDS: waits for the game to end; sets game_code.
wait_for_exit() {
  local end=$(($(date +%s%N) + $1 * 1000000000))
  game_code=
  while (($(date +%s%N) < end)); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      game_code=$?
      game_pid=
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# The main menu's five rows: the highlight bar's place for each (240 + 320 wide,
# 340 + 50 row down, 51 high), a little inside it.
menu_rows=("240 342 320 46" "240 392 320 46" "240 442 320 46" "240 492 320 46" "240 542 320 46")
# Outside the menu's rows: its background picture.
menu_background=("20 20 60 60" "600 250 100 40" "40 300 120 40")
# The new-game page: its panel and choices; a game's start: its side panels.
new_game_regions=("149 150 322 60" "200 220 40 40" "500 170 60 70" "20 20 100 60" "640 40 100 60")
game_start_regions=("20 55 200 45" "600 70 180 50")
