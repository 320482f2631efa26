#!/usr/bin/env bash
# record_again.sh MAKE_REPLAY FOLDER STEM: records STEM.keys again on the null
# backend and checks the file is STEM.replay byte for byte: recording is as
# exact as playing.
set -euo pipefail
make_replay=$1 folder=$2 stem=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/stickgame-replay.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$make_replay" "$folder" "$stem.keys" "$work/run.replay"
if ! cmp -s "$work/run.replay" "$stem.replay"; then
    echo "FAIL: recording $stem.keys again differs from $stem.replay:" >&2
    diff "$stem.replay" "$work/run.replay" | head -20 >&2
    exit 1
fi
echo "ok: $stem.keys records as $stem.replay"
