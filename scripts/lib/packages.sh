# SPDX-License-Identifier: MIT
# Sourced by the scripts that install what they need. Each script keeps the list
# of Debian packages it needs and calls
#   install_packages PACKAGE...
# which installs those not yet installed (quiet, one "Installing:" line on
# stderr) and does nothing when all are there. as_root runs a command as root,
# through sudo when the script is not already root.

as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  else
    sudo "$@"
  fi
}

# The packages of the arguments that dpkg does not have installed, one a line.
missing_packages() {
  local package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || echo "$package"
  done
}

install_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}" >&2
  as_root apt-get update -qq -o DPkg::Lock::Timeout=600
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 \
    "${missing[@]}" >/dev/null
}

# Makes `apt-get source` work: adds the source index of bookworm's main
# component when apt has none (the libraries of the browser and Windows builds
# are built from Debian's own source packages).
enable_source_index() {
  apt-get source --print-uris libsdl2 >/dev/null 2>&1 && return 0
  echo "Adding the bookworm source index (deb-src) for apt-get source" >&2
  as_root tee /etc/apt/sources.list.d/tarvanel-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  as_root apt-get update -qq -o DPkg::Lock::Timeout=600
}
