/*
 * Sorts a failed load into a kind of fault by its result code and, where one code covers several
 * kinds, by the literal wording of the message. Rewording a message can therefore change the kind
 * reported without any compile error.
 */
#include "platform/image/problem.h"

#include "platform/image/file.h"

#include <string_view>

namespace platform::image {

// The result code sorts most faults; the reason (the message after the path)
// splits the few kinds that share one code.
LoadProblem ProblemOf(HRESULT code, const std::string& path, const std::string& message) {
    const std::string prefix = FullPath(path) + ": ";
    // A message that lacks the path prefix is matched whole; the view borrows from `message`.
    const std::string_view reason = message.starts_with(prefix)
                                        ? std::string_view(message).substr(prefix.size())
                                        : std::string_view(message);
    switch (code) {
    case E_FILENOTFOUND:
        return LoadProblem::kMissing;
    case E_ACCESSDENIED:
        return reason == "is a folder" ? LoadProblem::kFolder : LoadProblem::kUnreadable;
    case E_TOOMANYOPENFILES:
        return LoadProblem::kTooManyOpenFiles;
    case E_OUTOFMEMORY:
        // ResampleImage's "out of memory for a ..." matches neither start, so it gives
        // kOutOfMemory.
        return reason.starts_with("file too large") || reason.starts_with("too large to decode")
                   ? LoadProblem::kTooLarge
                   : LoadProblem::kOutOfMemory;
    case D3DXERR_INVALIDDATA:
        if (reason == "empty file" || reason.starts_with("not an image")) {
            return LoadProblem::kNotAnImage;
        }
        // Searched for at any position; any other wording counts as damage.
        return reason.find(" is larger than ") != std::string_view::npos ? LoadProblem::kTooLarge
                                                                         : LoadProblem::kDamaged;
    case E_FAIL:
    case E_INVALIDARG:
        return LoadProblem::kUnreadable;
    // D3DERR_INVALIDCALL, which ResampleImage returns for a side of 0, ends here.
    default:
        return LoadProblem::kOther;
    }
}

} // namespace platform::image
