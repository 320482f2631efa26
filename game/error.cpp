#include "game/error.h"

#include <algorithm>
#include <string_view>

namespace game {

GameError::GameError(std::string kind, const std::string& detail, const std::string& where,
                     std::string plain)
    : kind_(std::move(kind)), plain_(std::move(plain)) {
    message_ = kind_;
    if (!detail.empty()) {
        message_ += ": " + detail;
    }
    if (!where.empty()) {
        message_ += " in " + where;
    }
}

namespace {

// The file's path from its room on ("game/level.cpp"), not the build machine's
// (the build names the files so already, -ffile-prefix-map; another build may
// give the whole path).
std::string_view ShortPath(std::string_view path) {
    constexpr std::string_view kRooms[] = {"/game/", "/directx/", "/app/", "/platform/", "/tests/"};
    for (const std::string_view room : kRooms) {
        if (path.starts_with(room.substr(1))) {
            return path;
        }
    }
    auto first = std::string_view::npos;
    for (const std::string_view room : kRooms) {
        first = std::min(first, path.find(room));
    }
    return first == std::string_view::npos ? path : path.substr(first + 1);
}

} // namespace

std::string DescribeLocation(const CodePlace& place) {
    const std::string_view file = ShortPath(place.file);
    const std::string line = std::to_string(place.line);
    std::string text;
    // The 4 counts the added " (", ":" and ")".
    text.reserve(std::char_traits<char>::length(place.function) + file.size() + line.size() + 4);
    text.append(place.function).append(" (").append(file).append(":").append(line).append(")");
    return text;
}

} // namespace game
