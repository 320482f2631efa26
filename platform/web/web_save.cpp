// Saving a file in the browser: the page offers the text as a download
// under the file's name (web/files.js). The browser saves it where its
// player keeps downloads, or asks where; nothing of that comes back to the
// page, so a save the page could hand on counts as done.
#include <string>

#include "platform/system/save_file.h"
#include "platform/web/page_calls.h"

namespace platform {

namespace {

constexpr int32_t kMaxReasonBytes = 1024;

// The page's words for the failed save.
std::string SaveReason() {
    std::string reason(kMaxReasonBytes, '\0');
    stickgame_web_save_reason(reason.data(), kMaxReasonBytes);
    reason.resize(reason.find('\0'));
    return reason;
}

} // namespace

bool CanSaveAt(const std::string& path, std::string& problem) {
    if (path.empty() || path.find('/') != std::string::npos) {
        problem = "a download is named without a folder";
        return false;
    }
    if (stickgame_web_can_save() == 0) {
        problem = "the page cannot offer downloads (its files.js is missing)";
        return false;
    }
    return true;
}

bool SaveWholeFile(const std::string& path, const std::string& text, std::string& problem) {
    if (stickgame_web_save(path.c_str(), text.data(), static_cast<int32_t>(text.size())) == 0) {
        problem = SaveReason();
        return false;
    }
    return true;
}

} // namespace platform
