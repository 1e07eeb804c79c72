#include "tags/CommentedHotelsCodec.h"

#include <algorithm>

#include "tags/BigEndian.h"

std::string CCommentedHotelsCodec::Encode(const Index& index)
{
    std::string bytes;
    bytes.reserve(4 + 8 * index.size());
    tagcache::PutU32(bytes, static_cast<std::uint32_t>(index.size()));
    for (const auto& [iff, count] : index) {
        tagcache::PutU32(bytes, iff);
        tagcache::PutU32(bytes, count);
    }
    return bytes;
}

CCommentedHotelsCodec::EResult CCommentedHotelsCodec::Decode(std::string_view bytes, Index& index)
{
    index.clear();
    std::size_t offset = 0;
    std::uint32_t announced = 0;
    if (!tagcache::TakeU32(bytes, offset, announced))
        return EResult::Damaged;
    index.reserve(std::min<std::size_t>(announced, (bytes.size() - offset) / 8));
    std::uint32_t iff = 0;
    std::uint32_t count = 0;
    while (index.size() < announced && tagcache::TakeU32(bytes, offset, iff) && tagcache::TakeU32(bytes, offset, count))
        index.emplace_back(iff, count);
    Sort(index);
    return index.size() == announced ? EResult::Complete : EResult::Partial;
}

void CCommentedHotelsCodec::Sort(Index& index)
{
    // The program writes its cache sorted: a pass that finds it so is all a load costs.
    const auto byIff = [](const auto& left, const auto& right) { return left.first < right.first; };
    if (std::is_sorted(index.begin(), index.end(), byIff))
        return;
    std::stable_sort(index.begin(), index.end(), byIff);
}
