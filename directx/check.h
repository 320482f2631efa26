// Result codes of the graphics and input API, turned into the program's
// error: a negative code raises a GameError that names the call, the code and,
// when the API left one, its own explanation.
#pragma once

#include "game/error.h"
#include "platform/types.h"

#include <string>

// Raises "DirectX call failed" when `result` is negative.
void Check(platform::HRESULT result, const char* call, const std::string& explanation = {},
           game::CodePlace where = game::CodePlace::Here());

// The same, the error also saying in a player's words (`plain`) what failed.
void CheckInWords(platform::HRESULT result, const char* call, const std::string& explanation,
                  const std::string& plain, game::CodePlace where = game::CodePlace::Here());

// "0x8876086C (D3DERR_INVALIDCALL)": a result code as a report shows it.
std::string DescribeResult(platform::HRESULT result);
