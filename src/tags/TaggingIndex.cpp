#include "tags/TaggingIndex.h"

#include <algorithm>
#include <tuple>

#include "tags/BigEndian.h"

void CTaggingIndex::Add(Id region, Id hotel, Id tag)
{
    auto [entry, created] = m_byHotel.try_emplace(hotel);
    if (created)
        entry->second.region = region;
    std::vector<Id>& tags = entry->second.tags;
    const auto at = std::lower_bound(tags.begin(), tags.end(), tag);
    if (at == tags.end() || *at != tag)
        tags.insert(at, tag);
}

void CTaggingIndex::Remove(Id hotel, Id tag)
{
    const auto entry = m_byHotel.find(hotel);
    if (entry == m_byHotel.end())
        return;
    std::vector<Id>& tags = entry->second.tags;
    const auto at = std::lower_bound(tags.begin(), tags.end(), tag);
    if (at == tags.end() || *at != tag)
        return;
    tags.erase(at);
    if (tags.empty())
        m_byHotel.erase(entry);
}

void CTaggingIndex::RemoveTag(Id tag)
{
    for (auto& [hotel, entry] : m_byHotel) {
        const auto at = std::lower_bound(entry.tags.begin(), entry.tags.end(), tag);
        if (at != entry.tags.end() && *at == tag)
            entry.tags.erase(at);
    }
}

void CTaggingIndex::Clear()
{
    m_byHotel.clear();
}

int CTaggingIndex::GetTagCount(Id hotel) const
{
    const std::vector<Id>* tags = FindTags(hotel);
    return tags == nullptr ? 0 : static_cast<int>(tags->size());
}

bool CTaggingIndex::HasTag(Id hotel, Id tag) const
{
    const std::vector<Id>* tags = FindTags(hotel);
    return tags != nullptr && std::binary_search(tags->begin(), tags->end(), tag);
}

const std::vector<CTaggingIndex::Id>* CTaggingIndex::FindTags(Id hotel) const
{
    const auto entry = m_byHotel.find(hotel);
    return entry == m_byHotel.end() ? nullptr : &entry->second.tags;
}

void CTaggingIndex::GetTags(std::set<Id>& result, Id hotel) const
{
    if (const std::vector<Id>* tags = FindTags(hotel))
        result = std::set<Id>(tags->begin(), tags->end());
}

template <class Visit> void CTaggingIndex::ForHotelsWithAll(const std::set<Id>& tags, Visit visit) const
{
    if (tags.empty())
        return;
    for (const auto& [hotel, entry] : m_byHotel) {
        if (std::includes(entry.tags.begin(), entry.tags.end(), tags.begin(), tags.end()))
            visit(hotel, entry);
    }
}

void CTaggingIndex::FindRegions(std::set<Id>& result, const std::set<Id>& tags) const
{
    ForHotelsWithAll(tags, [&result](Id, const SHotel& entry) { result.insert(entry.region); });
}

void CTaggingIndex::FindObjects(std::set<Id>& result, Id region, const std::set<Id>& tags) const
{
    ForHotelsWithAll(tags, [&result, region](Id hotel, const SHotel& entry) {
        if (entry.region == region)
            result.insert(hotel);
    });
}

void CTaggingIndex::FindObjectsWithAny(std::set<Id>& result, Id region, const std::set<Id>& tags) const
{
    if (tags.empty())
        return;
    for (const auto& [hotel, entry] : m_byHotel) {
        if (region != 0 && entry.region != region)
            continue;
        const bool any =
            std::any_of(entry.tags.begin(), entry.tags.end(), [&tags](Id tag) { return tags.contains(tag); });
        if (any)
            result.insert(hotel);
    }
}

