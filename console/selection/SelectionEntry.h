#pragma once
// One entry of a selection tree as its loader collects it: the node's text,
// its folder path (names joined by "\"; empty: the tree's root), the source
// word (0 the user's own definitions and the built-in displays; for a
// mapped source the source number in the high 16 bits and 1 for a mapped
// user or 2 for a mapped library in the low 4 bits), the node kind, the
// index in its list (or a special index: "Edit", "Help") and the image
// position. The node's data word is kind << 16 | index.

#include <QString>

#include <cstdint>
#include <vector>

namespace tw::selection {

struct SelectionEntry {
    QString title;
    QString path;
    std::uint32_t source = 0;
    std::uint16_t kind = 0;
    std::uint32_t index = 0;
    int image = 0;

    bool operator==(const SelectionEntry&) const = default;
};

using SelectionEntries = std::vector<SelectionEntry>;

// The source word's type bits: 0 own, 1 mapped user, 2 mapped library.
constexpr int SourceTypeOf(std::uint32_t source)
{
    return int(source & 0xF);
}

} // namespace tw::selection
