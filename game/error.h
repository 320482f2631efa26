// The program's one error type. Every fault the game can meet — a table
// subscript out of range, a 32-bit counter overflowing, a floating-point
// result that is infinite, NaN or too large for a float, a failed call into the
// graphics or input API — is raised as a GameError. Only the keyboard handler
// catches it; anywhere else it ends the program with a report of what().
#pragma once

#include <exception>
#include <string>

namespace game {

// A place in the code: the file, line and function of the call that took it as
// a default argument (CodePlace where = CodePlace::Here()).
struct CodePlace {
    const char* file;
    int line;
    const char* function;

    static constexpr CodePlace Here(const char* file = __builtin_FILE(),
                                    int line = __builtin_LINE(),
                                    const char* function = __builtin_FUNCTION()) {
        return {file, line, function};
    }
};

class GameError : public std::exception {
  public:
    // `kind` names the error ("Subscript out of range"), `detail` what it was
    // about ("vertex index 601"), `where` the place it happened. `plain`, when
    // given, says in a player's words what went wrong ("its picture file was
    // not found: /games/stick.bmp").
    GameError(std::string kind, const std::string& detail, const std::string& where,
              std::string plain = {});

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Kind() const { return kind_; }
    const std::string& Plain() const { return plain_; }

  private:
    std::string kind_;
    std::string message_;
    std::string plain_;
};

// "AddBlock (game/level.cpp:31)": the function and line of a place in the code.
std::string DescribeLocation(const CodePlace& place);

} // namespace game
