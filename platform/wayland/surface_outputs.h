// The outputs a surface is on, as the compositor says (wl_surface's enter
// and leave), and what the window takes from them: its buffer scale is the
// largest of their scales, so that it is crisp on each of them (the
// compositor scales it down on the others); its refresh rate is that of the
// output it entered last, which is the one it is on (a window moved onto
// another monitor enters it before it leaves the first). On no output yet
// (before it is first shown) it takes the largest scale of them all and the
// first output's rate.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// What the window needs of an output, by its registry name.
struct OutputFacts {
    uint32_t name = 0;
    int32_t scale = 1;
    int32_t refreshMilliHertz = 0;
};

// Where the surface is: the output it is on (0: none known), the buffer
// scale, the refresh rate (0: unknown).
struct Placement {
    uint32_t output = 0;
    int32_t scale = 1;
    int32_t refreshMilliHertz = 0;

    bool operator==(const Placement&) const = default;
};

class SurfaceOutputs {
  public:
    // Called on the surface's enter and leave, and with a leave when an
    // output goes; entering twice counts once.
    void Enter(uint32_t name);
    void Leave(uint32_t name);

    // The outputs entered, the latest last.
    std::span<const uint32_t> On() const { return on_; }

    // Where the surface is among the `known` outputs (those whose state is
    // known, in the order announced); outputs it is on but not known are
    // skipped.
    Placement Place(std::span<const OutputFacts> known) const;

  private:
    std::vector<uint32_t> on_;
};

} // namespace platform
