# SPDX-License-Identifier: MIT
# Helpers shared by the demo tests and the tests under a virtual display:
# a game folder of the test's own, saved-game fixtures, reading the JSON state
# dump, and colours read out of screenshots. Sourced, never run.

# The game keeps off the desktop the tests run on: a test that shows a window
# starts a virtual display of its own (start_display, tests/e2e/display.sh),
# and SDL finds no session bus to join, neither the desktop's nor, with an X
# display named but no bus, one that libdbus would launch for that display
# ("disabled:" is no address libdbus can reach).
unset DISPLAY WAYLAND_DISPLAY
export DBUS_SESSION_BUS_ADDRESS=disabled:

# start_xvfb WORK SIZE: a virtual X display of the test's own, SIZE pixels
# ("800x600"), on a number picked at random far above those a desktop or
# `Xvfb -displayfd` take (they count up from 0) and locked as X locks any
# number it is given: tests running at once never share a display (an Xvfb
# started with -displayfd alone takes no lock, and another one may take its
# number). Sets xvfb_pid and exports DISPLAY once the display is up; false,
# with Xvfb's words, when none starts.
start_xvfb() {
  local work=$1 size=$2 number try i
  for ((try = 0; try < 10; try++)); do
    number=$((1000 + RANDOM % 30000))
    rm -f "$work/display"
    Xvfb ":$number" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" \
      2>"$work/xvfb.log" &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
      [[ -s "$work/display" ]] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [[ -s "$work/display" ]]; then
      export DISPLAY=:$number
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
  done
  cat "$work/xvfb.log"
  return 1
}

# A game built with AddressSanitizer checks for leaks when it ends; the few
# blocks fontconfig keeps for the whole run are not the game's.
export LSAN_OPTIONS="suppressions=$(realpath "$(dirname "${BASH_SOURCE[0]}")/..")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# make_game_folder FOLDER BINARY GAME-DIR: the game's files, linked into FOLDER,
# so that what the game writes (saved game, best scores) stays in FOLDER.
make_game_folder() {
  local folder=$1 binary=$2 game_dir=$3 item
  mkdir -p "$folder"
  for item in textures sounds music icons local.ini settings.cfg; do
    if [[ ! -e "$game_dir/$item" ]]; then
      echo "FAIL: $game_dir/$item is missing (build the game folder first)"
      return 1
    fi
    ln -s "$game_dir/$item" "$folder/$item"
  done
  ln -s "$binary" "$folder/tarvanel"
}

failures=0
# check DESCRIPTION COMMAND...: runs the command, counts a failure.
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok:   $what"
  else
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}

# ---- Saved-game fixtures ----

# Cell codes: a germ of colour k is 6 k; a single capsule half is 6 (k - 1) + 5.
BlueGerm=6 RedGerm=12 YellowGerm=18
BlueSingle=5 RedSingle=11 YellowSingle=17

# The fixture's fields, set by the test before write_savegame; fixture_board
# holds the 104 cells of rows 0..12, row after row.
new_fixture() {
  fixture_capsule_active=1
  fixture_capsule_y=63  # the top row of the jar in an 800 x 600 window
  fixture_capsule_column=3
  fixture_fall_y=0
  fixture_level=1
  fixture_germs_left=0
  fixture_score=0
  fixture_horizontal=1
  fixture_left_colour=1 fixture_right_colour=2
  fixture_next_left=3 fixture_next_right=3
  fixture_speed=1
  fixture_sound_option=1
  fixture_board=()
  local i
  for ((i = 0; i < 104; i++)); do fixture_board[i]=0; done
}

# set_cell ROW COLUMN CODE
set_cell() { fixture_board[$(($1 * 8 + $2))]=$3; }

# write_savegame FILE: the 271 CR LF lines of savegame.sav. Flags are raw bytes
# 00 or 01; each grid section is 14 groups of 9 values, value c of group g being
# the cell at position 8 g + c, so groups overlap by one and the last nine values
# lie past the grid (0 for the board, the board's first nine for the layer).
write_savegame() {
  local file=$1 g c position
  flag() { if (($1)); then printf '\x01\r\n'; else printf '\x00\r\n'; fi; }
  {
    flag "$fixture_capsule_active"
    printf '%s\r\n' "$fixture_capsule_y" "$fixture_capsule_column" "$fixture_fall_y" \
      "$fixture_level" "$fixture_germs_left" "$fixture_score"
    flag 1; flag 1; flag 1  # a germ of each colour is still there
    flag "$fixture_horizontal"
    if ((fixture_horizontal)); then
      printf '%s\r\n' "$fixture_left_colour" "$fixture_right_colour" 0 0
    else
      printf '%s\r\n' 0 0 "$fixture_left_colour" "$fixture_right_colour"
    fi
    printf '%s\r\n' "$fixture_next_left" "$fixture_next_right" "$fixture_speed" \
      "$fixture_sound_option"
    for ((g = 0; g < 14; g++)); do
      for ((c = 0; c < 9; c++)); do
        position=$((8 * g + c))
        if ((position < 104)); then
          printf '%s\r\n' "${fixture_board[position]}"
        else
          printf '0\r\n'
        fi
      done
    done
    for ((g = 0; g < 14; g++)); do
      for ((c = 0; c < 9; c++)); do
        position=$((8 * g + c))
        if ((position < 104)); then
          printf '0\r\n'
        else
          printf '%s\r\n' "${fixture_board[position - 104]}"
        fi
      done
    done
  } >"$file"
}

