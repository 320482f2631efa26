#!/bin/bash
# deb.sh CPACK BUILD VERSION: `cpack -G DEB` on the build makes
# stickgame_VERSION_amd64.deb holding exactly the game's files (the program
# stripped), depending on the shared libraries it links and on a plugin for
# libdecor to draw the window's decorations with, and recommending the
# X core fonts; lintian finds nothing in it, not even an info tag (among
# those: hardening-no-bindnow, hardening-no-fortify-functions), and its
# program is built with the stack protector, which lintian does not look for.
# Installed with dpkg into an empty root it starts from /usr/games and maps
# its window; removed, it leaves no file behind.
source "$(dirname "$0")/../e2e/lib.sh"

cpack=$1
build=$2
version=$3
deb="$E2E_WORK/stickgame_${version}_amd64.deb"
e2e_need dpkg-deb dpkg-shlibdeps lintian readelf xdotool

e2e_keep_manifest "$build"
timeout 120 "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_WORK" \
    >"$E2E_WORK/cpack.log" 2>&1 || e2e_fail "cpack failed: $(cat "$E2E_WORK/cpack.log")"
[[ -f "$deb" ]] || e2e_fail "cpack made no $(basename "$deb"): $(ls "$E2E_WORK")"
e2e_ok "cpack made $(basename "$deb")"

# The files, folders left out: exactly these.
expected="./usr/games/stickgame
./usr/libexec/stickgame/stick.bmp
./usr/libexec/stickgame/stickgame
./usr/share/applications/stickgame.desktop
./usr/share/doc/stickgame/changelog.gz
./usr/share/doc/stickgame/copyright
./usr/share/icons/hicolor/64x64/apps/stickgame.png
./usr/share/man/man6/stickgame.6.gz
./usr/share/metainfo/stickgame.metainfo.xml"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[[ "$files" == "$expected" ]] || e2e_fail "the package holds: $files"
e2e_ok "the package holds the game's files and no others"

depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libx11-6 libudev1 libwayland-client0 libdecor-0-0 \
    libxkbcommon0 libstdc++6 libc6; do
    grep -qxF "$library" <<<"$names" || e2e_fail "Depends lacks $library: $depends"
done
grep -qxF "libdecor-0-plugin-1-cairo | libdecor-0-plugin-1" <<<"$(sed 's/, */\n/g' <<<"$depends")" ||
    e2e_fail "Depends lacks a plugin for libdecor (libdecor-0-plugin-1-cairo | libdecor-0-plugin-1): $depends"
[[ "$(dpkg-deb -f "$deb" Recommends)" == "xfonts-base" ]] ||
    e2e_fail "Recommends is '$(dpkg-deb -f "$deb" Recommends)', not xfonts-base"
e2e_ok "Depends: $depends; Recommends: xfonts-base"

# --fail-on counts only the tags shown: info tags need --display-info.
lintian --display-info --fail-on error,warning,info "$deb" >"$E2E_WORK/lintian.log" 2>&1 ||
    e2e_fail "lintian: $(cat "$E2E_WORK/lintian.log")"
e2e_ok "lintian: no errors, no warnings, no info tags"

# An empty root with an empty dpkg database.
root="$E2E_WORK/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" \
    >"$E2E_WORK/dpkg.log" 2>&1 || e2e_fail "dpkg -i failed: $(cat "$E2E_WORK/dpkg.log")"
program="$root/usr/libexec/stickgame/stickgame"
sections=$(readelf -S "$program") || e2e_fail "readelf cannot read the installed program"
! grep -qE '\.(debug_info|symtab|comment)\b' <<<"$sections" ||
    e2e_fail "the installed program is not stripped"
e2e_ok "installed into an empty root; the program is stripped ($(stat -c %s "$program") bytes)"
symbols=$(readelf -W --dyn-syms "$program") || e2e_fail "readelf cannot read the program's symbols"
grep -qE ' __stack_chk_fail(@|$)' <<<"$symbols" ||
    e2e_fail "the installed program has no stack protector (it does not call __stack_chk_fail)"
e2e_ok "the installed program checks its stack canaries"

e2e_start_xvfb
cd "$E2E_WORK" || e2e_fail "cannot enter $E2E_WORK"
e2e_start_game "$root/usr/games/stickgame"
window=$(e2e_find_window Form1 10)
e2e_request_close "$window"
e2e_wait_game 5
[[ $E2E_GAME_CODE -eq 0 ]] || e2e_fail "the installed game ended with exit code $E2E_GAME_CODE"
e2e_ok "the installed launcher started the game; a close request ended it with 0"

dpkg --root="$root" --force-script-chrootless -r stickgame >>"$E2E_WORK/dpkg.log" 2>&1 ||
    e2e_fail "dpkg -r failed: $(cat "$E2E_WORK/dpkg.log")"
left=$(cd "$root" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg*')
[[ -z "$left" ]] || e2e_fail "removing the package left: $left"
e2e_ok "removed, it left nothing behind"
