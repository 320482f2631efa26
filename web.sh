#!/usr/bin/env bash
# Builds the browser version into build-web/ and serves it on
# http://127.0.0.1:8000/ (this machine only) until Ctrl+C.
#   ./web.sh           build, then serve
#   ./web.sh --build   only build
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
    "" | --build) ;;
    *) echo "usage: ./web.sh [--build]" >&2; exit 2 ;;
esac
scripts/install-deps.sh --web
# A player's build leaves the tests out; a build folder that test.sh made
# keeps its own choice.
options=()
[[ -f build-web/CMakeCache.txt ]] || options=(-DSTICKGAME_TESTS=OFF)
scripts/build-web.sh "${options[@]}"
echo "Built the browser version in build-web/site/"
[[ "${1:-}" == "--build" ]] && exit 0
echo "Serving http://127.0.0.1:8000/ (Ctrl+C to stop)"
exec /usr/bin/python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/site
