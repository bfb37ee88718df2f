#!/bin/sh
# The Debian package of this build, checked as an administrator's machine would take it: made by CPack,
# lintian without errors, the desktop entry and the AppStream metadata valid; then unpacked into a
# temporary root (nothing goes into the machine's /usr), where the base tool makes a demo folder and the
# program, run offscreen, shows the decree journal's last record and names itself by the desktop entry
# (which is how task bars find its icon).
# $1: the build folder; $2: the probe library that reads what the program shows; $3: the version of the
# build's project().
set -eu
build=$1
probe=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
set -- "$work"/out/*.deb
[ -f "$1" ] || fail "cpack made no package"
deb=$1
echo "package: $(basename "$deb")"

lintian --fail-on error "$deb" 2>/dev/null || fail "lintian reports errors"
echo "lintian: no error"

dpkg-deb -x "$deb" "$work/root"
root=$work/root
desktop-file-validate "$root/usr/share/applications/ru.vornetal.vedomir.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "$root/usr/share/metainfo/ru.vornetal.vedomir.metainfo.xml" ||
  fail "AppStream metadata invalid"
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
  [ -s "$root/usr/share/icons/hicolor/$size/apps/ru.vornetal.vedomir.png" ] || fail "no $size icon"
done
[ -s "$root/usr/share/man/man1/vedomir-base.1.gz" ] || fail "no manual page of vedomir-base"

home=$work/home
mkdir "$home"
HOME="$home" "$root/usr/bin/vedomir-base" demo >"$work/demo.log" || { cat "$work/demo.log"; fail "demo failed"; }
base=$home/Tavrix/base
[ -f "$base/J3.db" ] || fail "the demo made no decree journal"

# One version, the build's project(): in the package's name, control file and changelog, and in what both
# programs print, with the layout of the tables the base tool has just written.
[ "$(basename "$deb")" = "vedomir_${version}_amd64.deb" ] || fail "the package $(basename "$deb") is not of version $version"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's control file says $(dpkg-deb -f "$deb" Version)"
layout=$(sqlite3 "$base/J3.db" 'PRAGMA user_version')
for program in vedomir vedomir-base; do
  said=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --version) || fail "$program --version failed"
  [ "$said" = "$program $version, формат таблиц базы $layout" ] || fail "$program --version says «$said»"
done
zcat "$root/usr/share/doc/vedomir/changelog.gz" | head -n 1 | grep -q "^vedomir ($version)" ||
  fail "the package's changelog does not begin with version $version"
echo "version: $version in the package, its changelog and both programs' --version"

# The journal's last record in the order of its primary index, the journal number, read by sqlite3
# through the package's collation extension.
set -- "$root"/usr/lib/*/vedomir/vedomir_rukey.so
[ -f "$1" ] || fail "the package holds no collation extension"
last=$(sqlite3 -cmd ".load $1" "$base/J3.db" 'SELECT Nom FROM "J3.db" ORDER BY Nom COLLATE RU_KEY DESC LIMIT 1')
[ -n "$last" ] || fail "sqlite3 cannot read the journal through the package's collation extension"
echo "collation extension: $(basename "$1")"
day=$(sqlite3 "$base/J3.db" "SELECT Date FROM \"J3.db\" WHERE Nom = '$last'")
expected="$last $(date -d "$day" +%d.%m.%Y) ru.vornetal.vedomir"

shown=$(HOME="$home" QT_QPA_PLATFORM=offscreen LD_PRELOAD="$probe" timeout 60 "$root/usr/bin/vedomir" 2>"$work/run.log") ||
  { cat "$work/run.log"; fail "the program from the package did not run to its end"; }
[ "$shown" = "$expected" ] ||
  fail "the program shows «$shown»; the journal's last record and the desktop entry are «$expected»"
echo "the program from the package shows the decree journal's last record and its desktop entry: $shown"
