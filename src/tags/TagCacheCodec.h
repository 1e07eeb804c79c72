#pragma once

// The byte forms of tags.dat and deftags.dat; every number unsigned 32-bit big-endian.
//
// tags.dat:    n, then n records in ascending tag id: tag id, read-only flag (1 byte, any non-zero
//              byte counts as read-only), L, L bytes of UTF-8 text without terminator.
// deftags.dat: n, then n pairs (tag id, icon id) in display order.
//
// The readers keep what they could read and say whether the file was whole: a cut record, fewer
// records than counted or a text that is not UTF-8 make the cache invalid (its age goes back to 0
// and the server sends it again). Bytes after the last counted record are ignored: the count says
// where the cache ends.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CTagCacheCodec
{
public:
    using Id = std::uint32_t;
    using DefinedTags = std::vector<std::pair<Id, Id>>;

    // False (nothing written to `out`) when a text does not convert to UTF-8.
    static bool EncodeTags(const std::set<Id>& readOnly, const std::map<Id, std::wstring>& tags, std::string& out);
    // Valid only when the counted records are all present with distinct ids and at least one
    // tag is read-only (a store always has read-only tags; a file without any is damaged).
    static bool DecodeTags(std::string_view bytes, std::set<Id>& readOnly, std::map<Id, std::wstring>& tags);

    static std::string EncodeDefinedTags(const DefinedTags& pairs);
    // Appends to `pairs`; valid when the counted pairs are all present.
    static bool DecodeDefinedTags(std::string_view bytes, DefinedTags& pairs);
};
