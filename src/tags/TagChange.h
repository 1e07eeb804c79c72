#pragma once

// One entry of a tag store's change log: an edit of the defined tags that the server has not
// seen yet. The store keeps them oldest first, so it can tell whether anything is unsaved,
// rebuild the state the server last confirmed, and undo everything newest first.

#include <cstdint>

namespace korvell::basetags {

struct CTagChange
{
    enum Kind : std::uint32_t
    {
        Define = 0,     // first: tag, second: icon
        Undefine = 1,   // first: tag, second: its icon, third: its position in the order before
        Swap = 2,       // first: the tag nearer the front, second: the tag behind it
        AddIcon = 3,    // first: temporary icon id, second: image index
        ChangeIcon = 4  // first: tag, second: old icon, third: new icon
    };

    std::uint32_t kind = Define;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint32_t third = 0;

    bool operator==(const CTagChange&) const = default;
};

}  // namespace korvell::basetags
