# shellcheck shell=bash
# Sourced by test.sh and scripts/windows-tests.sh: what the logs of a run
# say, read while it runs (how far it is) and after (how many tests, which
# failed). The logs are the build's (build.log, with scripts/progress.sh's
# "## step" lines), ctest's (ctest*.log), Python unittest's run with -v
# (*_test.log), libFuzzer's (fuzz.log), clang-tidy's and cppcheck's.

# duration SECONDS: "45s", "1m 52s".
duration() {
    if (($1 < 60)); then
        echo "$1s"
    else
        echo "$(($1 / 60))m $(($1 % 60))s"
    fi
}

# logs_since FOLDER EPOCH: the *.log files at the top of FOLDER written since
# EPOCH, oldest first, without the stage logs test.sh keeps there.
logs_since() {
    find "$1" -maxdepth 1 -name '*.log' ! -name 'stage-*.log' -newermt "@$2" \
        -printf '%T@ %p\n' 2>/dev/null | sort -n | cut -d' ' -f2-
}

# log_now LOG: what the program writing LOG is doing, in a few words.
log_now() {
    case $(basename "$1") in
        build.log) build_now "$1" ;;
        ctest*.log) ctest_now "$1" ;;
        *_test.log) unittest_now "$1" ;;
        *fuzz.log) fuzz_now "$1" ;;
        clang-tidy.log) echo "clang-tidy, $(grep -c '^[^ ]*clang-tidy[^ ]* ' "$1") files checked" ;;
        cppcheck.log) cppcheck_now "$1" ;;
        clang-format.log) echo "clang-format, checking the layout of every C++ file" ;;
        *) echo "writing $1" ;;
    esac
}

# build_now LOG: "building (63%)", the last step's line, or "configuring".
build_now() {
    local last
    last=$(grep -E '^## |^\[ *[0-9]+%\]' "$1" | tail -n 1)
    if [[ $last =~ ^\[\ *([0-9]+)%\] ]]; then
        echo "building (${BASH_REMATCH[1]}%)"
    elif [[ -n $last ]]; then
        echo "${last#\#\# }"
    else
        echo "configuring"
    fi
}

# ctest_now LOG: "testing, 312 of 445 done (running a, b and 3 more)".
ctest_now() {
    awk '
        /^ *Start +[0-9]+: / { id = $2; sub(":", "", id); name[id] = $3; order[++started] = id }
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
            split($1, count, "/"); done = count[1]; total = count[2]
            id = $3; gsub("[#:]", "", id); finished[id] = 1
        }
        END {
            running = ""; more = 0
            for (i = 1; i <= started; i++) {
                if (order[i] in finished) continue
                if (shown < 2) { running = running (shown ? ", " : "") name[order[i]]; shown++ }
                else more++
            }
            line = total ? sprintf("testing, %d of %d done", done, total) : "testing"
            if (more) running = running " and " more " more"
            if (running != "") line = line " (running " running ")"
            print line
        }' "$1"
}

# unittest_now LOG: "game_test.py, 5 tests done (running test_walk)".
unittest_now() {
    awk -v suite="$(basename "$1" .log).py" '
        /^test[A-Za-z0-9_]* \(/ { current = $1; open = 1 }
        / \.\.\. (ok|FAIL|ERROR|skipped.*|expected failure|unexpected success)$/ ||
        /^(ok|FAIL|ERROR)$/ { done++; open = 0 }
        END {
            line = sprintf("%s, %d tests done", suite, done)
            if (open) line = line " (running " current ")"
            print line
        }' "$1"
}

# fuzz_now LOG: "fuzzing, 262144 runs so far".
fuzz_now() {
    local runs
    runs=$(grep -oE '^#[0-9]+' "$1" | tail -n 1)
    echo "fuzzing${runs:+, ${runs#\#} runs so far}"
}

# cppcheck_now LOG: "cppcheck, 40% of the files checked".
cppcheck_now() {
    local checked
    checked=$(grep -oE "[0-9]+% done" "$1" | tail -n 1)
    echo "cppcheck, ${checked:-0% done}"
}

# log_counts LOG: "TESTS FAILED" for a test log, "RUNS" for a fuzzer's log;
# nothing for a log without counts or a run that did not finish.
log_counts() {
    case $(basename "$1") in
        ctest*.log)
            sed -nE 's/.*tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\2 \1/p' "$1" | tail -n 1
            grep -q "^No tests were found" "$1" && echo "0 0" ;;
        *_test.log)
            awk '/^Ran [0-9]+ tests? in / { total = $2 }
                 /^FAILED \(/ {
                     while (match($0, /(failures|errors)=[0-9]+/)) {
                         number = substr($0, RSTART, RLENGTH); sub(/.*=/, "", number)
                         failed += number; $0 = substr($0, RSTART + RLENGTH)
                     }
                 }
                 END { if (total != "") print total, failed + 0 }' "$1" ;;
        *fuzz.log) sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$1" ;;
    esac
}

# counts_of LOG...: what the logs count together: "445 tests", "445 tests,
# 2 failed", "572758 runs", or nothing.
counts_of() {
    local tests=0 failed=0 runs="" seen=0 log counted total bad
    for log in "$@"; do
        counted=$(log_counts "$log")
        [[ -n $counted ]] || continue
        if [[ $log == *fuzz.log ]]; then
            runs=$((${runs:-0} + counted))
        else
            read -r total bad <<<"$counted"
            tests=$((tests + total)) failed=$((failed + bad)) seen=1
        fi
    done
    local text=""
    ((seen)) && text="$tests test" && ((tests != 1)) && text+=s
    ((failed)) && text+=", $failed failed"
    [[ -n $runs ]] && text="${text:+$text, }$runs runs"
    echo "$text"
}

# ctest_failures LOG: ctest's output without the lines of passed tests,
# starts, its change of folder and its label and time summaries: the
# failed tests with their output, and the list of them.
ctest_failures() {
    awk '
        /^Label Time Summary:/ { skip = 1; next }
        skip && /^$/ { skip = 0; next }
        skip { next }
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .* Passed / { next }
        /^ *Start +[0-9]+: / || /^Internal ctest changing into directory/ { next }
        /^Test project / || /^Total Test time/ { next }
        { print }' "$1" | cat -s
}
