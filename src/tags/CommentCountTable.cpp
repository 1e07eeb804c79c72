#include "tags/CommentCountTable.h"

#include <algorithm>

CCommentCountTable::CCommentCountTable(Index index)
    : m_pairs(std::move(index))
{
    if (m_pairs.empty())
        return;
    m_lowest = m_pairs.front().first;
    m_highest = m_pairs.back().first;
    const std::uint64_t range = std::uint64_t{m_highest} - m_lowest;
    // About four pairs a bucket: the bucket table stays a quarter of the pairs' size, in the
    // cache even for a large index, and a bucket's pairs mostly share one cache line.
    const std::size_t buckets = std::max<std::size_t>(m_pairs.size() / kPairsPerBucket, 1);
    while ((range >> m_shift) >= buckets)
        ++m_shift;
    const std::size_t used = static_cast<std::size_t>(range >> m_shift) + 1;
    m_starts.resize(used + 1);
    std::size_t pair = 0;
    for (std::size_t bucket = 0; bucket <= used; ++bucket) {
        while (pair < m_pairs.size() && ((std::uint64_t{m_pairs[pair].first} - m_lowest) >> m_shift) < bucket)
            ++pair;
        m_starts[bucket] = static_cast<std::uint32_t>(pair);
    }
}

std::uint32_t CCommentCountTable::Count(std::uint32_t iff) const
{
    if (m_pairs.empty() || iff < m_lowest || iff > m_highest)
        return 0;
    const std::size_t bucket = static_cast<std::size_t>((std::uint64_t{iff} - m_lowest) >> m_shift);
    const auto first = m_pairs.begin() + m_starts[bucket];
    const auto last = m_pairs.begin() + m_starts[bucket + 1];
    const auto at =
        std::lower_bound(first, last, iff, [](const auto& entry, std::uint32_t key) { return entry.first < key; });
    return at != last && at->first == iff ? at->second : 0;
}
