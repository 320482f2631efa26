#!/bin/bash
# Runs the game once on one case's stick.bmp and checks what it did.
#
# Usage: run_case.sh <mode> <case> <program> <make_case.sh> <atlas> [told reason]
#   refused   headless; the game must end by itself, non-zero and not by a
#             signal, with two lines on stderr: "stickgame cannot start: its
#             picture file <told>: <full path of stick.bmp>", then the
#             technical detail in parentheses, naming the path and the reason
#   valgrind  the same under valgrind's memcheck: no invalid access and no
#             definitely lost bytes either
#   shows     under a private Xvfb; the game must open its window and draw
#             the blocks from the picture, and end with 0 on SIGTERM
#
# Each run copies the program into a fresh folder of its own, since the game
# reads stick.bmp from the folder that holds the program file. The folder's
# name has a space, a non-ASCII letter and a newline in it (the report shows
# the newline as \n and stays two lines), and the game runs from another
# folder that holds the shipped atlas as stick.bmp, which it must not take for
# its own.
set -u

mode=$1 name=$2 program=$3 make_case=$4 atlas=$5 told=${6:-} reason=${7:-}

here=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/stick gamé
.XXXXXX")") || exit 1
# The folder as the report writes it.
shown=${here//$'\n'/\\n}
game_pid="" xvfb_pid=""

# Stops whatever this run started and removes its folder.
# shellcheck disable=SC2317 # called by the trap
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$here"
}
trap cleanup EXIT

# Reports the case's failure, with the game's stderr, and ends the run.
fail() {
    echo "case $name: $*" >&2
    if [ -s "$here/stderr" ]; then
        echo "--- the game's stderr:" >&2
        cat "$here/stderr" >&2
    fi
    exit 1
}

cp "$program" "$here/stickgame" || fail "cannot copy the program"
"$make_case" "$name" "$here" "$atlas" || fail "cannot make the case's stick.bmp"
if ! mkdir "$here/elsewhere" || ! cp "$atlas" "$here/elsewhere/stick.bmp" ||
    ! cd "$here/elsewhere"; then
    fail "cannot make the working folder"
fi

# Checks the game's exit code $1 (after a limit of $2 s) and its one line on
# stderr for a refused file.
check_refused() {
    local code=$1
    [ "$code" -eq 124 ] && fail "the game did not end within $2 s"
    [ "$code" -ge 128 ] && fail "the game ended by a signal (exit status $code)"
    [ "$code" -eq 0 ] && fail "the game accepted the file (exit status 0)"
    grep -qiE 'sanitizer|runtime error|segmentation|core dumped|terminate called|abort' \
        "$here/stderr" && fail "the game crashed or a sanitizer spoke"
    local lines first second
    lines=$(wc -l <"$here/stderr")
    [ "$lines" -eq 2 ] || fail "expected two lines on stderr, got $lines"
    first=$(head -n 1 "$here/stderr")
    second=$(tail -n 1 "$here/stderr")
    [ "$first" = "stickgame cannot start: its picture file $told: $shown/stick.bmp" ] ||
        fail "the first line is not 'stickgame cannot start: its picture file $told: $shown/stick.bmp'"
    [[ "$second" == "("*")" ]] || fail "the second line is not the detail in parentheses"
    grep -qF "$shown/stick.bmp: $reason" <<<"$second" ||
        fail "the second line does not say '$shown/stick.bmp: $reason'"
}

# The game headless on a file it must refuse.
run_refused() {
    SDL_VIDEODRIVER=dummy timeout 20 "$here/stickgame" </dev/null >/dev/null 2>"$here/stderr"
    check_refused $? 20
}

# The same under memcheck; valgrind's own report goes to a log of its own.
run_valgrind() {
    command -v valgrind >/dev/null || fail "needs valgrind"
    SDL_VIDEODRIVER=dummy timeout 60 valgrind -q --error-exitcode=99 --leak-check=full \
        --show-leak-kinds=definite --errors-for-leak-kinds=definite \
        --log-file="$here/valgrind.log" "$here/stickgame" </dev/null >/dev/null 2>"$here/stderr"
    local code=$?
    if [ "$code" -eq 99 ] || [ -s "$here/valgrind.log" ]; then
        cat "$here/valgrind.log" >&2
        fail "valgrind found errors (exit status $code)"
    fi
    check_refused "$code" 60
}

