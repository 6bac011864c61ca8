# Makes the Wine prefix and starts a server that outlives each test, so no
# test sees the prefix being made nor waits for a server to quit.
set -e
prefiks=${WINEPREFIX:-$HOME/.wine}
mkdir -p "$prefiks"
# Fails when a server is already up, which is as good.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
# No offer to download Mono or Gecko, which would wait for a click.
WINEDLLOVERRIDES=mscoree,mshtml= wine wineboot -i </dev/null >/dev/null 2>&1
