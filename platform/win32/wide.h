// Text between the program's UTF-8 and the Win32 API's UTF-16, and the
// system's words for an error code. Every path and message crosses here, so
// a folder named with accents or CJK letters reaches the system intact.
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace platform {

// `text` (UTF-8) as UTF-16; invalid bytes become U+FFFD.
std::wstring Wide(const std::string& text);

// `text` (UTF-16) as UTF-8; unpaired surrogates become U+FFFD.
std::string Narrow(const std::wstring& text);

// The system's message for `code` (a GetLastError value or an HRESULT),
// without its line break, followed by the code: "Access is denied. (error 5)".
std::string SystemMessage(DWORD code);

// "<call> failed: <SystemMessage(GetLastError())>".
std::string CallFailed(const char* call);

} // namespace platform
