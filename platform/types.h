// Result codes and the few plain types shared by every service of the old
// graphics and input API that this folder stands in for.
//
// Every operation returns an HRESULT: zero or positive is success, negative is
// failure. The values are the old API's own, so a report that prints one can be
// looked up.
#pragma once

#include <cstdint>

namespace platform {

using HRESULT = int32_t;

constexpr HRESULT ToResult(uint32_t bits) {
    return static_cast<HRESULT>(bits);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT D3D_OK = 0;
constexpr HRESULT DI_OK = 0;
constexpr HRESULT E_FAIL = ToResult(0x80004005);
constexpr HRESULT E_INVALIDARG = ToResult(0x80070057);
constexpr HRESULT E_OUTOFMEMORY = ToResult(0x8007000E);
constexpr HRESULT E_FILENOTFOUND = ToResult(0x80070002); // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
constexpr HRESULT E_ACCESSDENIED = ToResult(0x80070005); // HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)
// HRESULT_FROM_WIN32(ERROR_TOO_MANY_OPEN_FILES)
constexpr HRESULT E_TOOMANYOPENFILES = ToResult(0x80070004);
constexpr HRESULT D3DERR_INVALIDCALL = ToResult(0x8876086C);
constexpr HRESULT D3DERR_NOTAVAILABLE = ToResult(0x8876086A);
constexpr HRESULT D3DXERR_INVALIDDATA = ToResult(0x88760B59);
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DIERR_NOTACQUIRED = ToResult(0x8007000C);
constexpr HRESULT DIERR_INPUTLOST = ToResult(0x8007001E);
constexpr HRESULT DIERR_DEVICENOTREG = ToResult(0x80040154);

constexpr bool Failed(HRESULT result) {
    return result < 0;
}
constexpr bool Succeeded(HRESULT result) {
    return result >= 0;
}

} // namespace platform
