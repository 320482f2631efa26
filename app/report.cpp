#include "app/report.h"

#include "app/form1.h"

#include <iostream>

namespace {

constexpr size_t kBoxColumns = 72;

// The message broken into lines of at most kBoxColumns at spaces (a longer
// word, a path say, keeps a line of its own), so the box fits a screen.
std::string Wrapped(const std::string& message) {
    std::string text;
    size_t lineLength = 0;
    size_t start = 0;
    while (start < message.size()) {
        size_t end = message.find(' ', start);
        if (end == std::string::npos) {
            end = message.size();
        }
        const size_t wordLength = end - start;
        if (lineLength > 0 && lineLength + 1 + wordLength > kBoxColumns) {
            text += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            text += ' ';
            ++lineLength;
        }
        text.append(message, start, wordLength);
        lineLength += wordLength;
        start = end + 1;
    }
    return text;
}

} // namespace

void ReportFatal(platform::System* system, const std::string& message) {
    std::cerr << kAppTitle << ": " << message << std::endl;
    if (system == nullptr || !system->HasDisplay()) {
        return;
    }
    // The program is ending: from here SIGINT and SIGTERM end it at once, even
    // while the box waits for its OK.
    system->ReleaseStopRequests();
    const std::string problem = system->ShowMessageBox(nullptr, kAppTitle, Wrapped(message));
    if (!problem.empty()) {
        std::cerr << kAppTitle << ": the message box could not be shown: " << problem << std::endl;
    }
}
