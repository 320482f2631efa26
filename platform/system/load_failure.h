// Why a file the program asked for could not be loaded, as a value made where
// the read or the decode failed: the result code the call returns, the kind
// of fault in a player's terms, the file, and the reason in words for the
// technical line. The kind is set by the code that met the fault and never
// worked out afterwards from the words, which are free to change.
#pragma once

#include <string>
#include <utility>

#include "platform/types.h"

namespace platform {

// What kind of fault a failed load met.
enum class LoadProblem {
    kMissing,          // no file there
    kUnreadable,       // there, but it cannot be read (permissions, not a file, a read error)
    kFolder,           // a folder, not a file
    kTooLarge,         // the file or the picture in it is larger than the loader takes
    kNotAnImage,       // empty, or in no format the loader knows
    kDamaged,          // in a known format, but cut short or inconsistent
    kTooManyOpenFiles, // the process or the system has no file descriptor to spare
    kOutOfMemory,      // no memory to read or decode it
    kFormatNotRead,    // a picture in a format this backend has no decoder for (TGA on Windows)
    kOther,            // not a fault of the file (a bad call, a decoder this backend lacks)
};

struct LoadFailure {
    HRESULT code = S_OK;
    LoadProblem kind = LoadProblem::kOther;
    std::string path;   // the file as messages name it (FullPath); set by whoever knows it
    std::string reason; // what was wrong, without the path
    // For kFormatNotRead: the file's format ("TGA") and the formats this
    // backend reads ("BMP, PNG or JPEG").
    std::string format;
    std::string readable;
};

// The kind's name for test output and logs: "missing", "folder", ...
inline const char* LoadProblemName(LoadProblem kind) {
    switch (kind) {
    case LoadProblem::kMissing:
        return "missing";
    case LoadProblem::kUnreadable:
        return "unreadable";
    case LoadProblem::kFolder:
        return "folder";
    case LoadProblem::kTooLarge:
        return "too-large";
    case LoadProblem::kNotAnImage:
        return "not-an-image";
    case LoadProblem::kDamaged:
        return "damaged";
    case LoadProblem::kTooManyOpenFiles:
        return "too-many-open-files";
    case LoadProblem::kOutOfMemory:
        return "out-of-memory";
    case LoadProblem::kFormatNotRead:
        return "format-not-read";
    case LoadProblem::kOther:
        break;
    }
    return "other";
}

// Called where a load fails: fills in the code, kind and reason (the path is
// left to whoever knows it) and returns the code.
inline HRESULT FailLoad(LoadFailure& failure, HRESULT code, LoadProblem kind, std::string reason) {
    failure.code = code;
    failure.kind = kind;
    failure.reason = std::move(reason);
    return code;
}

// Called by a host decoder for a picture in `format`, which it has no
// decoder for: D3DERR_NOTAVAILABLE, kind kFormatNotRead, with the formats it
// does read and `reason`.
inline HRESULT RefuseFormat(LoadFailure& failure, std::string format, std::string readable,
                            std::string reason) {
    failure.format = std::move(format);
    failure.readable = std::move(readable);
    return FailLoad(failure, D3DERR_NOTAVAILABLE, LoadProblem::kFormatNotRead, std::move(reason));
}

// The failure as the technical line names it: "<path>: <reason>".
inline std::string Describe(const LoadFailure& failure) {
    return failure.path + ": " + failure.reason;
}

} // namespace platform
