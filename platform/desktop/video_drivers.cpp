/*
 * Cuts a driver list into names in one left-to-right pass, leaving their case as it is.
 */
#include "platform/desktop/video_drivers.h"

namespace platform {

// Splits at each comma and trims the spaces of each name.
std::vector<std::string> VideoDriverNames(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        const size_t first = list.find_first_not_of(' ', start);
        // A blank piece finds its first non-space at or past its end: in "a, ,b" the piece from 2
        // finds 3.
        if (first != std::string::npos && first < end) {
            const size_t last = list.find_last_not_of(' ', end - 1);
            names.push_back(list.substr(first, last + 1 - first));
        }
        start = end + 1;
    }
    return names;
}

} // namespace platform
