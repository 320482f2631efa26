#include "game/error.h"

#include <algorithm>
#include <string_view>

GameError::GameError(std::string kind, const std::string& detail, const std::string& where)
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
    auto first = std::string_view::npos;
    for (const std::string_view room : {"/game/", "/directx/", "/app/", "/platform/", "/tests/"}) {
        first = std::min(first, path.find(room));
    }
    return first == std::string_view::npos ? path : path.substr(first + 1);
}

} // namespace

std::string DescribeLocation(const CodePlace& place) {
    std::string text(place.function);
    text += " (";
    text += ShortPath(place.file);
    text += ":" + std::to_string(place.line) + ")";
    return text;
}
