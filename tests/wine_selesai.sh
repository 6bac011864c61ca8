# Ends the server of wine_siap.sh's prefix and removes the folder its
# socket was in, which the server leaves behind with its lock: Debian's
# Wine makes it in TMPDIR (named in the prefix's file wineserver),
# upstream's in /tmp/.wine-UID.
set -e
prefiks=${WINEPREFIX:?wine_selesai.sh: WINEPREFIX names no prefix}
wineserver -k </dev/null >/dev/null 2>&1 || true
wineserver -w </dev/null >/dev/null 2>&1 || true
[ -d "$prefiks" ] || exit 0
soket="server-$(stat -c %D "$prefiks")-$(printf %x "$(stat -c %i "$prefiks")")"
nama=$(cat "$prefiks/wineserver" 2>/dev/null || true)
case $nama in
wine-??????) set -- "${TMPDIR:-/tmp}/$nama/$soket" ;;
*) set -- "/tmp/.wine-$(id -u)/$soket" ;;
esac
# The server takes its socket away as it ends, a moment after -w may
# return; only then are its folders left to remove.
n=0
while [ -S "$1/socket" ] && [ "$n" -lt 200 ]; do
    sleep 0.05
    n=$((n + 1))
done
[ -S "$1/socket" ] && exit 0
rm -f "$1/lock"
rmdir "$1" "$(dirname "$1")" 2>/dev/null || true
