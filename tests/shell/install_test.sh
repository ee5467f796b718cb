#!/usr/bin/env bash
# Installs the build into a staging folder and checks the installed tree, the desktop entry,
# the case-file type and the list-view library. Arguments: the build folder, a scratch folder,
# the control probe.
set -euo pipefail
build="$1"
stage="$2/stage"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"
fail() { echo "FAIL: $*" >&2; exit 1; }

for f in lib/zeltan/zeltan lib/zeltan/libzeltan_platform.so lib/zeltan/libzeltan_platform_ui.so \
         lib/zeltan/ZELTAN.INI lib/zeltan/SOURCES.INI lib/zeltan/model.gms lib/zeltan/ZRA.htm \
         lib/zeltan/ZMARA.htm lib/zeltan/samples/Sample.zeltan lib/zeltan/modelsys/gams \
         lib/zeltan/liblorvax.so lib/zeltan/modelMAW.gms lib/zeltan/modelMAT.gms \
         share/applications/zeltan.desktop share/mime/packages/zeltan.xml \
         share/icons/hicolor/scalable/apps/zeltan.svg; do
  [ -e "$root/$f" ] || fail "missing $f"
done
[ -x "$root/lib/zeltan/zeltan" ] || fail "program not executable"
[ "$(readlink "$root/bin/zeltan")" = "../lib/zeltan/zeltan" ] || fail "bin/zeltan is no link to the program"
# The configuration names the installed modelling system, not the build's.
grep -q "^SYSDIR=/usr/lib/zeltan/modelsys"$'\r'"\$" "$root/lib/zeltan/ZELTAN.INI" || fail "ZELTAN.INI: $(head -c 300 "$root/lib/zeltan/ZELTAN.INI")"
# The installed programs find their libraries.
# ldd's whole output is taken first: grep -q ending the pipe early would fail it under pipefail.
libs=$(ldd "$root/lib/zeltan/zeltan")
grep -q "libzeltan_platform_ui.so => $root/lib/zeltan/" <<<"$libs" || fail "zeltan: $(grep zeltan <<<"$libs")"
libs=$(ldd "$root/lib/zeltan/modelsys/gams")
grep -q "libzeltan_platform.so => $root/lib/zeltan/" <<<"$libs" || fail "gams: $(grep zeltan <<<"$libs")"
libs=$(ldd "$root/lib/zeltan/liblorvax.so")
grep -q "libzeltan_platform_ui.so => $root/lib/zeltan/" <<<"$libs" || fail "liblorvax: $(grep zeltan <<<"$libs")"
# The program finds the list-view library in its own folder, registers and loads it.
settings="$2/probe-settings"
rm -rf "$settings"
mkdir -p "$settings"
loaded=$(ZELTAN_PROGRAM_DIR="$root/lib/zeltan" QT_QPA_PLATFORM=offscreen "$3" "$settings") || fail "the installed list-view library was not loaded"
[ "$loaded" = "$root/lib/zeltan/liblorvax.so" ] || fail "loaded $loaded instead of the installed library"

desktop-file-validate "$root/share/applications/zeltan.desktop" || fail "desktop entry"
grep -qx 'Exec=zeltan %f' "$root/share/applications/zeltan.desktop" || fail "Exec line"
grep -qx 'MimeType=application/x-zeltan;' "$root/share/applications/zeltan.desktop" || fail "MimeType line"

# The type database built from the installed package maps *.zeltan, and only that, to the type.
mime="$2/mime"
rm -rf "$mime"
mkdir -p "$mime/packages"
cp "$root/share/mime/packages/zeltan.xml" "$mime/packages/"
update-mime-database "$mime"
grep -q '^50:application/x-zeltan:\*\.zeltan$' "$mime/globs2" || fail "globs2: $(cat "$mime/globs2")"
[ "$(grep -c 'application/x-zeltan' "$mime/globs2")" = 1 ] || fail "more than one glob"
echo "install tree, desktop entry and case-file type are as they should be"
