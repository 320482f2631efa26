// Result codes of the graphics and input API, turned into the program's
// error: a negative code raises a GameError that says what the game was
// doing and names the call, the code and, when the API left one, its own
// explanation ("while drawing a frame: Present returned 0x8876086C
// (D3DERR_INVALIDCALL) in RenderMe (directx/render_me.cpp:39)"). A file the
// API could not load raises a LoadError, which carries the loader's failure
// on to the report.
#pragma once

#include "game/error.h"
#include "platform/system/load_failure.h"
#include "platform/types.h"

#include <string>

// The program's error for a file the API could not load: a GameError whose
// what() reads as Check's, holding the failure as the loader made it, so
// that the report can tell the player what kind of fault the file has.
// What the game was doing when a call failed, as the report says it.
enum class Task {
    kSettingUpGraphics, // the device and its fixed state
    kSettingUpKeyboard, // the keyboard and its change events
    kLoadingPicture,    // the atlas
    kDrawingFrame,      // RenderMe
    kReadingKeyboard,   // the keyboard handler
};

// "while drawing a frame": a task as the report names it.
std::string While(Task task);

class LoadError : public game::GameError {
  public:
    LoadError(const std::string& detail, const std::string& where, platform::LoadFailure failure);
    const platform::LoadFailure& Failure() const { return failure_; }

  private:
    platform::LoadFailure failure_;
};

// Raises the error of `call`, made during `task`, naming its result code.
[[noreturn]] void RaiseFailedCall(platform::HRESULT result, Task task, const char* call,
                                  game::CodePlace where);

// Raises the error of `call` when `result` is negative. Inline and with no
// string made on the way: the drawing calls of every pass are checked with it,
// and in the browser a call that has an object to destroy behind it goes
// through a JavaScript trampoline, where a plain call stays in WebAssembly.
inline void Check(platform::HRESULT result, Task task, const char* call,
                  game::CodePlace where = game::CodePlace::Here()) {
    if (!platform::Succeeded(result)) {
        RaiseFailedCall(result, task, call, where);
    }
}

// The same with the API's explanation of the failure.
void Check(platform::HRESULT result, Task task, const char* call, const std::string& explanation,
           game::CodePlace where = game::CodePlace::Here());

// The same for the call that loads the picture: raises a LoadError holding
// `failure` (the call's LastFailure) when `result` is negative.
void CheckLoad(platform::HRESULT result, const char* call, const platform::LoadFailure& failure,
               game::CodePlace where = game::CodePlace::Here());

// "0x8876086C (D3DERR_INVALIDCALL)": a result code as a report shows it.
std::string DescribeResult(platform::HRESULT result);
