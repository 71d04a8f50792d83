# SPDX-License-Identifier: MIT
# Wine for the Windows checks (tests/windows/run, scripts/bench): a 64-bit
# prefix of the build's own, build-windows/wine, made on the first use, quiet,
# with no Mono or Gecko installers and no desktop menus. Sourced, never run;
# needs root set to the checkout.
export WINEPREFIX=$root/build-windows/wine WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "Making the Wine prefix $WINEPREFIX" >&2
  timeout 300 wineboot -i >/dev/null 2>&1
  timeout 120 wineserver -w
fi