# last_germ_savegame FILE: one blue germ left at the foot of the jar with two
# blue singles beside it, a score of 1000, and a capsule with a blue left half
# over column 3: dropped straight down, it completes the run.
last_germ_savegame() {
  new_fixture
  fixture_germs_left=1
  fixture_score=1000
  fixture_left_colour=1 fixture_right_colour=2
  set_cell 12 0 $BlueGerm
  set_cell 12 1 $BlueSingle
  set_cell 12 2 $BlueSingle
  write_savegame "$1"
}

# blocked_mouth_savegame FILE: columns 3 and 4 full up to row 1, germs in rows 5
# to 12 and single halves above them, a score of 4321: the capsule, resting in
# row 0, locks in the jar's mouth and the game is over. Colours cycle so that
# no run of four forms.
blocked_mouth_savegame() {
  local row pieces germs=($BlueGerm $RedGerm $YellowGerm) singles=($BlueSingle $RedSingle $YellowSingle)
  new_fixture
  fixture_germs_left=16
  fixture_score=4321
  for ((row = 1; row <= 12; row++)); do
    if ((row >= 5)); then pieces=("${germs[@]}"); else pieces=("${singles[@]}"); fi
    set_cell $row 3 "${pieces[row % 3]}"
    set_cell $row 4 "${pieces[(row + 1) % 3]}"
  done
  write_savegame "$1"
}

# saved_board FILE: the board section of a saved game as 13 lines of 8 codes
# (the first eight values of each of the groups 0..12).
saved_board() {
  tr -d '\r' <"$1" | awk 'NR >= 20 && NR <= 145 {
      i = NR - 20; g = int(i / 9); c = i % 9
      if (g < 13 && c < 8) row[g] = row[g] (c ? " " : "") $0
    }
    END { for (g = 0; g < 13; g++) print row[g] }'
}

# ---- The state dump ----

# json_value FILE NAME: the number of the field NAME (a plain field or one of
# the capsule's).
json_value() {
  awk -v key="\"$2\":" '$1 == key { v = $2; sub(/,$/, "", v); sub(/}$/, "", v); print v; exit }' "$1"
}

# wait_for_state FILE SECONDS NAME=VALUE...: waits until the state the game
# writes after every frame (--live-state FILE) has every field NAME at VALUE,
# or the time is up (then says which field is off). A copy caught while the
# game writes the file lacks its later fields, and the file is read again.
wait_for_state() {
  local file=$1 end=$(($(date +%s%N) + $2 * 1000000000)) pair off
  shift 2
  while :; do
    cp "$file" "$file.seen" 2>/dev/null || :
    off=
    for pair in "$@"; do
      if [[ "$(json_value "$file.seen" "${pair%%=*}" 2>/dev/null)" != "${pair#*=}" ]]; then
        off=$pair
        break
      fi
    done
    [[ -z "$off" ]] && return 0
    (($(date +%s%N) < end)) || break
    sleep 0.05
  done
  echo "  the game's ${off%%=*} is $(json_value "$file.seen" "${off%%=*}" 2>/dev/null), not ${off#*=}" >&2
  return 1
}

# json_array FILE NAME: the values of a one-line array field, space-separated.
json_array() {
  awk -v key="\"$2\":" '$1 == key { sub(/^[^[]*\[/, ""); sub(/\].*$/, ""); gsub(/,/, ""); print; exit }' "$1"
}

# json_board FILE: the 14 rows of the board, row -1 first, 8 codes a line.
json_board() {
  awk '/"board": \[/ { on = 1; next }
    on && /\[/ { line = $0; gsub(/[][,]/, "", line); sub(/^ +/, "", line); print line; n++
                 if (n == 14) exit }' "$1"
}

# ---- Screenshots ----

# mean_colour IMAGE X Y W H: the mean colour of a rectangle as "R G B" (0..255).
mean_colour() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -scale '1x1!' \
    -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:
}

# mean_colours IMAGE REGION...: the same for many "X Y W H" regions at once,
# one "R G B" line each, in order.
mean_colours() {
  local image=$1 region args=()
  shift
  for region in "$@"; do
    set -- $region
    args+=('(' -clone 0 -crop "$3x$4+$1+$2" +repage -scale '1x1!' ')')
  done
  convert "$image" "${args[@]}" -delete 0 -append -depth 8 txt:- |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# colour_near "R G B" "R G B" TOLERANCE: every channel within the tolerance.
colour_near() {
  local a=($1) b=($2) i d
  for i in 0 1 2; do
    d=$((a[i] - b[i]))
    ((d < 0)) && d=$((-d))
    ((d <= $3)) || return 1
  done
}

# bright_share IMAGE X Y W H: the share of near-white pixels in a rectangle,
# in hundredths (the pixels of white text on the darker screens).
bright_share() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -threshold 80% \
    -format '%[fx:int(100*mean+0.5)]' info:
}

# cell_box ROW COLUMN: the inner 24 x 24 pixels of a jar cell in an 800 x 600
# frame (the cell's top-left corner is at 238 + 40.32 c, 63.16 + 40.32 r).
cell_box() {
  echo "$((238 + $2 * 4032 / 100 + 8)) $((6316 / 100 + $1 * 4032 / 100 + 8)) 24 24"
}
