/*
 * Reduces the game's state to SHA-256 text that a recording stores and a playback compares.
 * WorldHash lays the tables out as one byte list and hashes it whole, while FrameHash feeds the
 * picture through in blocks. The order and width of the fields are part of the result: change
 * either and runs recorded before no longer match.
 */
#include "app/replay/hashes.h"

#include "app/replay/sha256.h"

#include <cstring>
#include <vector>

namespace replay {

namespace {

// Appends the bytes of one field, low byte first.
class Bytes {
  public:
    void Word(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            // The cast keeps the low eight bits, so 0x01020304 goes in as 04 03 02 01.
            bytes_.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    void Float(float value) {
        uint32_t bits = 0;
        // Copies the bit pattern, so even 0.0 and -0.0 hash differently.
        std::memcpy(&bits, &value, sizeof bits);
        Word(bits);
    }
    void Int(int32_t value) { Word(static_cast<uint32_t>(value)); }
    void Flag(bool value) { bytes_.push_back(value ? 1 : 0); }
    const std::vector<uint8_t>& All() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

} // namespace

std::string WorldHash(const game::World& world) {
    Bytes bytes;
    // Covers every slot, not just the first EntityCount, so values left in unused slots count too.
    for (int32_t i = 0; i < game::kEntitySlots; ++i) {
        const game::Entity& e = world.Entities[i];
        bytes.Float(e.X);
        bytes.Float(e.Y);
        bytes.Int(e.LastTick);
        bytes.Int(e.Frame);
        bytes.Int(e.Direction);
        bytes.Flag(e.Jumping);
        bytes.Float(e.JumpSpeed);
        bytes.Flag(e.Grounded);
    }
    bytes.Int(world.EntityCount);
    for (int32_t i = 0; i < game::kVertexSlots; ++i) {
        const game::TLVertex& v = world.Vertices[i];
        bytes.Float(v.x);
        bytes.Float(v.y);
        bytes.Float(v.z);
        bytes.Float(v.rhw);
        bytes.Word(v.diffuse);
        bytes.Word(v.specular);
        bytes.Float(v.tu);
        bytes.Float(v.tv);
    }
    bytes.Int(world.VertexCursor);
    for (int32_t i = 0; i < game::kKeyCodes; ++i) {
        bytes.Flag(world.KeyDown[i]);
    }
    return Sha256Hex(bytes.All().data(), bytes.All().size());
}

std::string FrameHash(std::span<const uint32_t> picture) {
    Sha256 hash;
    uint8_t row[4096];
    size_t used = 0;
    for (const uint32_t pixel : picture) {
        for (int shift = 0; shift < 32; shift += 8) {
            row[used++] = static_cast<uint8_t>(pixel >> shift);
        }
        // 4096 is a multiple of four, so the buffer fills exactly at the end of a pixel, after
        // 1024 of them.
        if (used == sizeof row) {
            hash.Add(row, used);
            used = 0;
        }
    }
    // The remainder, which is zero bytes long when the pixel count is a multiple of 1024.
    hash.Add(row, used);
    return hash.Hex();
}

} // namespace replay
