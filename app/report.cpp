#include "app/report.h"

#include "app/form1.h"
#include "platform/window/message_box.h"
#include "platform/window/startup.h"

#include <iostream>

void ReportFatal(const std::string& message) {
    std::cerr << kAppTitle << ": " << message << std::endl;
    if (!platform::HasDisplay()) {
        return;
    }
    const std::string problem = platform::ShowMessageBox(nullptr, kAppTitle, message);
    if (!problem.empty()) {
        std::cerr << kAppTitle << ": the message box could not be shown: " << problem << std::endl;
    }
}
