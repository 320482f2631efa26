// Replays saved fuzz inputs through the fuzz entry point with the ordinary
// compiler, so the corpus runs as a plain test in every build. Arguments are
// files or folders (read one level deep, in name order). The exit status is
// non-zero when an argument cannot be read or holds no inputs; a faulty input
// aborts inside the entry point.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// Reads the whole file at `path` into `bytes`; false if it cannot be read.
bool ReadAll(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// The regular files named by `arg`: itself, or those inside a folder.
bool ListInputs(const fs::path& arg, std::vector<fs::path>& inputs) {
    std::error_code error;
    if (fs::is_regular_file(arg, error)) {
        inputs.push_back(arg);
        return true;
    }
    fs::directory_iterator entries(arg, error);
    if (error) {
        std::fprintf(stderr, "replay: cannot read %s: %s\n", arg.c_str(), error.message().c_str());
        return false;
    }
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : entries) {
        if (entry.is_regular_file(error)) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

} // namespace

// Runs every input named on the command line through the entry point.
int main(int argc, char** argv) {
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!ListInputs(argv[i], inputs)) {
            return 1;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs given\n");
        return 1;
    }
    std::vector<uint8_t> bytes;
    for (const fs::path& input : inputs) {
        if (!ReadAll(input, bytes)) {
            std::fprintf(stderr, "replay: cannot read %s\n", input.c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("replay: %zu inputs ran clean\n", inputs.size());
    return 0;
}
