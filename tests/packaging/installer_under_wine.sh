#!/bin/sh
# The Windows installer of this build, taken as an office's computer would take it, in a fresh wine prefix
# of its own: installed silently (/S) with the programs, the libraries, Qt's plugins, the translations, the
# fonts and the Start-menu entry; the installed base tool makes the demo folder c:\Tavrix\base; the silent
# uninstaller removes the programs and leaves that folder as it was.
# $1: the build folder; $2: the program's version.
set -eu
build=$1
version=$2
work=$(mktemp -d)
wine=/usr/lib/wine/wine64
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME="$work"
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
[ -x "$wine" ] || fail "no $wine: scripts/install-packages installs wine64"

(cd "$work" && cpack -G NSIS --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
installer="$work/out/Vedomir-$version-win64.exe"
[ -f "$installer" ] || fail "cpack made no Vedomir-$version-win64.exe"
echo "installer: $(basename "$installer"), $(du -k "$installer" | cut -f1) KiB"

"$wine" wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; fail "wine made no prefix"; }
/usr/lib/wine/wineserver -w
"$wine" "$installer" /S >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "the silent install failed"; }
/usr/lib/wine/wineserver -w

drive=$WINEPREFIX/drive_c
dir="$drive/Program Files/Vedomir"
for f in vedomir.exe vedomir-base.exe vedomir_rukey.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll \
  sqlite3.dll libpq.dll libssl-3-x64.dll libcrypto-3-x64.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
  platforms/qwindows.dll styles/qwindowsvistastyle.dll translations/qtbase_ru.qm \
  fonts/LiberationSans-Regular.ttf fonts/LiberationSerif-Regular.ttf Uninstall.exe; do
  [ -f "$dir/$f" ] || fail "the installer put no $f into C:\\Program Files\\Vedomir"
done
link=$(find "$drive" -name 'Делопроизводство Ворнеталь.lnk' | head -n 1)
case "$link" in
  *"/Start Menu/Programs/"*) echo "Start-menu entry: ${link#"$drive"/}" ;;
  *) fail "the installer made no Start-menu entry «Делопроизводство Ворнеталь»" ;;
esac

"$wine" 'C:\Program Files\Vedomir\vedomir-base.exe' demo >"$work/demo.log" 2>&1 ||
  { cat "$work/demo.log"; fail "the installed vedomir-base.exe demo failed"; }
base="$drive/Tavrix/base"
[ -f "$base/J3.db" ] || { cat "$work/demo.log"; fail "the demo made no decree journal in c:\\Tavrix\\base"; }
before=$(cd "$base" && find . -type f -exec md5sum {} + | sort)
echo "demo folder: c:\\Tavrix\\base, $(echo "$before" | wc -l) files"

"$wine" 'C:\Program Files\Vedomir\Uninstall.exe' /S >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log"; fail "the silent uninstall failed"; }
/usr/lib/wine/wineserver -w
[ ! -e "$dir/vedomir.exe" ] || fail "the uninstaller left vedomir.exe"
[ ! -e "$dir/Qt6Core.dll" ] || fail "the uninstaller left Qt6Core.dll"
[ -z "$(find "$drive" -name 'Делопроизводство Ворнеталь.lnk')" ] || fail "the uninstaller left the Start-menu entry"
after=$(cd "$base" && find . -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || fail "the uninstaller changed c:\\Tavrix\\base"
echo "uninstalled: the programs are gone, c:\\Tavrix\\base is as the demo left it"
