#pragma once

// The commented hotels' counts by IFF as the grids ask for them on every painted row: the pairs
// (IFF, count) sorted by IFF, and a table of buckets over the range of IFFs that points into
// them, about one bucket per four pairs. A look-up reads its bucket's bounds and the few pairs in it;
// building the table is one pass over the sorted pairs. IFFs that crowd into one bucket are
// searched by halving.

#include <cstdint>
#include <utility>
#include <vector>

class CCommentCountTable
{
public:
    using Index = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

    CCommentCountTable() = default;
    // `index` sorted by IFF; of equal IFFs the first counts.
    explicit CCommentCountTable(Index index);

    // The count of the first pair of `iff`; 0 when it has none.
    std::uint32_t Count(std::uint32_t iff) const;
    const Index& Pairs() const { return m_pairs; }

private:
    static constexpr std::size_t kPairsPerBucket = 4;

    Index m_pairs;
    // m_starts[b] is the first pair whose (IFF - m_lowest) >> m_shift is b or more; one more
    // entry than buckets, the last the number of pairs.
    std::vector<std::uint32_t> m_starts;
    std::uint32_t m_lowest = 0;
    std::uint32_t m_highest = 0;
    unsigned m_shift = 0;
};
