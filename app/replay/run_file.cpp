/*
 * Turns a run into text and text back into a run. Reading is strict: a Reader takes one line at a
 * time off the front of the text, splits it at spaces and appends what it says to the run. The
 * first fault fills in the problem and ends the reading with false. The header must come first,
 * since the later pass numbers are checked against its pass count. Writing makes no checks, so it
 * relies on the run already being in order.
 */
#include "app/replay/run_file.h"

#include <charconv>

namespace replay {

namespace {

// The codes of the three keys the file spells by letter. KeyCode and KeyName share them, so that a
// key written by one reads back the same through the other.
constexpr uint8_t kKeyW = 17;
constexpr uint8_t kKeyA = 30;
constexpr uint8_t kKeyD = 32;
constexpr size_t kHashDigits = 64;

// The words of one line, split at single spaces.
std::vector<std::string_view> Words(std::string_view line) {
    // The result is never empty: an empty line gives one empty word, so callers may read words[0].
    // For "key 12" the loop pushes "key", goes on from 4, pushes "12" and stops at 7, past the
    // size of 6. Two spaces together give an empty word between them, which gets the line refused.
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// A whole decimal number of 0 or more, or -1.
int64_t Number(std::string_view word) {
    int64_t value = -1;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops without an error at the first character that does not fit, so the test of
    // its end is what refuses "12x". An empty word or a number too large for 64 bits sets the
    // error.
    if (error != std::errc() || end != word.data() + word.size() || value < 0) {
        return -1;
    }
    return value;
}

bool IsHash(std::string_view word) {
    // Capitals are refused because hashes are compared as text and Sha256Hex writes lower case.
    return word.size() == kHashDigits &&
           word.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A key name's set-1 code, or 0 when it names none.
uint8_t KeyCode(std::string_view word) {
    if (word == "W") {
        return kKeyW;
    }
    if (word == "A") {
        return kKeyA;
    }
    if (word == "D") {
        return kKeyD;
    }
    const int64_t code = Number(word);
    // Number's -1 falls below 1 and gives 0 too. The range is tested before the cast, which would
    // turn 257 into 1.
    return code >= 1 && code <= 255 ? static_cast<uint8_t>(code) : 0;
}

// Reads a file line by line, in the order its parts come.
class Reader {
  public:
    Reader(std::string_view text, Run& run, RunProblem& problem)
        : text_(text), run_(run), problem_(problem) {}

    bool Read();

  private:
    bool NextLine();
    bool Fail(const std::string& what);
    bool Ended(const std::string& what);
    bool Header();
    bool Named(std::string_view name, std::string_view& value);
    bool Pass(std::string_view word, int64_t& pass);
    bool Key(const std::vector<std::string_view>& words);
    bool Check(const std::vector<std::string_view>& words);
    bool Line(const std::vector<std::string_view>& words);
    bool End();

    // What is still to be read. line_ and the words cut from it point into the caller's text, so
    // they stay good after the next NextLine.
    std::string_view text_;
    Run& run_;
    RunProblem& problem_;
    std::string_view line_;
    // The line last taken, from 1. Since no line is numbered 0, a problem line of 0 means that
    // nothing was refused yet.
    int64_t lineNumber_ = 0;
};

bool Reader::Fail(const std::string& what) {
    problem_.line = lineNumber_;
    problem_.what = what;
    return false;
}

// After NextLine found no line: `what`, at the line after the last, unless
// NextLine refused a line.
bool Reader::Ended(const std::string& what) {
    // NextLine returns false both at the end of the text and for a line it refused. A line number
    // already set means the second, whose message must stay.
    if (problem_.line != 0) {
        return false;
    }
    ++lineNumber_;
    return Fail(what);
}

// The next line into line_; false at the end of the text or at a line that
// is too long or not text.
bool Reader::NextLine() {
    if (text_.empty()) {
        return false;
    }
    ++lineNumber_;
    const size_t end = text_.find('\n');
    line_ = text_.substr(0, end);
    // A line break at the very end leaves nothing and begins no further line, but a blank line
    // after it counts as one.
    text_ = end == std::string_view::npos ? std::string_view() : text_.substr(end + 1);
    // Lets files with Windows line breaks read the same. Only one is taken off; a second is
    // refused below as a control byte.
    if (!line_.empty() && line_.back() == '\r') {
        line_.remove_suffix(1);
    }
    // Plain ASCII only: even a tab (0x09) is refused. This comes before the length test, so that a
    // binary file is called that and not just a long line.
    for (const char c : line_) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            return Fail("the line holds bytes that are not text: this is not a replay file");
        }
    }
    if (line_.size() > kMaxLineLength) {
        return Fail("the line is longer than " + std::to_string(kMaxLineLength) + " characters");
    }
    return true;
}

// "name value" as the next line, its value in `value`.
bool Reader::Named(std::string_view name, std::string_view& value) {
    if (!NextLine()) {
        return Ended("the file ends where its \"" + std::string(name) + "\" line should be");
    }
    const std::vector<std::string_view> words = Words(line_);
    if (words.size() != 2 || words[0] != name || words[1].empty()) {
        return Fail("\"" + std::string(name) + " ...\" was expected here");
    }
    value = words[1];
    return true;
}

bool Reader::Header() {
    if (!NextLine()) {
        return Ended("the file is empty");
    }
    const std::vector<std::string_view> words = Words(line_);
    if (words.size() != 3 || words[0] != "stickgame" || words[1] != "replay") {
        return Fail("this is not a stickgame replay (it does not begin with \"stickgame replay " +
                    std::to_string(kFormatVersion) + "\")");
    }
    // Judged before the other header lines are read, so that a newer format is reported as newer
    // and not as a fault in some line it changed.
    const int64_t version = Number(words[2]);
    if (version < 1) {
        return Fail("the format's version \"" + std::string(words[2]) + "\" is not a number");
    }
    if (version > kFormatVersion) {
        return Fail("the replay is in format " + std::to_string(version) +
                    ", written by a newer stickgame; this one reads format " +
                    std::to_string(kFormatVersion));
    }
    std::string_view game, atlas, passes;
    if (!Named("game", game) || !Named("atlas", atlas)) {
        return false;
    }
    if (!IsHash(atlas)) {
        return Fail("the atlas's SHA-256 must be 64 lower-case hexadecimal digits");
    }
    if (!Named("passes", passes)) {
        return false;
    }
    run_.game = game;
    run_.atlas = atlas;
    // Number gives -1 for a word that is no number, and the range test below refuses it along with
    // 0.
    run_.passes = Number(passes);
    if (run_.passes < 1 || run_.passes > kMaxPasses) {
        return Fail("the run's length must be 1 to " + std::to_string(kMaxPasses) +
                    " passes (a day of play), not \"" + std::string(passes) + "\"");
    }
    return true;
}

// A pass number of the run.
bool Reader::Pass(std::string_view word, int64_t& pass) {
    pass = Number(word);
    // Passes count from 1, so this catches both 0 and Number's -1.
    if (pass < 1) {
        return Fail("\"" + std::string(word) + "\" is not a pass number");
    }
    if (pass > run_.passes) {
        return Fail("pass " + std::to_string(pass) + " is beyond the run's end at pass " +
                    std::to_string(run_.passes));
    }
    return true;
}

// key PASS down|up KEY
bool Reader::Key(const std::vector<std::string_view>& words) {
    if (words.size() != 4 || (words[2] != "down" && words[2] != "up")) {
        return Fail(R"(a key change is "key PASS down KEY" or "key PASS up KEY")");
    }
    int64_t pass = 0;
    if (!Pass(words[1], pass)) {
        return false;
    }
    // Several keys may change in one pass, so equal numbers are fine: 12, 12, 15 is in order; 15,
    // 12 is not.
    if (!run_.keys.empty() && pass < run_.keys.back().pass) {
        return Fail("pass " + std::to_string(pass) + " comes after pass " +
                    std::to_string(run_.keys.back().pass) + ": key changes go in pass order");
    }
    const uint8_t code = KeyCode(words[3]);
    if (code == 0) {
        return Fail("\"" + std::string(words[3]) +
                    "\" is no key (W, A, D, or a key code from 1 to 255)");
    }
    run_.keys.push_back({pass, code, words[2] == "down"});
    return true;
}

// check PASS WORLD FRAME
bool Reader::Check(const std::vector<std::string_view>& words) {
    if (words.size() != 4 || !IsHash(words[2]) || !IsHash(words[3])) {
        return Fail("a checkpoint is \"check PASS WORLD FRAME\", the two as 64 lower-case "
                    "hexadecimal digits");
    }
    int64_t pass = 0;
    if (!Pass(words[1], pass)) {
        return false;
    }
    // Unlike key changes, a second checkpoint for the same pass is refused.
    if (!run_.checks.empty() && pass <= run_.checks.back().pass) {
        return Fail("pass " + std::to_string(pass) + " comes after pass " +
                    std::to_string(run_.checks.back().pass) +
                    ": checkpoints go in pass order, one a pass");
    }
    run_.checks.push_back({pass, std::string(words[2]), std::string(words[3])});
    return true;
}

// The last line: the run's checkpoint at its last pass is there, and
// nothing comes after.
bool Reader::End() {
    // Checkpoints rise and none lies beyond the run's end, so looking at the last one is enough.
    if (run_.checks.empty() || run_.checks.back().pass != run_.passes) {
        return Fail("the run ends without its checkpoint at its last pass, " +
                    std::to_string(run_.passes));
    }
    if (NextLine()) {
        return Fail("there is more after \"end\"");
    }
    // A line NextLine refused after "end" also brings us here, with the problem set; only the true
    // end of the text gives true.
    return problem_.line == 0;
}

// One line after the header.
bool Reader::Line(const std::vector<std::string_view>& words) {
    if (words[0] == "key") {
        if (!run_.checks.empty()) {
            return Fail("a key change after the checkpoints: key changes come first");
        }
        return Key(words);
    }
    if (words[0] == "check") {
        return Check(words);
    }
    return Fail("\"" + std::string(words[0]) + "\" begins no line of a replay");
}

// The header, the key changes, the checkpoints, "end", and nothing after.
bool Reader::Read() {
    if (!Header()) {
        return false;
    }
    while (NextLine()) {
        const std::vector<std::string_view> words = Words(line_);
        if (words.size() == 1 && words[0] == "end") {
            return End();
        }
        if (!Line(words)) {
            return false;
        }
    }
    return Ended("the file ends before its \"end\" line: it was cut short");
}

} // namespace

std::string KeyName(uint8_t code) {
    switch (code) {
    case kKeyW:
        return "W";
    case kKeyA:
        return "A";
    case kKeyD:
        return "D";
    default:
        // KeyCode reads the number back for 1 to 255; it takes 0 for no key.
        return std::to_string(code);
    }
}

std::string WriteRun(const Run& run) {
    // For ReadRun to take the text again, the game must be a single word, the passes must be in
    // order and the last checkpoint must be at the last pass.
    std::string text = "stickgame replay " + std::to_string(kFormatVersion) + "\n";
    text += "game " + run.game + "\n";
    text += "atlas " + run.atlas + "\n";
    text += "passes " + std::to_string(run.passes) + "\n";
    for (const KeyChange& key : run.keys) {
        text += "key " + std::to_string(key.pass) + (key.down ? " down " : " up ") +
                KeyName(key.code) + "\n";
    }
    for (const Checkpoint& check : run.checks) {
        text +=
            "check " + std::to_string(check.pass) + " " + check.world + " " + check.frame + "\n";
    }
    text += "end\n";
    return text;
}

bool ReadRun(std::string_view text, Run& run, RunProblem& problem) {
    // The Reader only appends, so an earlier run's keys would mix with the new ones, and it needs
    // the problem's line to begin at 0. After a failure `run` holds what was read before the
    // fault.
    run = Run{};
    problem = RunProblem{};
    return Reader(text, run, problem).Read();
}

} // namespace replay
