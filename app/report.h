// The report of an error that nothing caught: one line on stderr and, where a
// display exists, a message box titled with the application's title.
#pragma once

#include <string>

// Reports `message` as the program ends. Called by main only.
void ReportFatal(const std::string& message);
