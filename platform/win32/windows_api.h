// The Win32 API for the backend's files. The stand-in's own result codes
// (platform/types.h) come first: <windows.h> defines the same names as
// macros of the same values, which would otherwise rewrite the stand-in's
// declarations of them. The build defines NOMINMAX, WIN32_LEAN_AND_MEAN,
// UNICODE and the Windows 7 API level.
#pragma once

#include "platform/types.h"

#include <windows.h>