std::string CTaggingIndex::Write() const
{
    // The file lists regions and their hotels in ascending order; the hash keeps none.
    std::vector<std::tuple<Id, Id, const std::vector<Id>*>> hotels;
    hotels.reserve(m_byHotel.size());
    std::size_t taggings = 0;
    for (const auto& [hotel, entry] : m_byHotel) {
        hotels.emplace_back(entry.region, hotel, &entry.tags);
        taggings += entry.tags.size();
    }
    std::sort(hotels.begin(), hotels.end());
    std::string out;
    out.reserve(4 + 8 * hotels.size() + 4 * taggings + 8 * 64);
    const auto regionCountAt = out.size();
    tagcache::PutU32(out, 0);
    std::uint32_t regions = 0;
    for (std::size_t first = 0; first < hotels.size();) {
        const Id region = std::get<0>(hotels[first]);
        std::size_t last = first;
        while (last < hotels.size() && std::get<0>(hotels[last]) == region)
            ++last;
        tagcache::PutU32(out, region);
        tagcache::PutU32(out, static_cast<std::uint32_t>(last - first));
        for (; first < last; ++first) {
            const auto& [unused, hotel, tags] = hotels[first];
            tagcache::PutU32(out, hotel);
            tagcache::PutU32(out, static_cast<std::uint32_t>(tags->size()));
            for (const Id tag : *tags)
                tagcache::PutU32(out, tag);
        }
        ++regions;
    }
    std::string count;
    tagcache::PutU32(count, regions);
    out.replace(regionCountAt, count.size(), count);
    return out;
}

bool CTaggingIndex::Read(std::string_view bytes)
{
    Clear();
    // A hotel block takes 12 bytes at least when it has a tag: enough room for every hotel, so
    // the table is never rebuilt while the file is read.
    m_byHotel.reserve(bytes.size() / 12);
    // Blocks with T = 0 make an entry only for a hotel that no other block tags; they are
    // filed last, under the first such block's region.
    std::vector<std::pair<Id, Id>> emptyHotels;
    std::size_t offset = 0;
    std::uint32_t regions = 0;
    bool whole = tagcache::TakeU32(bytes, offset, regions);
    // Every count is checked against the bytes that are left, one number at a time, so a
    // damaged count ends the read at the end of the data instead of running on.
    for (std::uint32_t r = 0; whole && r < regions; ++r) {
        std::uint32_t region = 0;
        std::uint32_t hotels = 0;
        whole = tagcache::TakeU32(bytes, offset, region) && tagcache::TakeU32(bytes, offset, hotels);
        for (std::uint32_t h = 0; whole && h < hotels; ++h) {
            std::uint32_t hotel = 0;
            std::uint32_t count = 0;
            whole = tagcache::TakeU32(bytes, offset, hotel) && tagcache::TakeU32(bytes, offset, count);
            if (!whole)
                break;
            if (count == 0) {
                emptyHotels.emplace_back(hotel, region);
                continue;
            }
            std::vector<Id> tags;
            tags.reserve(std::min<std::size_t>(count, (bytes.size() - offset) / 4));
            // The program writes the tags ascending; only a file that says otherwise is sorted.
            bool ascending = true;
            for (std::uint32_t t = 0; whole && t < count; ++t) {
                std::uint32_t tag = 0;
                whole = tagcache::TakeU32(bytes, offset, tag);
                if (whole) {
                    ascending = ascending && (tags.empty() || tag > tags.back());
                    tags.push_back(tag);
                }
            }
            if (tags.empty())
                continue;
            auto [entry, created] = m_byHotel.try_emplace(hotel);
            if (created) {
                entry->second.region = region;
                entry->second.tags = std::move(tags);
            } else {
                // A hotel in a second block keeps the region it was first tagged in.
                entry->second.tags.insert(entry->second.tags.end(), tags.begin(), tags.end());
                ascending = false;
            }
            if (!ascending) {
                std::vector<Id>& merged = entry->second.tags;
                std::sort(merged.begin(), merged.end());
                merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
            }
        }
    }
    for (const auto& [hotel, region] : emptyHotels)
        m_byHotel.try_emplace(hotel, SHotel{region, {}});
    // What follows the last counted region block is no part of the index.
    return whole;
}
