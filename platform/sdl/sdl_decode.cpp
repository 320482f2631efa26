// The desktop's DecodeImage: SDL_image, one format's loader only, on bytes in
// memory.
//
// The header check (platform/image/header.h) vouches for the size and layout
// first, so the decoder never sees an oversized or cut file. The decoded
// surface must have the header's size; it is converted to A8R8G8B8 and copied
// out row by row. SDL objects are held by owners that free them on every
// path. SDL tells why a call failed only in words; the one kind it can say
// apart is running out of memory, whose words are SDL's own fixed text.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/image/header.h"
#include "platform/system/decode_image.h"

namespace platform {

namespace {

using image::Format;
using image::FormatName;

// What SDL_OutOfMemory() leaves as the error.
constexpr const char* kSdlOutOfMemory = "Out of memory";

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// What IMG_Init managed, found once for the whole program.
struct DecoderState {
    int ready = 0;       // the IMG_INIT_ flags that work
    std::string failure; // SDL's message when a flag failed
};

// Initialises SDL_image's PNG and JPEG loaders on first use (thread-safe).
const DecoderState& Decoders() {
    static const DecoderState state = [] {
        DecoderState s;
        const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        s.ready = IMG_Init(wanted);
        if ((s.ready & wanted) != wanted) {
            s.failure = SDL_GetError();
        }
        return s;
    }();
    return state;
}

// Refuses a format whose loader SDL_image could not start.
HRESULT CheckDecoder(Format format, LoadFailure& failure) {
    int flag = 0;
    if (format == Format::Png) {
        flag = IMG_INIT_PNG;
    } else if (format == Format::Jpeg) {
        flag = IMG_INIT_JPG;
    }
    const DecoderState& state = Decoders();
    if (flag != 0 && (state.ready & flag) == 0) {
        return FailLoad(failure, D3DERR_NOTAVAILABLE, LoadProblem::kOther,
                        std::string(FormatName(format)) + " decoding is not available (" +
                            state.failure + ")");
    }
    return S_OK;
}

// Runs the one loader of `format` on `stream`.
SDL_Surface* LoadWith(Format format, SDL_RWops* stream) {
    switch (format) {
    case Format::Bmp:
        return IMG_LoadBMP_RW(stream);
    case Format::Png:
        return IMG_LoadPNG_RW(stream);
    case Format::Jpeg:
        return IMG_LoadJPG_RW(stream);
    case Format::Tga:
        return IMG_LoadTGA_RW(stream);
    }
    return nullptr;
}

// The failure of step `what`, SDL having said `error`: out of memory when SDL
// ran out of it, else a picture SDL could not take.
HRESULT Failure(const std::string& what, const std::string& error, LoadFailure& failure) {
    const std::string reason =
        what + " (" + (error.empty() ? std::string("no reason given") : error) + ")";
    if (error == kSdlOutOfMemory) {
        return FailLoad(failure, E_OUTOFMEMORY, LoadProblem::kOutOfMemory, reason);
    }
    return image::RefuseDamaged(failure, reason);
}

// The failure of an SDL call, from SDL's last error.
HRESULT SdlFailure(const std::string& what, LoadFailure& failure) {
    return Failure(what, SDL_GetError(), failure);
}

// Decodes the bytes into a surface of the picture's own format.
HRESULT DecodeSurface(std::span<const uint8_t> bytes, Format format, Surface& surface,
                      LoadFailure& failure) {
    SDL_ClearError();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return SdlFailure("cannot open the file's bytes as a stream", failure);
    }
    surface.reset(LoadWith(format, stream));
    const std::string loadError = SDL_GetError();
    if (SDL_RWclose(stream) != 0) {
        surface.reset();
        return SdlFailure("cannot close the stream", failure);
    }
    if (surface == nullptr) {
        return Failure(std::string("cannot decode ") + FormatName(format), loadError, failure);
    }
    return S_OK;
}

// Copies an ARGB8888 surface into `out`, rows top-down, made opaque if asked.
HRESULT CopyOut(SDL_Surface* argb, bool opaque, Image& out, LoadFailure& failure) {
    if (SDL_MUSTLOCK(argb) && SDL_LockSurface(argb) != 0) {
        return SdlFailure("cannot lock the decoded picture", failure);
    }
    Image image;
    HRESULT result = S_OK;
    try {
        image.width = argb->w;
        image.height = argb->h;
        // The header vouched for the sides (1 to kMaxTextureSize) and SDL's
        // pitch of a surface it made is positive, so none of these is negative.
        const auto width = static_cast<size_t>(argb->w);
        const auto pitch = static_cast<size_t>(argb->pitch);
        image.pixels.resize(width * static_cast<size_t>(argb->h));
        const auto* rows = static_cast<const uint8_t*>(argb->pixels);
        for (size_t y = 0; y < static_cast<size_t>(argb->h); ++y) {
            std::memcpy(image.pixels.data() + y * width, rows + y * pitch,
                        width * sizeof(uint32_t));
        }
        for (uint32_t& texel : image.pixels) {
            if (opaque) {
                texel |= 0xFF000000u;
            }
        }
    } catch (const std::bad_alloc&) {
        result = FailLoad(failure, E_OUTOFMEMORY, LoadProblem::kOutOfMemory,
                          "out of memory for a " + std::to_string(argb->w) + " x " +
                              std::to_string(argb->h) + " picture");
    }
    if (SDL_MUSTLOCK(argb)) {
        SDL_UnlockSurface(argb);
    }
    if (Succeeded(result)) {
        out = std::move(image);
    }
    return result;
}

} // namespace

// Checks the header, decodes with that format's loader, converts and copies.
HRESULT DecodeImage(std::span<const uint8_t> bytes, Image& out, LoadFailure& failure) {
    image::Header header;
    HRESULT result = image::ReadHeader(bytes, header, failure);
    if (Failed(result)) {
        return result;
    }
    result = CheckDecoder(header.format, failure);
    if (Failed(result)) {
        return result;
    }
    Surface decoded;
    result = DecodeSurface(bytes, header.format, decoded, failure);
    if (Failed(result)) {
        return result;
    }
    result = image::CheckDecodedSize(header, decoded->w, decoded->h, failure);
    if (Failed(result)) {
        return result;
    }
    const Surface argb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (argb == nullptr) {
        return SdlFailure("cannot convert the decoded picture to ARGB", failure);
    }
    return CopyOut(argb.get(), header.opaque, out, failure);
}

} // namespace platform
