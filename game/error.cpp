#include "game/error.h"

#include <string_view>

GameError::GameError(std::string kind, std::string detail, std::string where)
    : kind_(std::move(kind)) {
    message_ = kind_;
    if (!detail.empty()) {
        message_ += ": " + detail;
    }
    if (!where.empty()) {
        message_ += " in " + where;
    }
}

namespace {

// The file's path from its room on ("game/level.cpp"), not the build machine's.
std::string_view ShortPath(std::string_view path) {
    const auto room = path.rfind("/game/");
    return room == std::string_view::npos ? path : path.substr(room + 1);
}

} // namespace

std::string DescribeLocation(const CodePlace& place) {
    std::string text(place.function);
    text += " (";
    text += ShortPath(place.file);
    text += ":" + std::to_string(place.line) + ")";
    return text;
}
