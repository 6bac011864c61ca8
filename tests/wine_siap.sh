# Makes the Wine prefix that WINEPREFIX names and starts a server that
# outlives each test, so no test sees the prefix being made nor waits for a
# server to quit.
set -e
prefiks=${WINEPREFIX:?wine_siap.sh: WINEPREFIX names no prefix}
mkdir -p "$prefiks"
# Fails when a server is already up, which is as good.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
# No offer to download Mono or Gecko, which would wait for a click, and no
# menu entries or file types for the user's desktop. The server's first
# program runs wineboot --init itself, which makes the prefix and starts
# its services, and waits for it: wineboot -i would start a second
# services.exe beside the first, and no service would start then (RpcSs
# timed out after 10 s, for every program that asked for it).
WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe= wine wineboot </dev/null >/dev/null 2>&1
