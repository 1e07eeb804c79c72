#include "tags/TaggingIndex.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "tags/BigEndian.h"

void CTaggingIndex::Add(Id region, Id hotel, Id tag)
{
    auto [entry, created] = m_byHotel.try_emplace(hotel);
    if (created)
        entry->second.region = region;
    entry->second.tags.insert(tag);
    m_byTag[tag].insert(hotel);
}

void CTaggingIndex::Remove(Id hotel, Id tag)
{
    const auto byTag = m_byTag.find(tag);
    if (byTag == m_byTag.end())
        return;
    byTag->second.erase(hotel);
    if (byTag->second.empty())
        m_byTag.erase(byTag);
    const auto byHotel = m_byHotel.find(hotel);
    if (byHotel == m_byHotel.end())
        return;
    byHotel->second.tags.erase(tag);
    if (byHotel->second.tags.empty())
        m_byHotel.erase(byHotel);
}

void CTaggingIndex::RemoveTag(Id tag)
{
    m_byTag.erase(tag);
    for (auto& [hotel, entry] : m_byHotel)
        entry.tags.erase(tag);
}

void CTaggingIndex::Clear()
{
    m_byHotel.clear();
    m_byTag.clear();
}

int CTaggingIndex::GetTagCount(Id hotel) const
{
    const auto entry = m_byHotel.find(hotel);
    return entry == m_byHotel.end() ? 0 : static_cast<int>(entry->second.tags.size());
}

bool CTaggingIndex::HasTag(Id hotel, Id tag) const
{
    const auto entry = m_byHotel.find(hotel);
    return entry != m_byHotel.end() && entry->second.tags.contains(tag);
}

void CTaggingIndex::GetTags(std::set<Id>& result, Id hotel) const
{
    const auto entry = m_byHotel.find(hotel);
    if (entry != m_byHotel.end())
        result = entry->second.tags;
}

std::set<CTaggingIndex::Id> CTaggingIndex::HotelsWithAll(const std::set<Id>& tags) const
{
    std::set<Id> hotels;
    for (auto tag = tags.begin(); tag != tags.end(); ++tag) {
        const auto byTag = m_byTag.find(*tag);
        if (byTag == m_byTag.end())
            return {};
        if (tag == tags.begin()) {
            hotels = byTag->second;
            continue;
        }
        std::set<Id> both;
        std::set_intersection(
            hotels.begin(), hotels.end(), byTag->second.begin(), byTag->second.end(), std::inserter(both, both.end()));
        hotels = std::move(both);
        if (hotels.empty())
            break;
    }
    return hotels;
}

void CTaggingIndex::FindRegions(std::set<Id>& result, const std::set<Id>& tags) const
{
    for (const Id hotel : HotelsWithAll(tags)) {
        if (const auto entry = m_byHotel.find(hotel); entry != m_byHotel.end())
            result.insert(entry->second.region);
    }
}

void CTaggingIndex::FindObjects(std::set<Id>& result, Id region, const std::set<Id>& tags) const
{
    for (const Id hotel : HotelsWithAll(tags)) {
        const auto entry = m_byHotel.find(hotel);
        if (entry != m_byHotel.end() && entry->second.region == region)
            result.insert(hotel);
    }
}

void CTaggingIndex::FindObjectsWithAny(std::set<Id>& result, Id region, const std::set<Id>& tags) const
{
    for (const Id tag : tags) {
        const auto byTag = m_byTag.find(tag);
        if (byTag == m_byTag.end())
            continue;
        for (const Id hotel : byTag->second) {
            const auto entry = m_byHotel.find(hotel);
            if (entry != m_byHotel.end() && (region == 0 || entry->second.region == region))
                result.insert(hotel);
        }
    }
}

std::string CTaggingIndex::Write() const
{
    std::map<Id, std::map<Id, const std::set<Id>*>> byRegion;
    for (const auto& [hotel, entry] : m_byHotel)
        byRegion[entry.region][hotel] = &entry.tags;
    std::string out;
    tagcache::PutU32(out, static_cast<std::uint32_t>(byRegion.size()));
    for (const auto& [region, hotels] : byRegion) {
        tagcache::PutU32(out, region);
        tagcache::PutU32(out, static_cast<std::uint32_t>(hotels.size()));
        for (const auto& [hotel, tags] : hotels) {
            tagcache::PutU32(out, hotel);
            tagcache::PutU32(out, static_cast<std::uint32_t>(tags->size()));
            for (const Id tag : *tags)
                tagcache::PutU32(out, tag);
        }
    }
    return out;
}

bool CTaggingIndex::Read(std::string_view bytes)
{
    Clear();
    // The taggings are collected first and the maps built from sorted runs, each node placed
    // at its end with a hint: a login loads a hundred thousand hotels this way several times
    // faster than tagging by tagging.
    struct STagging
    {
        Id hotel;
        Id tag;
        Id region;
        std::uint32_t order;  // place in the file: the first region of a hotel is kept
    };
    std::vector<STagging> taggings;
    std::vector<std::pair<Id, Id>> emptyHotels;  // (hotel, region) of blocks with T = 0
    taggings.reserve(bytes.size() / 4);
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
            std::uint32_t tags = 0;
            whole = tagcache::TakeU32(bytes, offset, hotel) && tagcache::TakeU32(bytes, offset, tags);
            if (whole && tags == 0)
                emptyHotels.emplace_back(hotel, region);
            for (std::uint32_t t = 0; whole && t < tags; ++t) {
                std::uint32_t tag = 0;
                whole = tagcache::TakeU32(bytes, offset, tag);
                if (whole)
                    taggings.push_back({hotel, tag, region, static_cast<std::uint32_t>(taggings.size())});
            }
        }
    }

    std::sort(taggings.begin(), taggings.end(), [](const STagging& a, const STagging& b) {
        return a.hotel != b.hotel ? a.hotel < b.hotel : a.order < b.order;
    });
    for (std::size_t first = 0; first < taggings.size();) {
        std::size_t last = first;
        std::vector<Id> tags;
        while (last < taggings.size() && taggings[last].hotel == taggings[first].hotel)
            tags.push_back(taggings[last++].tag);
        std::sort(tags.begin(), tags.end());
        auto entry = m_byHotel.emplace_hint(m_byHotel.end(), taggings[first].hotel, SHotel{taggings[first].region, {}});
        for (const Id tag : tags)
            entry->second.tags.emplace_hint(entry->second.tags.end(), tag);
        first = last;
    }
    for (const auto& [hotel, region] : emptyHotels)
        m_byHotel.try_emplace(hotel, SHotel{region, {}});

    std::sort(taggings.begin(), taggings.end(),
        [](const STagging& a, const STagging& b) { return a.tag != b.tag ? a.tag < b.tag : a.hotel < b.hotel; });
    for (std::size_t first = 0; first < taggings.size();) {
        auto entry = m_byTag.emplace_hint(m_byTag.end(), taggings[first].tag, std::set<Id>{});
        std::size_t last = first;
        for (; last < taggings.size() && taggings[last].tag == taggings[first].tag; ++last)
            entry->second.emplace_hint(entry->second.end(), taggings[last].hotel);
        first = last;
    }
    // What follows the last counted region block is no part of the index.
    return whole;
}