# Starts a private Xvfb; sets DISPLAY once it is ready to take clients.
start_xvfb() {
    local number
    exec {ready}< <(exec Xvfb -displayfd 1 -nolisten tcp -screen 0 800x600x24 2>"$here/xvfb.log")
    xvfb_pid=$!
    read -r -t 10 -u "$ready" number || fail "Xvfb did not start: $(cat "$here/xvfb.log")"
    export DISPLAY=":$number"
}

# The picture the game should show. The TGA cases are exact copies of the
# atlas, and ImageMagick 6.9.11 reads bottom-up TGA rows upside down, so
# they are checked against the atlas itself.
picture() {
    case $name in
    tga_*) echo "$atlas" ;;
    *) echo "$here/stick.bmp" ;;
    esac
}

# Cell row $1, column 0 of the case's own picture, as 10 x 10 averaged texels
# in cell$1.png (averaging rides out dithered palettes and the filtering of
# the drawn squares).
make_cell() {
    local size w h
    size=$(identify -format '%w %h' "$(picture)[0]") || return 1
    read -r w h <<<"$size"
    convert "$(picture)[0]" -crop "$((w / 4))x$((h / 4))+0+$(($1 * h / 4))" +repage \
        -resize '10x10!' "$here/cell$1.png"
}

# How closely (-1 to 1) the 50 x 50 square drawn centred at ($1, $2) matches
# cell row $3, both as 10 x 10 averaged texels.
match() {
    convert "$here/shot.png" -crop "50x50+$(($1 - 25))+$(($2 - 25))" +repage -resize '10x10!' \
        "$here/drawn.png" || return 1
    compare -metric NCC "$here/cell$3.png" "$here/drawn.png" null: 2>&1
    true # compare's own status says only whether the two differ
}

# Checks the square at ($1, $2) shows cell row $3 (match at least 0.7) and
# not one of the other rows $4 (each at least 0.1 less).
check_square() {
    local own other row
    own=$(match "$1" "$2" "$3") || fail "cannot compare the square at ($1, $2)"
    echo "case $name: square at ($1, $2) matches row $3 by $own"
    awk -v v="$own" 'BEGIN { exit !(v >= 0.7) }' ||
        fail "the square at ($1, $2) does not show row $3 of the picture (match $own)"
    for row in $4; do
        other=$(match "$1" "$2" "$row") || fail "cannot compare the square at ($1, $2)"
        awk -v v="$own" -v o="$other" 'BEGIN { exit !(v >= o + 0.1) }' ||
            fail "the square at ($1, $2) looks as much like row $row ($other) as row $3 ($own)"
    done
}

# The brightest channel value (0 to 65535) in the 11 x 11 box centred at ($1, $2).
brightest() {
    convert "$here/shot.png" -crop "11x11+$(($1 - 5))+$(($2 - 5))" +repage -format '%[max]' info:
}

# Checks the screenshot shows the level drawn from the picture: a brick
# block (row 2; row 1 holds the same tile), a stone block (row 3), and black
# where nothing is.
check_picture() {
    local row
    for row in 0 1 2 3; do
        make_cell "$row" || fail "ImageMagick cannot read the case's picture"
    done
    check_square 250 250 2 "0 3"
    check_square 100 250 3 "0 1 2"
    [ "$(brightest 600 50)" = 0 ] || fail "(600, 50), where nothing is, is not black"
    [ "$(brightest 250 150)" = 0 ] || fail "(250, 150), between blocks, is not black"
}

# The game on a private display: window, screenshot, SIGTERM.
run_shows() {
    command -v Xvfb xdotool import >/dev/null || fail "needs Xvfb, xdotool and ImageMagick"
    start_xvfb
    "$here/stickgame" </dev/null >/dev/null 2>"$here/stderr" &
    game_pid=$!
    local window
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
    [ -n "$window" ] || fail "no visible Form1 window within 10 s"
    sleep 1
    import -window "$window" "$here/shot.png" || fail "cannot take a screenshot"
    kill -TERM "$game_pid"
    local waited=0
    while kill -0 "$game_pid" 2>/dev/null && [ "$waited" -lt 100 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end within 10 s of SIGTERM"
    wait "$game_pid"
    local code=$?
    game_pid=""
    [ "$code" -eq 0 ] || fail "the game ended with $code after SIGTERM, not 0"
    [ -s "$here/stderr" ] && fail "the game wrote to stderr"
    check_picture
}

case $mode in
refused) run_refused ;;
valgrind) run_valgrind ;;
shows) run_shows ;;
*) fail "unknown mode '$mode'" ;;
esac
exit 0
