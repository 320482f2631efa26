// backend_probe: the browser backend's blocking calls, run in a page by
// backend_test.py in place of the game. Each result is one line on the
// console ("probe: ..."), the test reads them:
//   folder       the program's folder (the page's)
//   read NAME    ReadWholeFile of a file beside the page (at most MOST bytes):
//                its size, or its code, its kind of fault and its message
//   decode NAME  DecodeImage of a picture beside the page: its size, or its
//                code, its kind of fault and its reason
//   box          before and after the message box, which blocks until OK
//   sleep        how long a 50 ms sleep on the clock took, by the clock
#include "platform/system/decode_image.h"
#include "platform/system/read_file.h"
#include "platform/system/system.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// One line of the probe's output.
void Say(const std::string& line) {
    std::printf("probe: %s\n", line.c_str());
    std::fflush(stdout);
}

// Reads `name` (at most `most` bytes) from the program's folder and says what
// came of it.
void Read(const std::string& folder, const std::string& name, int64_t most) {
    std::vector<uint8_t> bytes;
    platform::LoadFailure failure;
    const platform::HRESULT code =
        platform::ReadWholeFile(folder + "/" + name, most, bytes, failure);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(code));
    Say("read " + name + ": " +
        (platform::Succeeded(code)
             ? std::to_string(bytes.size()) + " bytes"
             : std::string(hex) + " " + platform::LoadProblemName(failure.kind) + " " +
                   platform::Describe(failure)));
}

// Reads and decodes the picture `name` and says what came of it.
void Decode(const std::string& folder, const std::string& name) {
    constexpr int64_t kMostBytes = 1 << 20;
    std::vector<uint8_t> bytes;
    platform::LoadFailure failure;
    platform::Image picture;
    platform::HRESULT code =
        platform::ReadWholeFile(folder + "/" + name, kMostBytes, bytes, failure);
    if (platform::Succeeded(code)) {
        code = platform::DecodeImage(bytes, picture, failure);
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(code));
    Say("decode " + name + ": " +
        (platform::Succeeded(code)
             ? std::to_string(picture.width) + " x " + std::to_string(picture.height)
             : std::string(hex) + " " + platform::LoadProblemName(failure.kind) + " " +
                   failure.reason));
}

} // namespace

int main() {
    platform::StartProblem problem;
    std::unique_ptr<platform::System> system = platform::StartSystem(nullptr, problem);
    if (!system) {
        Say("no system: " + problem.detail);
        return 1;
    }
    std::string error;
    std::unique_ptr<platform::Window> window = system->CreateMainWindow(error);
    if (!window) {
        Say("no window: " + error);
        return 1;
    }
    const std::string folder = system->ProgramFolder();
    Say("folder " + folder);
    constexpr int64_t kMostBytes = 1 << 20;
    Read(folder, "stick.bmp", kMostBytes);
    Read(folder, "stick.bmp", 100);
    Read(folder, "empty.bmp", kMostBytes);
    Read(folder, "missing.bmp", kMostBytes);
    Decode(folder, "opaque.png");
    Decode(folder, "see-through.png");
    Decode(folder, "garbled.png");
    Say("box shown");
    Say("box closed, saying \"" +
        system->ShowMessageBox(window.get(), "Form1", "its happened").detail + "\"");
    platform::Clock& clock = system->Time();
    const platform::Clock::TimePoint start = clock.Now();
    clock.SleepUntil(start + std::chrono::milliseconds(50));
    const std::chrono::duration<double, std::milli> slept = clock.Now() - start;
    Say("sleep " + std::to_string(slept.count()));
    return 0;
}
