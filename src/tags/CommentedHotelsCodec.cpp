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
    // The pairs present are decoded in one pass into their final place, which also tells
    // whether the program's own ascending order holds (then no sort is needed).
    const std::size_t present = std::min<std::size_t>(announced, (bytes.size() - offset) / 8);
    index.resize(present);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    bool ascending = true;
    std::uint32_t previous = 0;
    for (auto& [iff, count] : index) {
        iff = tagcache::ReadU32(in);
        count = tagcache::ReadU32(in + 4);
        in += 8;
        ascending = ascending && previous <= iff;
        previous = iff;
    }
    if (!ascending)
        SortUnsorted(index);
    return present == announced ? EResult::Complete : EResult::Partial;
}

void CCommentedHotelsCodec::Sort(Index& index)
{
    // The program writes its cache sorted: a pass that finds it so is all a load costs.
    const auto byIff = [](const auto& left, const auto& right) { return left.first < right.first; };
    if (std::is_sorted(index.begin(), index.end(), byIff))
        return;
    SortUnsorted(index);
}

void CCommentedHotelsCodec::SortUnsorted(Index& index)
{
    std::stable_sort(
        index.begin(), index.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
}
