// The report of an error that nothing caught: one line on stderr and, where a
// display exists, a message box titled with the application's title.
#pragma once

#include "platform/system/system.h"

#include <string>

// Reports `message` as the program ends, on `system` (null: none started, so
// stderr only). Called by main only.
void ReportFatal(platform::System* system, const std::string& message);
