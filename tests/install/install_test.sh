#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed Tarvanel, checked from outside.
#   install_test.sh layout BUILD_DIR
#       installs into a temporary prefix and checks the files, the desktop entry,
#       the metainfo (also as configured with a web address), the manual page
#       and its options against --help, the licence files, the launcher (with a
#       stand-in for the game, from a moved copy of the installation) and the
#       Debian package.
#   install_test.sh play BUILD_DIR CLOSE_WINDOW_TOOL
#       installs, starts the installed launcher under a virtual X display with a
#       temporary XDG data home, checks the player's folder and the window class,
#       saves a game with F5, closes the window and expects exit code 0 and the
#       save in the player's folder only.
#   install_test.sh play-installed PREFIX CLOSE_WINDOW_TOOL
#       the same with a game already installed under PREFIX, for instance /usr
#       after installing the Debian package, as the user running it: the
#       player's folder is the default ~/.local/share/tarvanel, which must not
#       exist yet.
set -euo pipefail
# Its helpers: a virtual display of its own (start_xvfb), the game's state read
# from the file it writes (wait_for_state); and the game keeps off the
# desktop's display and bus.
source "$(dirname "$(realpath "$0")")/../demos/lib.sh"

mode=${1:?mode: layout, play or play-installed}
close_window=${3:-}
if [[ "$mode" == play-installed ]]; then
  prefix=$(cd "${2:?installation prefix}" && pwd -P)
else
  build=$(cd "${2:?build folder}" && pwd -P)
fi

