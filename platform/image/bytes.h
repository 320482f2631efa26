// Bounds-checked reads of little- and big-endian integers from a file held in
// memory. Callers check Has() before reading; a read past the end is a bug.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::image {

class Bytes {
  public:
    explicit Bytes(std::span<const uint8_t> data) : data_(data) {}

    size_t size() const { return data_.size(); }

    // True when `count` bytes from `offset` lie inside the data.
    bool Has(size_t offset, size_t count) const {
        return offset <= data_.size() && count <= data_.size() - offset;
    }

    // The byte at `offset`.
    uint8_t U8(size_t offset) const { return data_[offset]; }

    // Little-endian 16 and 32 bits at `offset`.
    uint16_t Le16(size_t offset) const {
        return static_cast<uint16_t>(data_[offset] | (data_[offset + 1] << 8));
    }
    uint32_t Le32(size_t offset) const {
        return static_cast<uint32_t>(Le16(offset)) |
               (static_cast<uint32_t>(Le16(offset + 2)) << 16);
    }

    // Big-endian 16 and 32 bits at `offset`.
    uint16_t Be16(size_t offset) const {
        return static_cast<uint16_t>((data_[offset] << 8) | data_[offset + 1]);
    }
    uint32_t Be32(size_t offset) const {
        return (static_cast<uint32_t>(Be16(offset)) << 16) | Be16(offset + 2);
    }

    // The bytes from `offset`, `count` long (checked with Has first).
    std::span<const uint8_t> Slice(size_t offset, size_t count) const {
        return data_.subspan(offset, count);
    }

  private:
    std::span<const uint8_t> data_;
};

} // namespace platform::image
