// SHA-256 (FIPS 180-4), small and plain: what a replay names its atlas,
// world and pictures by. Fed in pieces; the digest comes out as 64
// lower-case hexadecimal digits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace replay {

class Sha256 {
  public:
    Sha256();

    // Adds `size` bytes at `data` to what is hashed.
    void Add(const void* data, size_t size);

    // The digest of everything added, as hexadecimal. Ends the hash: add
    // nothing after it.
    std::string Hex();

  private:
    void Block(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> pending_{};
    size_t pendingSize_ = 0;
    uint64_t totalBytes_ = 0;
};

// The digest of `size` bytes at `data`.
std::string Sha256Hex(const void* data, size_t size);

} // namespace replay
