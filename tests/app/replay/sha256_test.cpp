#include "app/replay/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
    std::string text;
    const char* digest;
};

// The FIPS 180-4 examples, and one long enough that its padding takes a
// block of its own.
TEST(Sha256, GivesTheStandardsDigests) {
    const Vector vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'),
         "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const Vector& v : vectors) {
        EXPECT_EQ(replay::Sha256Hex(v.text.data(), v.text.size()), v.digest) << v.text.size();
    }
}

// Fed in pieces that straddle blocks, the digest is the whole text's.
TEST(Sha256, FedInPiecesGivesTheSameDigest) {
    const std::string text(1000, 'a');
    replay::Sha256 hash;
    for (size_t at = 0; at < text.size(); at += 37) {
        hash.Add(text.data() + at, std::min<size_t>(37, text.size() - at));
    }
    EXPECT_EQ(hash.Hex(), replay::Sha256Hex(text.data(), text.size()));
}

} // namespace
