#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested.
# Quiet and quick when everything is already there.
set -euo pipefail

# To build and play.
packages=(
    cmake make g++ pkg-config
    libsdl2-dev libsdl2-image-dev
)
# To build the browser version (./web.sh, or --web): Emscripten, which
# brings its own node modules.
web_packages=(emscripten)
# To test: unit tests and benchmarks, the real-window tests under Xvfb, the
# sanitizer and fuzzing builds with clang, the static checks, and the browser
# version with its unit tests under node and its page in headless Chromium.
if [[ "${1:-}" == "--test" ]]; then
    packages+=(libgtest-dev libgmock-dev googletest libbenchmark-dev
               libx11-dev xvfb xdotool x11-utils imagemagick desktop-file-utils
               clang libclang-rt-14-dev clang-tidy cppcheck valgrind
               "${web_packages[@]}" chromium python3-websocket)
elif [[ "${1:-}" == "--web" ]]; then
    packages+=("${web_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
