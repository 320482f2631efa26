#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested.
# Quiet and quick when everything is already there.
set -euo pipefail

# To build and play. xfonts-base: SDL's message box on X11 draws with the X
# core fonts, and without them a report reaches stderr only. The Wayland
# backend: libwayland-dev (the client library and wayland-scanner, through
# libwayland-bin), wayland-protocols (xdg-shell, xdg-decoration),
# libdecor-0-dev (the window's decorations where the compositor draws none)
# and libxkbcommon-dev (the keymaps of virtual keyboards). libudev-dev: the
# game controllers' hot-plug announcements, which the windows wait on.
packages=(
    cmake make g++ pkg-config
    libsdl2-dev libsdl2-image-dev libx11-dev libudev-dev
    libwayland-dev libwayland-bin wayland-protocols libdecor-0-dev libxkbcommon-dev
    xfonts-base
)
# To build the browser version (./web.sh, or --web): Emscripten, which
# brings its own node modules; brotli for the site's compressed copies;
# python3 for web/serve.py, ./web.sh's server.
web_packages=(emscripten brotli python3)
# To build the Windows version (./windows.sh, or --windows): mingw-w64's GCC
# with POSIX threads and NSIS for the installer.
windows_packages=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev nsis)
# To test: unit tests and benchmarks, the real-window tests under Xvfb (keys
# typed with XTest, libxtst-dev), the
# sanitizer and fuzzing builds with clang, the static checks, the Debian
# package (dpkg-shlibdeps from dpkg-dev, lintian), and the browser version
# with its unit tests under node and its page in headless Chromium and
# Firefox ESR (driven over WebDriver BiDi with python3-websocket), and the
# Windows version with its tests under 64-bit Wine in Xvfb with openbox as
# the window manager (xmessage, from x11-utils, takes the focus from it);
# git lists the files the layout check reads; a headless sway with grim
# (screenshots) and wtype (keys) for the Wayland tests (sway crashes without
# xkb-data, only recommended), with libdecor's plugin that draws decorations
# (the tests' window through libdecor), KWin (kwin-wayland, without its
# recommends) for the window at a fractional scale, which sway 1.7 does not
# offer, appstream for the metadata check.
if [[ "${1:-}" == "--test" ]]; then
    packages+=(libgtest-dev libgmock-dev googletest libbenchmark-dev
               xvfb libxtst-dev xdotool x11-utils imagemagick desktop-file-utils
               clang libclang-rt-14-dev clang-tidy clang-format cppcheck valgrind
               dpkg-dev file lintian git
               sway xkb-data grim wtype libdecor-0-plugin-1-cairo kwin-wayland appstream
               "${web_packages[@]}" chromium firefox-esr python3-websocket
               "${windows_packages[@]}" wine wine64 openbox)
elif [[ "${1:-}" == "--web" ]]; then
    packages+=("${web_packages[@]}")
elif [[ "${1:-}" == "--windows" ]]; then
    packages+=("${windows_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "installing the Debian packages stickgame needs: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# apt's own progress (the status lines it writes to fd 3), a line at each
# tenth of the way through downloading and through setting up.
show_progress() {
    awk -F: '
        $1 == "dlstatus" || $1 == "pmstatus" {
            phase = $1 == "dlstatus" ? "downloading" : "unpacking and setting up"
            if (phase != shown) { shown = phase; last = -10 }
            tenth = int($3 / 10) * 10
            if (tenth > last) { printf "   %s: %d%%\n", phase, tenth; fflush(); last = tenth }
        }'
}

if ! { $sudo apt-get update -qq >"$log" 2>&1 &&
       $sudo apt-get install -y -qq --no-install-recommends -o APT::Status-Fd=3 \
           "${missing[@]}" 3>&1 >>"$log" 2>&1 | show_progress; }; then
    cat "$log" >&2
    echo "install-deps.sh: apt-get could not install: ${missing[*]}" >&2
    exit 1
fi
