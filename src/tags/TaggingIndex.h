#pragma once

// Which hotels carry which tags of one tag store. Every hotel (by its IFF number) is filed under
// the region it was first tagged in and keeps that region while it has an entry. The hotels are
// hashed by IFF, each with its few tags in ascending order: the grids ask for a hotel's tags on
// every painted row, so that is one look-up. The search's "hotels with these tags" walks the
// hotels once; it runs once per search.
//
// File form (taggings.dat), every number an unsigned 32-bit big-endian value:
//   G, then G region blocks in ascending region id:
//     region id, N, then N hotel blocks in ascending hotel id:
//       hotel id, T, then T tag ids in ascending order.
//
// No lock of its own: the store that owns it guards it.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CTaggingIndex
{
public:
    using Id = std::uint32_t;

    struct SHotel
    {
        Id region = 0;
        std::vector<Id> tags;  // ascending, no repeats
        bool operator==(const SHotel&) const = default;
    };
    using Hotels = std::unordered_map<Id, SHotel>;

    void Add(Id region, Id hotel, Id tag);
    void Remove(Id hotel, Id tag);
    // Takes the tag from every hotel; hotels left without tags keep their (empty) entry.
    void RemoveTag(Id tag);
    void Clear();
    bool IsEmpty() const { return m_byHotel.empty(); }

    int GetTagCount(Id hotel) const;
    bool HasTag(Id hotel, Id tag) const;
    // The hotel's tags in ascending order; null when the hotel has no entry.
    const std::vector<Id>* FindTags(Id hotel) const;
    // Replaces `result` with the hotel's tags; leaves it alone when the hotel has no entry.
    void GetTags(std::set<Id>& result, Id hotel) const;
    // Adds the regions of the hotels that carry every one of `tags`.
    void FindRegions(std::set<Id>& result, const std::set<Id>& tags) const;
    // Adds the hotels filed under `region` that carry every one of `tags`.
    void FindObjects(std::set<Id>& result, Id region, const std::set<Id>& tags) const;
    // Adds the hotels filed under `region` (0: any region) that carry at least one of `tags`.
    void FindObjectsWithAny(std::set<Id>& result, Id region, const std::set<Id>& tags) const;

    const Hotels& ByHotel() const { return m_byHotel; }

    std::string Write() const;
    // Empties the index, then reads the file form; false when the bytes end inside a block (the
    // index then holds what was read before). Bytes after the last counted block are ignored.
    bool Read(std::string_view bytes);

    bool operator==(const CTaggingIndex&) const = default;

private:
    // Calls `visit(hotel, entry)` for every hotel that carries all of `tags` (none when `tags`
    // is empty).
    template <class Visit> void ForHotelsWithAll(const std::set<Id>& tags, Visit visit) const;

    Hotels m_byHotel;
};
