#!/usr/bin/env bash
# Builds the browser version into build-web/ and serves build-web/site/ on
# http://127.0.0.1:8000/ (this machine only) with web/serve.py until Ctrl+C.
#   ./web.sh             build, then serve
#   ./web.sh --port N    build, then serve on port N (1 to 65535)
#   ./web.sh --build     only build
#   ./web.sh --help      say how to use it
# The port is checked before the build, once what it needs is installed (a
# number, and nothing else listening on it), so that a taken one is said at
# once, not after the build. Exits 2
# on a bad argument, 1 when the port cannot be listened on, 0 after Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")"
python=/usr/bin/python3
usage="usage: ./web.sh [--port N | --build]
Builds the browser version into build-web/site/ and serves it on
http://127.0.0.1:N/ (this machine only; N is 8000 unless given) until Ctrl+C.
--build only builds it."
build_only=false
serve=()
while [[ $# -gt 0 ]]; do
    case $1 in
        -h | --help) echo "$usage"; exit 0 ;;
        --build) build_only=true ;;
        --port)
            if [[ $# -lt 2 ]]; then
                echo "--port needs a number after it, e.g. ./web.sh --port 8080" >&2
                exit 2
            fi
            serve=(--port "$2")
            shift
            ;;
        --port=*) serve=(--port "${1#--port=}") ;;
        *) printf "unknown option '%s'\n%s\n" "$1" "$usage" >&2; exit 2 ;;
    esac
    shift
done
if $build_only && [[ ${#serve[@]} -gt 0 ]]; then
    echo "--build only builds, so it takes no --port: leave out one of them" >&2
    exit 2
fi
scripts/install-deps.sh --web
$build_only || "$python" web/serve.py --check "${serve[@]}" || exit
# A player's build leaves the tests out; a build folder that test.sh made
# keeps its own choice.
options=()
[[ -f build-web/CMakeCache.txt ]] || options=(-DSTICKGAME_TESTS=OFF)
scripts/build-web.sh "${options[@]}"
echo "Built the browser version in build-web/site/"
$build_only && exit 0
exec "$python" web/serve.py "${serve[@]}" build-web/site
