// A fixed-size table indexed by a checked signed 32-bit subscript, the way
// every table of the game is indexed. An index outside 0 .. Size-1 raises
// "Subscript out of range", naming the table, the index and the place of the
// indexing expression. A table is zero-filled when constructed.
#pragma once

#include "game/error.h"

#include <cstdint>
#include <string>

namespace game {

// A subscript that remembers where it was written, so that an out-of-range
// index can be reported at the line that used it.
struct Subscript {
    // Implicit on purpose: `table[i]` takes a plain int32_t.
    Subscript(int32_t index, CodePlace where = CodePlace::Here()) : value(index), location(where) {}

    int32_t value;
    CodePlace location;
};

// A table's name as a template argument ("vertex", "entity", "key").
template <std::size_t N> struct TableName {
    constexpr TableName(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            chars[i] = text[i];
        }
    }
    char chars[N]{};
};

template <typename T, int32_t Size, TableName Name> class CheckedTable {
  public:
    static constexpr int32_t kSize = Size;

    T& operator[](Subscript index) { return items_[Check(index)]; }
    const T& operator[](Subscript index) const { return items_[Check(index)]; }

    // The first element's address, for copying the table out whole.
    const T* data() const { return items_; }

  private:
    static int32_t Check(const Subscript& index) {
        if (index.value < 0 || index.value >= Size) {
            throw GameError("Subscript out of range",
                            std::string(Name.chars) + " index " + std::to_string(index.value) +
                                " (0 to " + std::to_string(Size - 1) + ")",
                            DescribeLocation(index.location));
        }
        return index.value;
    }

    T items_[Size]{};
};

} // namespace game
