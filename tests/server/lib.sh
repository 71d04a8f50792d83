# SPDX-License-Identifier: MIT
# Helpers of the ranking server's tests: a PostgreSQL cluster of the test's own
# (scripts/lib/postgres.sh), the server started on 127.0.0.1 on a free port,
# submissions sent with curl, the links of days' games made by the real game,
# and waits for the state a test needs. Sourced, never run.

here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
source "$here/../demos/lib.sh"
source "$here/../../scripts/lib/postgres.sh"

# The server's pinned today, a Monday (level 2, which the medium computer clears).
Today=2027-01-04
TodaySeconds=1799020800  # its first second, UTC
Day=86400

# sql QUERY: one answer of the test's database, unaligned.
sql() { as_cluster_owner "$cluster_bin/psql" -h "$cluster" -U tarvanel -d tarvanel -qtAc "$1"; }

# start_server NAME ARGUMENT...: a server on a free port of 127.0.0.1, its
# address in ${NAME}_url and its process in ${NAME}_pid, once it has printed
# its address (its first line).
start_server() {
  local name=$1 i
  shift
  "$server" --database "$CLUSTER_URL" --listen 127.0.0.1 --port 0 --today "$Today" --proxy \
    "$@" >"$work/$name.out" 2>"$work/$name.log" &
  printf -v "${name}_pid" %s "$!"
  for ((i = 0; i < 300; i++)); do
    if [[ -s $work/$name.out ]]; then
      printf -v "${name}_url" %s "$(head -n 1 "$work/$name.out")"
      return 0
    fi
    kill -0 "${!}" 2>/dev/null || break
    sleep 0.1
  done
  echo "the server $name did not start:"
  cat "$work/$name.log"
  return 1
}

stop_server() {
  local pid_name=${1}_pid
  kill "${!pid_name}" 2>/dev/null
  wait "${!pid_name}" 2>/dev/null
  return 0
}

# key N: player N's key (64 hex digits).
key() { printf '%064x' "$((0x5eed0000 + $1))"; }

# submit URL NAME KEY LINK [ADDRESS]: POSTs a submission; the status in
# `status`, the answer in `answer`.
submit() {
  local url=$1 name=$2 key=$3 link=$4 address=${5:-10.0.0.1}
  jq -cn --arg name "$name" --arg key "$key" --arg link "$link" \
    '{name: $name, key: $key, link: $link}' >"$work/body.json"
  post "$url" "$work/body.json" "$address"
}
# post URL FILE [ADDRESS]: POSTs the file's bytes as they are.
post() {
  local url=$1 file=$2 address=${3:-10.0.0.1}
  answer=$(curl -s -o - -w '\n%{http_code}' -H "X-Real-IP: $address" \
    -H 'Content-Type: application/json' --data-binary @"$file" "$url/api/results")
  status=${answer##*$'\n'}
  answer=${answer%$'\n'*}
}

# get URL PATH: the body in `answer`, the status in `status`.
get() {
  answer=$(curl -s -o - -w '\n%{http_code}' "$1$2")
  status=${answer##*$'\n'}
  answer=${answer%$'\n'*}
}

# decided URL ID: waits until the submission is no longer pending (at most 20
# seconds: a replay takes milliseconds); its answer in `answer`.
decided() {
  local i
  for ((i = 0; i < 200; i++)); do
    get "$1" "/api/results/$2"
    [[ $status == 200 && $answer != *'"pending"'* ]] && return 0
    sleep 0.1
  done
  echo "submission $2 was not decided: $answer"
  return 1
}

# ---- Links of days' games, made by the game itself ----

# daily_start SECONDS: a demo from start-up, on the clock SECONDS, into today's
# jar through the More page and the page before the day's first game (the
# route of tests/daily).
daily_start() {
  cat <<DEMO
tarvanel-demo 2
screen 800 600 0 1
clock $1 5000
600 16 -
3 16 Tab
5 16 -
3 16 Down
5 16 -
3 16 Down
5 16 -
3 16 Down
5 16 -
3 16 Return
5 16 -
3 16 Return
DEMO
}

# make_link NAME SECONDS SEED STRENGTH [first]: the link of a game of the day
# of SECONDS, played on by the computer of STRENGTH from SEED until the game
# ends (with "first", at its cleared level), made by the game from the whole
# demo; in $links/NAME.link, its claim in $links/NAME.claim.
make_link() {
  local name=$1 seconds=$2 seed=$3 strength=$4 first=${5:-}
  (
    cd "$links/game" || exit 1
    daily_start "$seconds" >"$name.demo"
    ./tarvanel --make-link "$name.demo" >"$name.start" 2>>make.err || exit 1
    "$link_tool" drive "$(cat "$name.start")" "$seed" 20000 $first "$strength" >>"$name.demo" ||
      exit 1
    ./tarvanel --make-link "$name.demo" >"../$name.link" 2>>make.err || exit 1
    "$link_tool" show "$(cat "../$name.link")" | sed -n 's/^# claim //p' >"../$name.claim"
  )
}

# setup_links: the game folder the links are made in.
setup_links() {
  links=$work/links
  make_game_folder "$links/game" "$binary" "$game_dir" >/dev/null || return 1
}
