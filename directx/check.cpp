/*
 * Turns failed result codes of the graphics and input API into exceptions whose text names the
 * task, the call and the code. The checking functions return at once on success; on failure they
 * join the pieces through FailedCall, which gets the code's text from DescribeResult, and throw.
 * Nothing is kept between calls, so they can be made in any order.
 */
#include "directx/check.h"

#include <cstdio>
#include <utility>

using namespace game;

namespace {

// The old API's name for a code, or nullptr for one it did not name.
const char* ResultName(platform::HRESULT result) {
    using namespace platform;
    struct Named {
        HRESULT code;
        const char* name;
    };
    // A code missing from this table is still reported, but by its hex value alone.
    static constexpr Named kNames[] = {
        {E_FAIL, "E_FAIL"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {E_FILENOTFOUND, "ERROR_FILE_NOT_FOUND"},
        {E_ACCESSDENIED, "ERROR_ACCESS_DENIED"},
        {E_TOOMANYOPENFILES, "ERROR_TOO_MANY_OPEN_FILES"},
        {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
        {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
        {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA"},
        {DIERR_NOTACQUIRED, "DIERR_NOTACQUIRED"},
        {DIERR_INPUTLOST, "DIERR_INPUTLOST"},
        {DIERR_DEVICENOTREG, "DIERR_DEVICENOTREG"},
    };
    for (const Named& named : kNames) {
        if (named.code == result) {
            return named.name;
        }
    }
    return nullptr;
}

} // namespace

std::string DescribeResult(platform::HRESULT result) {
    char hex[16];
    // The cast makes a negative code print as its 32-bit pattern, so D3DERR_INVALIDCALL gives
    // 0x8876086C; that is 10 characters and a terminator, within the 16 bytes.
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(result));
    std::string text = hex;
    if (const char* name = ResultName(result)) {
        text += std::string(" (") + name + ")";
    }
    return text;
}

namespace {

// "<call> returned <code>: <explanation>", the detail of a failed call.
std::string FailedCall(platform::HRESULT result, const char* call, const std::string& explanation) {
    std::string detail = std::string(call) + " returned " + DescribeResult(result);
    // RaiseFailedCall passes an empty explanation, and the text then ends after the code with no
    // dangling colon.
    if (!explanation.empty()) {
        detail += ": " + explanation;
    }
    return detail;
}

} // namespace

std::string While(Task task) {
    switch (task) {
    case Task::kSettingUpGraphics:
        return "while setting up the graphics";
    case Task::kSettingUpKeyboard:
        return "while setting up the keyboard";
    case Task::kLoadingPicture:
        return "while loading the picture";
    case Task::kDrawingFrame:
        return "while drawing a frame";
    case Task::kReadingKeyboard:
        return "while reading the keyboard";
    }
    // Reached only by a value outside the enumerators; a new Task without its own case would also
    // get this vague wording.
    return "while running";
}

LoadError::LoadError(const std::string& detail, const std::string& where,
                     platform::LoadFailure failure)
    : GameError(While(Task::kLoadingPicture), detail, where), failure_(std::move(failure)) {}

void RaiseFailedCall(platform::HRESULT result, Task task, const char* call, CodePlace where) {
    // The result is not tested here, so the caller must already know that it failed.
    throw GameError(While(task), FailedCall(result, call, {}), DescribeLocation(where));
}

void Check(platform::HRESULT result, Task task, const char* call, const std::string& explanation,
           CodePlace where) {
    if (platform::Succeeded(result)) {
        return;
    }
    throw GameError(While(task), FailedCall(result, call, explanation), DescribeLocation(where));
}

void CheckLoad(platform::HRESULT result, const char* call, const platform::LoadFailure& failure,
               CodePlace where) {
    if (platform::Succeeded(result)) {
        return;
    }
    // LoadError takes its own copy of the failure, so the report can read it after the caller's
    // object is gone.
    throw LoadError(FailedCall(result, call, platform::Describe(failure)), DescribeLocation(where),
                    failure);
}
