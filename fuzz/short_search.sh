#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CTest's short fuzz run of one target, the same on every run: a fixed seed, a
# fixed number of inputs, and the inputs it learns kept in a folder made afresh,
# so a commit passes or fails its fuzz stage for what the commit holds, not for
# what an earlier run left behind or for a lucky draw. The open-ended searches,
# random seed and all, are scripts/fuzz's.
#   short_search.sh LEARNED_FOLDER TARGET ARGUMENT... KEPT_INPUTS_FOLDER
set -euo pipefail
learned=$1
shift
rm -rf "$learned"
mkdir -p "$learned"
target=$1
shift
kept=${*: -1}
exec "$target" "${@:1:$#-1}" "$learned" "$kept"