work=$(mktemp -d -t tarvanel-install.XXXXXX)
work=$(cd "$work" && pwd -P)
xvfb_pid=
game_pid=
cleanup() {
  if [[ -n "$game_pid" ]] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  if [[ -n "$xvfb_pid" ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
passes=0
check() { # check "what is expected" command...
  local what=$1
  shift
  if "$@"; then
    passes=$((passes + 1))
  else
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}
finish() {
  echo "$passes passed, $failures failed"
  ((failures == 0))
}
same_file() { cmp -s "$1" "$2"; }
link_to() { [[ -L "$1" && "$(readlink "$1")" == "$2" ]]; }
regular() { [[ -f "$1" && ! -L "$1" ]]; }
# Width and height of a PNG, from its IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
no_match() { ! grep -rqF -- "$1" "${@:2}"; }
fails() { ! "$@"; }
# appstreamcli prints nothing but its verdict: no error, warning or hint.
appstream_clean() {
  local out
  out=$(appstreamcli validate --no-net "$1" 2>&1) && ! grep -qE '^[EWI]:' <<<"$out"
}
quietly() { "$@" 2>/dev/null; }
quietly_out() { "$@" >/dev/null; }

if [[ "$mode" != play-installed ]]; then
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
  }
fi
data=$prefix/share/tarvanel
effects=(menu move fail die save victory gameover sovp germdie)
textures=(pilules germb germr germy germb2 germr2 germy2 back menuback ngback logos loading
  levcomplete gameover sel sel1 sel2 cursor)

check_layout() {
  check "launcher bin/tarvanel is executable" test -x "$prefix/bin/tarvanel"
  check "game libexec/tarvanel/tarvanel is executable" test -x "$prefix/libexec/tarvanel/tarvanel"
  check "launcher is a POSIX sh script" grep -qx '#!/bin/sh' "$prefix/bin/tarvanel"
  check "bin/ holds only the launcher" test "$(ls -A "$prefix/bin")" == tarvanel
  for texture in "${textures[@]}"; do
    check "texture $texture.txe" regular "$data/textures/$texture.txe"
  done
  for effect in "${effects[@]}"; do
    check "sound $effect.wav" regular "$data/sounds/$effect.wav"
  done
  for track in track1 track2 track3; do
    check "music $track.xm" regular "$data/music/$track.xm"
  done
  check "default local.ini" same_file "$data/local.ini" "$build/game/local.ini"
  check "default settings.cfg" same_file "$data/settings.cfg" "$build/game/settings.cfg"
  check "English translation" regular "$data/lang/en/local.ini"
  check "German translation" regular "$data/lang/de/local.ini"
  check "the default words are the English ones" same_file "$data/local.ini" "$data/lang/en/local.ini"
  local top
  top=$(cd "$data" && LC_ALL=C ls -A | tr '\n' ' ')
  check "share/tarvanel holds only the game's data (has: $top)" \
    test "$top" == "icons lang local.ini music settings.cfg sounds textures "
  check "no save or best score installed" \
    test -z "$(find "$prefix" -name '*.sav' -o -name '*.tmp')"

  for size in 16 32 48 128 256; do
    local icon=$prefix/share/icons/hicolor/${size}x$size/apps/tarvanel.png
    check "icon ${size}x$size" regular "$icon"
    [[ -f "$icon" ]] && check "icon ${size}x$size is that size" test "$(png_size "$icon")" == "${size}x$size"
    check "window icon $size in the data" regular "$data/icons/tarvanel-$size.png"
  done

  local app=io.github.tarvanel.Tarvanel
  local desktop=$prefix/share/applications/$app.desktop
  check "desktop entry validates" desktop-file-validate "$desktop"
  for line in Name=Tarvanel Exec=tarvanel Icon=tarvanel 'Categories=Game;LogicGame;' \
    StartupWMClass=TARVANEL Type=Application Terminal=false; do
    check "desktop entry: $line" grep -qxF "$line" "$desktop"
  done

  local metainfo=$prefix/share/metainfo/$app.metainfo.xml
  check "metainfo validates (relaxed)" quietly_out appstream-util validate-relax --nonet "$metainfo"
  check "metainfo: appstreamcli finds nothing to say" appstream_clean "$metainfo"
  check "metainfo: release 1.3" grep -q '<release version="1.3"' "$metainfo"
  check "metainfo: content rating" grep -q '<content_rating type="oars-1.1"' "$metainfo"
  check "metainfo: the licences" grep -qF '<project_license>MIT AND CC-BY-4.0</project_license>' \
    "$metainfo"
  check "metainfo: launched by the desktop entry" \
    grep -qF "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo"
  check "metainfo: no web address, no screenshots" fails grep -qE '<url|<screenshot' "$metainfo"

  # With a web address the page names it and lists the screenshots under it,
  # the game in progress first.
  local source homepage=https://example.org/tarvanel
  source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
  if cmake -S "$source" -B "$work/with-homepage" -G Ninja -DTARVANEL_TESTS=OFF \
    -DTARVANEL_HOMEPAGE=$homepage/ >"$work/with-homepage.log" 2>&1; then
    local addressed=$work/with-homepage/packaging/$app.metainfo.xml
    check "metainfo with a web address: appstreamcli finds nothing to say" appstream_clean "$addressed"
    check "metainfo with a web address: the homepage" \
      grep -qF "<url type=\"homepage\">$homepage</url>" "$addressed"
    check "metainfo with a web address: the accessibility page as its help" \
      grep -qF "<url type=\"help\">$homepage/accessibility.md</url>" "$addressed"
    check "metainfo with a web address: the default screenshot is a game in progress" \
      test "$(grep -A2 '<screenshot type="default">' "$addressed" | grep -o '<image>.*</image>')" \
      == "<image>$homepage/screenshots/level10.png</image>"
  else
    cat "$work/with-homepage.log"
    check "configured with a web address" false
  fi

  local doc=$prefix/share/doc/tarvanel
  check "copyright in Debian's machine-readable form" \
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$doc/copyright"
  check "copyright: the header paragraph stands alone" \
    test "$(sed '/^$/q' "$doc/copyright" | grep -c '^Files:')" == 0
  for licence in MIT CC-BY-4.0; do
    check "copyright: the $licence licence" grep -qx "License: $licence" "$doc/copyright"
    check "copyright: files under the $licence licence" \
      grep -qx "License: $licence" <(grep -A2 '^Files:' "$doc/copyright")
  done
  check "changelog.gz without a name or time in its header" \
    test "$(od -An -tx1 -j3 -N5 "$doc/changelog.gz" 2>/dev/null | tr -d ' ')" == 0000000000
  check "changelog: this version" grep -q '^tarvanel (1.3) ' <(zcat "$doc/changelog.gz")

  local manual=$prefix/share/man/man6/tarvanel.6.gz
  check "manual page in section 6" gzip -t "$manual"
  if [[ -f "$manual" ]]; then
    local warnings
    # As lintian formats it: 80 columns, tables through tbl, every warning on.
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
      man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
    check "manual page formats without warnings: $warnings" test -z "$warnings"
    local text
    text=$(zcat "$manual")
    for word in F5 Escape XDG_DATA_HOME savegame.sav settings.cfg lang/de/local.ini; do
      check "manual page mentions $word" grep -qF -- "$word" <<<"$text"
    done
    # The OPTIONS section lists what --help lists, in its order and words.
    local help_options manual_options
    help_options=$("$prefix/libexec/tarvanel/tarvanel" --help | grep -E '^ +-' | tr -s ' ' |
      sed 's/^ //')
    manual_options=$(LC_ALL=C MANWIDTH=200 man -l "$manual" 2>/dev/null |
      sed -n '/^OPTIONS/,/^[A-Z]/p' | grep -E '^ +-' | tr -s ' ' | sed 's/^ //')
    check "--help lists options" test "$(wc -l <<<"$help_options")" -ge 8
    check "the manual's options are those of --help:"$'\n'"$manual_options" \
      test "$manual_options" == "$help_options"
    check "the manual's exit status tells of failure" \
      grep -q 'could not be shown' <(LC_ALL=C MANWIDTH=200 man -l "$manual" 2>/dev/null)
  fi

  check "no path of the build in the installed text files" \
    no_match "$build" "$prefix/bin/tarvanel" "$desktop" "$metainfo"
}

# The launcher, from a moved copy of the installation, with a stand-in game
# that records where it runs and what it was given, and writes a best score as
# the game would.
check_launcher() {
  local moved=$work/moved record=$work/record
  cp -a "$prefix" "$moved"
  cat >"$moved/libexec/tarvanel/tarvanel" <<'EOF'
#!/bin/sh
{ pwd -P; for argument in "$@"; do printf '%s\n' "$argument"; done; } >"$STANDIN_RECORD"
echo 1234 >best.sav
EOF
  chmod +x "$moved/libexec/tarvanel/tarvanel"
  local home=$work/home xdg=$work/xdg
  mkdir -p "$home" "$work/elsewhere"
  local player=$xdg/tarvanel
  local moved_data
  moved_data=$(cd "$moved/share/tarvanel" && pwd -P)
  run() { (cd "$work/elsewhere" && env HOME="$home" STANDIN_RECORD="$record" "$@"); }

  # First start, through a link to the launcher as a package manager might make.
  mkdir -p "$work/links"
  ln -s "$moved/bin/tarvanel" "$work/links/tarvanel"
  check "first start succeeds" run env XDG_DATA_HOME="$xdg" "$work/links/tarvanel" "two words" --x
  check "the game ran in the player's folder with the arguments unchanged" \
    test "$(cat "$record" 2>/dev/null)" == "$player"$'\n'"two words"$'\n'"--x"
  check "local.ini copied" same_file "$player/local.ini" "$moved_data/local.ini"
  check "settings.cfg copied" same_file "$player/settings.cfg" "$moved_data/settings.cfg"
  check "local.ini is a copy, not a link" regular "$player/local.ini"
  check "settings.cfg is a copy, not a link" regular "$player/settings.cfg"
  check "the copies are the player's to edit" test -w "$player/settings.cfg"
  for folder in textures sounds music icons lang; do
    check "$folder linked to the installed data" link_to "$player/$folder" "$moved_data/$folder"
  done
  check "the game's writes land in the player's folder" regular "$player/best.sav"
  check "nothing written into the installation" test -z "$(find "$moved" -name '*.sav')"
  check "nothing written into the starting folder" test -z "$(ls -A "$work/elsewhere")"

  # Second start: the player's edits stay, a link pointing elsewhere is made again,
  # and a folder of the player's own is left alone.
  echo "1 0 0" >"$player/settings.cfg"
  echo "[strings]" >"$player/local.ini"
  rm "$player/textures"
  ln -s "$work/nowhere" "$player/textures"
  rm "$player/icons"
  mkdir "$player/icons"
  touch "$player/icons/mine.png"
  check "second start succeeds" run env XDG_DATA_HOME="$xdg" "$moved/bin/tarvanel"
  check "edited settings.cfg kept" test "$(cat "$player/settings.cfg")" == "1 0 0"
  check "edited local.ini kept" test "$(cat "$player/local.ini")" == "[strings]"
  check "stale textures link made again" link_to "$player/textures" "$moved_data/textures"
  check "the player's own icons folder left alone" regular "$player/icons/mine.png"

  # The installation moved back: the links follow it.
  cp "$moved/libexec/tarvanel/tarvanel" "$work/standin"
  local original_game=$prefix/libexec/tarvanel/tarvanel
  mv "$original_game" "$work/real-game"
  cp "$work/standin" "$original_game"
  check "start from the other installation succeeds" run env XDG_DATA_HOME="$xdg" "$prefix/bin/tarvanel"
  check "links follow the installation" link_to "$player/sounds" "$(cd "$data" && pwd -P)/sounds"
  mv -f "$work/real-game" "$original_game"

  # Without XDG_DATA_HOME, or with a relative one, the folder is under HOME.
  check "start without XDG_DATA_HOME succeeds" run env -u XDG_DATA_HOME "$moved/bin/tarvanel"
  check "default folder ~/.local/share/tarvanel" regular "$home/.local/share/tarvanel/settings.cfg"
  rm -rf "$home/.local"
  check "start with a relative XDG_DATA_HOME succeeds" run env XDG_DATA_HOME=relative "$moved/bin/tarvanel"
  check "a relative XDG_DATA_HOME is ignored" regular "$home/.local/share/tarvanel/settings.cfg"
  check "no folder made from the relative path" test ! -e "$work/elsewhere/relative"

  # Installed for one player under ~/.local, the player's folder is the data
  # folder itself: the game runs there and nothing is copied or linked onto itself.
  check "start with the data folder as the player's folder succeeds" \
    run env XDG_DATA_HOME="$moved/share" "$moved/bin/tarvanel"
  check "the game ran in the data folder" test "$(head -n1 "$record" 2>/dev/null)" == "$moved_data"
  check "textures still the installed folder" test -d "$moved_data/textures" -a ! -L "$moved_data/textures"
  check "no link made inside the installed textures" test ! -e "$moved_data/textures/textures"
  check "local.ini unchanged" same_file "$moved_data/local.ini" "$data/local.ini"

  # A launcher that cannot find its game says so and fails.
  rm "$moved/libexec/tarvanel/tarvanel"
  check "a missing game is an error" fails quietly run env XDG_DATA_HOME="$xdg" "$moved/bin/tarvanel"
}

# The Debian package made from this build: its name, its dependencies and files.
check_package() {
  local arch
  arch=$(dpkg --print-architecture)
  cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
  }
  local deb=$work/package/tarvanel_1.3_$arch.deb
  check "package tarvanel_1.3_$arch.deb made" test -f "$deb"
  [[ -f "$deb" ]] || return 0
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for package in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libjpeg62-turbo \
    libfontconfig1 libxmp4 fonts-liberation2; do
    check "package depends on $package (has: $depends)" grep -qE "(^|, )$package( |,|$)" <<<"$depends"
  done
  check "package name and version" test "$(dpkg-deb -f "$deb" Package Version)" \
    == $'Package: tarvanel\nVersion: 1.3'
  local contents
  contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
  check "package maintainer has an address ($(dpkg-deb -f "$deb" Maintainer))" \
    grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(dpkg-deb -f "$deb" Maintainer)"
  for file in /bin/tarvanel /libexec/tarvanel/tarvanel /share/tarvanel/textures/back.txe \
    /share/tarvanel/sounds/menu.wav /share/tarvanel/music/track2.xm \
    /share/tarvanel/lang/de/local.ini \
    /share/applications/io.github.tarvanel.Tarvanel.desktop \
    /share/icons/hicolor/256x256/apps/tarvanel.png \
    /share/metainfo/io.github.tarvanel.Tarvanel.metainfo.xml /share/man/man6/tarvanel.6.gz \
    /share/doc/tarvanel/copyright /share/doc/tarvanel/changelog.gz; do
    check "package holds $file" grep -qE "$file\$" <<<"$contents"
  done
}

# The real game through the installed launcher on a virtual display.
check_play() {
  local home=$work/home elsewhere=$work/elsewhere player=$work/xdg/tarvanel
  local data_home=(XDG_DATA_HOME="$work/xdg")
  if [[ "$mode" == play-installed ]]; then
    home=$HOME
    player=$home/.local/share/tarvanel
    data_home=(-u XDG_DATA_HOME)
    [[ ! -e "$player" ]] || { echo "FAIL: $player is there already"; exit 1; }
  fi
  mkdir -p "$home" "$elsewhere"

  local _
  if ! start_xvfb "$work" 1024x768; then
    echo "FAIL: Xvfb did not start"
    exit 1
  fi

  local command=$prefix/bin/tarvanel
  [[ -x "$command" ]] || command=$prefix/games/tarvanel  # the Debian package's place
  (cd "$elsewhere" && exec env "${data_home[@]}" HOME="$home" SDL_AUDIODRIVER=dummy \
    "$command" --live-state "$work/now.json") >"$work/game.log" 2>&1 &
  game_pid=$!

  local window=
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --class '^TARVANEL$' 2>/dev/null | head -n1 || true)
    [[ -n "$window" ]] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  check "the game's window opened" test -n "$window"
  if [[ -z "$window" ]]; then
    if ! kill -0 "$game_pid" 2>/dev/null; then
      local status=0
      wait "$game_pid" || status=$?
      game_pid=
      echo "-- the game ended without a window, exit code $status"
    fi
    echo "-- the game's output:"
    cat "$work/game.log"
    return
  fi
  check "window class TARVANEL" grep -qF '"TARVANEL"' <<<"$(xprop -id "$window" WM_CLASS)"

  check "player's folder made" test -d "$player"
  check "local.ini copied" same_file "$player/local.ini" "$data/local.ini"
  check "settings.cfg copied" same_file "$player/settings.cfg" "$data/settings.cfg"
  for folder in textures sounds music icons; do
    check "$folder linked" link_to "$player/$folder" "$(cd "$data" && pwd -P)/$folder"
  done

  # Keys are held as a player holds them, down and up in one xdotool command.
  press() {
    xdotool keydown "$1" sleep 0.15 keyup "$1"
    sleep 0.2
  }
  # The title reads no key; once the menu is up, Return on the first row opens
  # the new game's options, Return starts level 1, and F5 saves. Each key waits
  # for the screen it is meant for.
  wait_for_state "$work/now.json" 60 scene=1 menuPage=0 || true
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  press Return
  wait_for_state "$work/now.json" 10 scene=1 menuPage=1 || true
  press Return
  wait_for_state "$work/now.json" 10 scene=2 paused=0 capsuleActive=1 || true
  press F5
  for _ in $(seq 100); do
    [[ -f "$player/savegame.sav" ]] && break
    sleep 0.1
  done
  check "F5 wrote savegame.sav into the player's folder" regular "$player/savegame.sav"
  check "the saved game holds 271 lines" test "$(wc -l <"$player/savegame.sav" 2>/dev/null)" == 271
  local saves
  saves=$(find "$work" "$player" -name savegame.sav | sort -u | tr '\n' ' ')
  check "savegame.sav nowhere else (found: $saves)" test "$saves" == "$player/savegame.sav "
  check "nothing written into the installation" test -z "$(find "$data" "$prefix/libexec/tarvanel" \
    "$command" -newer "$work/display")"
  check "nothing written into the starting folder" test -z "$(ls -A "$elsewhere")"

  "$close_window" "$window"
  local status=
  for _ in $(seq 100); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      status=0
      wait "$game_pid" || status=$?
      break
    fi
    sleep 0.1
  done
  check "the game ended when its window was closed" test -n "$status"
  check "exit code 0 (was: ${status:-still running})" test "${status:-1}" == 0
  [[ -n "$status" ]] && game_pid=
  if ((failures)); then
    echo "-- the game's output:"
    cat "$work/game.log"
  fi
}

case "$mode" in
  layout)
    check_layout
    check_launcher
    check_package
    ;;
  play | play-installed)
    [[ -x "$close_window" ]] || { echo "FAIL: no close_window tool"; exit 1; }
    check_play
    ;;
  *)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
esac
finish
