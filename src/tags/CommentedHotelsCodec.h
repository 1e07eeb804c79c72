#pragma once

// The bytes of commentedhotels.dat: n, then n pairs (IFF, count), every number unsigned 32-bit
// big-endian. An empty index is the 4 bytes of n = 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CCommentedHotelsCodec
{
public:
    using Index = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

    enum class EResult
    {
        Complete,
        Partial,  // fewer pairs than announced: the whole pairs present are read
        Damaged   // not even the count
    };

    static std::string Encode(const Index& index);
    // Reads the pairs into `index`, sorted by IFF. The announced count is not trusted for
    // anything beyond the pairs really present.
    static EResult Decode(std::string_view bytes, Index& index);
    // Sorts by IFF (equal IFFs keep their order; look-ups find the first).
    static void Sort(Index& index);

private:
    static void SortUnsorted(Index& index);
};
