#!/usr/bin/env bash
# reproducible.sh deb|windows BUILD: the packages of BUILD (a build folder of
# this source, build/ or build-windows/) against those of a second build of
# the same source copied into a folder of another name, made now: each
# package must be the same bytes, with the same SHA256SUMS, and no shipped
# file may hold either source folder's path. Only the game and its package
# files are built the second time (no tests), and each side is packed once.
# KEEP=1 keeps the work folder in /tmp to look into.
set -euo pipefail
kind=$1
build=$(cd "$2" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/stickgame-reproducible.XXXXXX)
trap '[[ -n "${KEEP:-}" ]] || rm -rf "$work"' EXIT

fail() {
    echo "reproducible.sh: $*" >&2
    exit 1
}

case "$kind" in
deb) preset=test generators=DEB ;;
windows) preset=windows generators="ZIP;NSIS" ;;
*) fail "no such kind of package: $kind (deb or windows)" ;;
esac

# The source as git has it (with files not yet committed), elsewhere.
other="$work/another folder/stickgame-copy"
mkdir -p "$other"
(cd "$source" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 cp --parents -t "$other")
copy_build="$other/$(basename "$build")"
{ cmake -S "$other" --preset "$preset" -DSTICKGAME_TESTS=OFF -DSTICKGAME_BENCH=OFF &&
    cmake --build "$copy_build" -j 6; } >"$work/build.log" 2>&1 ||
    fail "the second build failed: $(tail -n 30 "$work/build.log")"

# Each build packed into a folder of its own: this checkout's dated at its
# commit by cpack, the copy, which is no git checkout, given that date.
epoch=$(git -C "$source" log -1 --format=%ct)
for side in one two; do
    from=$build dates=()
    [[ $side == two ]] && from=$copy_build dates=("SOURCE_DATE_EPOCH=$epoch")
    env -u SOURCE_DATE_EPOCH "${dates[@]}" cpack -G "$generators" \
        --config "$from/CPackConfig.cmake" -B "$work/$side" >"$work/cpack-$side.log" 2>&1 ||
        fail "cpack failed on $from: $(cat "$work/cpack-$side.log")"
done

packages=$(cd "$work/one" && ls -- *.deb *.zip *.exe 2>/dev/null || true)
[[ -n "$packages" ]] || fail "cpack made no package in $work/one"
for name in $packages SHA256SUMS; do
    cmp -s "$work/one/$name" "$work/two/$name" || fail "$name differs between the two builds"
done
(cd "$work/one" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS does not match"

# No shipped file names a source folder.
mkdir "$work/files"
case "$kind" in
deb) dpkg-deb -x "$work/one"/*.deb "$work/files" ;;
windows) (cd "$work/files" && unzip -q "$work/one"/*.zip) ;;
esac
for folder in "$source" "$other"; do
    if grep -rlF -- "$folder" "$work/files" >"$work/found"; then
        fail "the path $folder is in: $(cat "$work/found")"
    fi
done
echo "the same bytes from $source and $other:"
cat "$work/one/SHA256SUMS"
