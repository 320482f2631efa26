// The Windows host decoder. DecodeImage (platform/image/decode_image.cpp)
// checks the header and decodes BMP with the decoder of our own, the same
// rules as on every backend; PNG and JPEG come here, to the Windows Imaging
// Component, converted to 32-bit BGRA (which is the frame's A8R8G8B8 in
// memory). TGA is refused: Windows ships no TGA decoder (and Wine's flips
// bottom-up files), and the game's own pictures are BMP.
//
// COM is started on the calling thread for the decode and stopped after it
// when this call started it; every COM object is held by an owner that
// releases it on every path.
#include <new>
#include <string>

#include "platform/image/host_decoder.h"
#include "platform/win32/wide.h"

#include <objbase.h>
#include <wincodec.h>

namespace platform {

namespace {

using image::Format;
using image::FormatName;

// A COM interface pointer, released when dropped.
template <typename T> class Held {
  public:
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (pointer_ != nullptr) {
            pointer_->Release();
        }
    }
    T** Out() { return &pointer_; }
    T* operator->() const { return pointer_; }
    T* get() const { return pointer_; }

  private:
    T* pointer_ = nullptr;
};

// COM on this thread for as long as it lives, when it was not already on.
class ComScope {
  public:
    ComScope() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (SUCCEEDED(result_)) {
            ::CoUninitialize();
        }
    }
    // Whether COM can be used: started here, or already on in either model.
    bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
    HRESULT Result() const { return result_; }

  private:
    HRESULT result_;
};

// The failure of WIC's step `what`, which returned `code`: out of memory
// when it ran out, else a picture WIC could not take.
HRESULT WicFailure(const std::string& what, HRESULT code, LoadFailure& failure) {
    const std::string reason = what + " (" + SystemMessage(static_cast<DWORD>(code)) + ")";
    if (code == E_OUTOFMEMORY) {
        return FailLoad(failure, E_OUTOFMEMORY, LoadProblem::kOutOfMemory, reason);
    }
    return image::RefuseDamaged(failure, reason);
}

// Decodes PNG or JPEG bytes with WIC into `out`, made opaque if asked.
HRESULT DecodeWithWic(std::span<const uint8_t> bytes, const image::Header& header, Image& out,
                      LoadFailure& failure) {
    const ComScope com;
    if (!com.Usable()) {
        return FailLoad(failure, D3DERR_NOTAVAILABLE, LoadProblem::kOther,
                        std::string(FormatName(header.format)) +
                            " decoding is not available (CoInitializeEx: " +
                            SystemMessage(static_cast<DWORD>(com.Result())) + ")");
    }
    Held<IWICImagingFactory> factory;
    HRESULT code = ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(factory.Out()));
    if (FAILED(code)) {
        return FailLoad(failure, D3DERR_NOTAVAILABLE, LoadProblem::kOther,
                        std::string(FormatName(header.format)) +
                            " decoding is not available (no imaging component: " +
                            SystemMessage(static_cast<DWORD>(code)) + ")");
    }
    Held<IWICStream> stream;
    code = factory->CreateStream(stream.Out());
    if (SUCCEEDED(code)) {
        code = stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                            static_cast<DWORD>(bytes.size()));
    }
    if (FAILED(code)) {
        return WicFailure("cannot open the file's bytes as a stream", code, failure);
    }
    Held<IWICBitmapDecoder> decoder;
    code = factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                            decoder.Out());
    Held<IWICBitmapFrameDecode> frame;
    if (SUCCEEDED(code)) {
        code = decoder->GetFrame(0, frame.Out());
    }
    Held<IWICBitmapSource> converted;
    if (SUCCEEDED(code)) {
        code = ::WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), converted.Out());
    }
    UINT width = 0, height = 0;
    if (SUCCEEDED(code)) {
        code = converted->GetSize(&width, &height);
    }
    if (FAILED(code)) {
        return WicFailure(std::string("cannot decode ") + FormatName(header.format), code, failure);
    }
    const HRESULT sized = image::CheckDecodedSize(header, width, height, failure);
    if (Failed(sized)) {
        return sized;
    }
    Image picture;
    try {
        picture.width = header.width;
        picture.height = header.height;
        picture.pixels.resize(static_cast<size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        return FailLoad(failure, E_OUTOFMEMORY, LoadProblem::kOutOfMemory,
                        "out of memory for a " + std::to_string(width) + " x " +
                            std::to_string(height) + " picture");
    }
    code = converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(picture.pixels.size() * 4),
                                 reinterpret_cast<BYTE*>(picture.pixels.data()));
    if (FAILED(code)) {
        return WicFailure(std::string("cannot decode ") + FormatName(header.format), code, failure);
    }
    if (header.opaque) {
        for (uint32_t& texel : picture.pixels) {
            texel |= 0xFF000000u;
        }
    }
    out = std::move(picture);
    return S_OK;
}

} // namespace

// PNG and JPEG with WIC; TGA refused.
HRESULT image::DecodeOnHost(std::span<const uint8_t> bytes, const Header& header, Image& out,
                            LoadFailure& failure) {
    if (header.format == Format::Png || header.format == Format::Jpeg) {
        return DecodeWithWic(bytes, header, out, failure);
    }
    const std::string name = FormatName(header.format);
    return RefuseFormat(failure, name, "BMP, PNG or JPEG",
                        name + " decoding is not available on Windows (the system has no " + name +
                            " decoder)");
}

} // namespace platform
