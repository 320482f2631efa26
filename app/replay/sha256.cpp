/*
 * Computes SHA-256 hashes as lower-case hexadecimal text. Add gathers bytes into a pending block
 * and runs Block on each full one, which mixes it into the state; Hex pads the rest through the
 * same Add and prints the state. Sha256Hex does all this for data already in memory.
 */
#include "app/replay/sha256.h"

#include <algorithm>
#include <cstring>

namespace replay {

namespace {

// One constant for each round of Block, in order. Changing any would change the hashes and break
// the match with those in saved replays.
constexpr std::array<uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<uint32_t, 8> kStart = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

uint32_t Rotate(uint32_t x, int n) {
    // n must be 1 to 31: at 0 the left shift would be by 32, which is undefined for a 32-bit
    // value.
    return (x >> n) | (x << (32 - n));
}

} // namespace

Sha256::Sha256() : state_(kStart) {}

// Fills the pending block, hashing each one that fills.
void Sha256::Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    totalBytes_ += size;
    while (size > 0) {
        // Takes what fits in the block. 100 bytes into an empty one go as 64, which are hashed,
        // and 36, which stay pending. With size 0 the data is not touched.
        const size_t take = std::min(size, pending_.size() - pendingSize_);
        std::memcpy(pending_.data() + pendingSize_, bytes, take);
        pendingSize_ += take;
        bytes += take;
        size -= take;
        if (pendingSize_ == pending_.size()) {
            Block(pending_.data());
            pendingSize_ = 0;
        }
    }
}

// Pads with a one bit, zeros and the length in bits, then writes the state.
std::string Sha256::Hex() {
    // Taken before the padding, because Add counts those bytes too. The padding also changes the
    // state, so Hex ends the hash and is to be called once.
    const uint64_t bits = totalBytes_ * 8;
    const uint8_t one = 0x80;
    Add(&one, 1);
    const uint8_t zero = 0;
    // Stops at 56 to leave 8 bytes for the length. After 3 bytes of data and the 0x80, 52 zeros
    // follow. With 60 bytes pending, the zeros first fill and hash that block, then go on to 56 in
    // the next.
    while (pendingSize_ != 56) {
        Add(&zero, 1);
    }
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) {
        // Highest byte first: for 3 bytes, 24 bits, the last byte is 0x18 and the others 0.
        length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    }
    Add(length, sizeof length);
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint32_t word : state_) {
        // Highest four bits first, with leading zeros kept, so 8 words always give 64 digits.
        for (int shift = 28; shift >= 0; shift -= 4) {
            hex += kDigits[(word >> shift) & 0xF];
        }
    }
    return hex;
}

// One 64-byte block through the 64 rounds.
void Sha256::Block(const uint8_t* block) {
    std::array<uint32_t, 64> w{};
    for (size_t i = 0; i < 16; ++i) {
        const uint8_t* word = block + 4 * i;
        // Bytes are read highest first, whatever the machine's own order. The casts keep a byte of
        // 0x80 or more from overflowing a signed int at the shift by 24.
        w[i] = static_cast<uint32_t>(word[0]) << 24 | static_cast<uint32_t>(word[1]) << 16 |
               static_cast<uint32_t>(word[2]) << 8 | word[3];
    }
    for (size_t i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::array<uint32_t, 8> v = state_;
    for (size_t i = 0; i < 64; ++i) {
        const uint32_t s1 = Rotate(v[4], 6) ^ Rotate(v[4], 11) ^ Rotate(v[4], 25);
        // Bit by bit: v[5] where v[4] has a one, v[6] where it has a zero.
        const uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const uint32_t t1 = v[7] + s1 + choice + kRound[i] + w[i];
        const uint32_t s0 = Rotate(v[0], 2) ^ Rotate(v[0], 13) ^ Rotate(v[0], 22);
        const uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        const uint32_t t2 = s0 + majority;
        // The whole new array is built from the old values before it is assigned, so no element is
        // overwritten too early.
        v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
    }
    for (size_t i = 0; i < 8; ++i) {
        // The rounds worked on a copy; adding it to the old state, modulo 2^32, chains this block
        // to those before.
        state_[i] += v[i];
    }
}

std::string Sha256Hex(const void* data, size_t size) {
    Sha256 hash;
    hash.Add(data, size);
    return hash.Hex();
}

} // namespace replay
