/*
 * Converts tags and the defined-tag order to and from length-counted byte strings. Encoders write
 * the record count first; decoders read it, then take records until the count is reached or the
 * bytes run out. What was read before a failure stays in the output containers, so a caller must
 * look at the result before relying on them.
 */
#include "tags/TagCacheCodec.h"

#include "platform/CodePage.h"
#include "tags/BigEndian.h"

bool CTagCacheCodec::EncodeTags(const std::set<Id>& readOnly, const std::map<Id, std::wstring>& tags, std::string& out)
{
    // Built in a local string so that a text failing the UTF-8 check leaves `out` untouched. One
    // tag with a 3-byte text takes 4 + 4 + 1 + 4 + 3 = 16 bytes.
    std::string bytes;
    tagcache::PutU32(bytes, static_cast<std::uint32_t>(tags.size()));
    for (const auto& [id, text] : tags) {
        const std::string utf8 = WideToUtf8(text);
        if (!IsValidUtf8(utf8))
            return false;
        tagcache::PutU32(bytes, id);
        bytes.push_back(readOnly.contains(id) ? 1 : 0);
        tagcache::PutU32(bytes, static_cast<std::uint32_t>(utf8.size()));
        bytes += utf8;
    }
    out = std::move(bytes);
    return true;
}

bool CTagCacheCodec::DecodeTags(std::string_view bytes, std::set<Id>& readOnly, std::map<Id, std::wstring>& tags)
{
    readOnly.clear();
    tags.clear();
    std::size_t offset = 0;
    std::uint32_t count = 0;
    if (!tagcache::TakeU32(bytes, offset, count))
        return false;
    std::uint32_t read = 0;
    // 9 is the smallest record: id (4), flag (1) and length (4) with an empty text. Having them
    // present lets the reads below go unchecked.
    while (read < count && bytes.size() - offset >= 9) {
        std::uint32_t id = 0;
        std::uint32_t length = 0;
        tagcache::TakeU32(bytes, offset, id);
        const bool flag = bytes[offset++] != 0;
        tagcache::TakeU32(bytes, offset, length);
        // Compares with the bytes that remain instead of adding to the offset, so a huge length
        // cannot wrap around.
        if (length > bytes.size() - offset)
            break;
        const std::string_view text = bytes.substr(offset, length);
        if (!IsValidUtf8(text))
            break;
        offset += length;
        tags[id] = Utf8ToWide(text);
        if (flag)
            readOnly.insert(id);
        // Counted only once the whole record is stored, so a break above leaves `read` short and
        // the result false.
        ++read;
    }
    // A repeated id overwrites its first record, so the count of distinct tags must match too.
    // Bytes after the last counted record are not part of the cache and do not spoil it.
    return read == count && tags.size() == count && !readOnly.empty();
}

std::string CTagCacheCodec::EncodeDefinedTags(const DefinedTags& pairs)
{
    std::string bytes;
    bytes.reserve(4 + 8 * pairs.size());
    tagcache::PutU32(bytes, static_cast<std::uint32_t>(pairs.size()));
    for (const auto& [tag, icon] : pairs) {
        tagcache::PutU32(bytes, tag);
        tagcache::PutU32(bytes, icon);
    }
    return bytes;
}

bool CTagCacheCodec::DecodeDefinedTags(std::string_view bytes, DefinedTags& pairs)
{
    std::size_t offset = 0;
    std::uint32_t count = 0;
    if (!tagcache::TakeU32(bytes, offset, count))
        return false;
    std::uint32_t read = 0;
    // A pair is 8 bytes, two ids of 4. A count of 3 followed by 20 bytes yields two pairs and
    // false.
    while (read < count && bytes.size() - offset >= 8) {
        std::uint32_t tag = 0;
        std::uint32_t icon = 0;
        tagcache::TakeU32(bytes, offset, tag);
        tagcache::TakeU32(bytes, offset, icon);
        pairs.emplace_back(tag, icon);
        ++read;
    }
    return read == count;
}
