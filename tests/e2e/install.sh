#!/bin/bash
# install.sh CMAKE BUILD: `cmake --install` into a fresh prefix lays out the
# program (stripped) beside its atlas, the launcher, the desktop entry and
# its AppStream metadata (valid under appstreamcli validate --strict, without
# the network, which would fetch the screenshot), the icon, the manual page and the copyright; the launcher, started from
# elsewhere, becomes the installed game (same process), maps the Form1 window
# and ends with exit code 0 on a close request. Removing every file that
# install_manifest.txt lists leaves no file under the prefix.
source "$(dirname "$0")/lib.sh"

cmake=$1
build=$2
prefix="$E2E_WORK/prefix"
e2e_need xdotool identify desktop-file-validate readelf appstreamcli

e2e_keep_manifest "$build"
timeout 60 "$cmake" --install "$build" --prefix "$prefix" >"$E2E_WORK/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(cat "$E2E_WORK/install.log")"
cp "$build/install_manifest.txt" "$E2E_WORK/manifest" || e2e_fail "no install_manifest.txt"
! grep -vq "^$prefix/" "$E2E_WORK/manifest" ||
    e2e_fail "install_manifest.txt lists files outside $prefix: $(cat "$E2E_WORK/manifest")"

for file in libexec/stickgame/stickgame libexec/stickgame/stick.bmp \
    share/applications/stickgame.desktop share/metainfo/stickgame.metainfo.xml share/icons/hicolor/64x64/apps/stickgame.png \
    share/man/man6/stickgame.6.gz share/doc/stickgame/copyright; do
    [[ -f "$prefix/$file" ]] || e2e_fail "$file is not installed"
done
for program in bin/stickgame libexec/stickgame/stickgame; do
    [[ -x "$prefix/$program" ]] || e2e_fail "$program is not executable"
done
cmp -s "$build/stick.bmp" "$prefix/libexec/stickgame/stick.bmp" ||
    e2e_fail "the installed stick.bmp differs from the build's"
size=$(identify -format '%m %wx%h' "$prefix/share/icons/hicolor/64x64/apps/stickgame.png") ||
    e2e_fail "the icon cannot be read"
[[ "$size" == "PNG 64x64" ]] || e2e_fail "the icon is '$size', expected 'PNG 64x64'"
desktop-file-validate "$prefix/share/applications/stickgame.desktop" ||
    e2e_fail "the desktop entry does not validate"
appstreamcli validate --strict --no-net "$prefix/share/metainfo/stickgame.metainfo.xml" \
    >"$E2E_WORK/appstream.log" 2>&1 ||
    e2e_fail "the AppStream metadata does not validate: $(cat "$E2E_WORK/appstream.log")"
! readelf -S "$prefix/libexec/stickgame/stickgame" | grep -qE '\.(debug_info|symtab)\b' ||
    e2e_fail "the installed program is not stripped"
e2e_ok "installed files in place"

e2e_start_xvfb
cd "$E2E_WORK"
e2e_start_game "$prefix/bin/stickgame"
window=$(e2e_find_window Form1 10)
running=$(readlink "/proc/$E2E_GAME_PID/exe") || e2e_fail "cannot read what process $E2E_GAME_PID runs"
[[ "$running" == "$prefix/libexec/stickgame/stickgame" ]] ||
    e2e_fail "the launcher's process runs $running, not the installed program"
e2e_ok "the launcher started the installed game; window Form1 mapped ($window)"
e2e_request_close "$window"
e2e_wait_game 5
[[ $E2E_GAME_CODE -eq 0 ]] || e2e_fail "the installed game ended with exit code $E2E_GAME_CODE"
e2e_ok "the close request ended the installed game with exit code 0"

xargs -d '\n' rm -- <"$E2E_WORK/manifest" || e2e_fail "cannot remove the installed files"
left=$(find "$prefix" -type f)
[[ -z "$left" ]] || e2e_fail "files left after removing those in install_manifest.txt: $left"
e2e_ok "removing the files in install_manifest.txt leaves none behind"
