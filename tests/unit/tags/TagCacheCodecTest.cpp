// tags.dat and deftags.dat: the byte forms, UTF-8 texts, and files that are cut or miscounted.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tags/TagCacheCodec.h"

namespace {

using Ids = std::set<CTagCacheCodec::Id>;
using Texts = std::map<CTagCacheCodec::Id, std::wstring>;

// Takes ints so that values above 127, such as 0xC3, can be listed next to characters without a
// narrowing error. Zeros are kept, because the string is built byte by byte and not from a C
// string.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

}  // namespace

// Spells out the layout: a big-endian 32-bit count, then for each tag a 32-bit id, one read-only
// byte, a 32-bit text length and the text. Tag 5 becomes 0 0 0 5, 1, 0 0 0 4, "Pool"; tag 9 has 0
// as its read-only byte.
TEST(TagCacheCodec, TagsFileHasTheDocumentedBytes)
{
    std::string bytes;
    ASSERT_TRUE(CTagCacheCodec::EncodeTags({5}, {{5, L"Pool"}, {9, L"Quiet"}}, bytes));
    EXPECT_EQ(bytes,
        Bytes({0, 0, 0, 2, 0, 0, 0, 5, 1, 0, 0, 0, 4, 'P', 'o', 'o', 'l', 0, 0, 0, 9, 0, 0, 0, 0, 5, 'Q', 'u', 'i', 'e',
            't'}));
}

TEST(TagCacheCodec, TagsRoundTripWithPolishText)
{
    // Polish letters take two bytes in UTF-8 and the dash three, so a length counted in characters
    // would cut these texts. The id 70000 needs more than two bytes, and its empty text must come
    // back as an entry.
    const Texts texts{{3, L"Zażółć gęślą jaźń"}, {4, L"Łódź – nad morzem"}, {70000, L""}};
    std::string bytes;
    ASSERT_TRUE(CTagCacheCodec::EncodeTags({3}, texts, bytes));
    Ids readOnly;
    Texts read;
    ASSERT_TRUE(CTagCacheCodec::DecodeTags(bytes, readOnly, read));
    EXPECT_EQ(read, texts);
    EXPECT_EQ(readOnly, (Ids{3}));
}

TEST(TagCacheCodec, DamagedTagsFilesAreInvalid)
{
    std::string whole;
    ASSERT_TRUE(CTagCacheCodec::EncodeTags({5}, {{5, L"Pool"}, {9, L"Quiet"}, {12, L"Meer"}}, whole));
    // Length 0 is included: an empty file is damaged too, not a cache without tags.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        Ids readOnly;
        Texts texts;
        EXPECT_FALSE(CTagCacheCodec::DecodeTags(whole.substr(0, length), readOnly, texts)) << "cut at " << length;
    }
    Ids readOnly;
    Texts texts;
    std::string moreCounted = whole;
    // Byte 3 is the low byte of the count, so 3 becomes 4 and the decoder looks for a record
    // behind the end.
    moreCounted[3] = 4;
    EXPECT_FALSE(CTagCacheCodec::DecodeTags(moreCounted, readOnly, texts));
    EXPECT_EQ(texts.size(), 3u) << "the complete records stay read";

    std::string noReadOnly;
    // Encoding succeeds without read-only tags, yet decoding refuses the result, so a true from
    // EncodeTags does not promise a file that loads.
    ASSERT_TRUE(CTagCacheCodec::EncodeTags({}, {{5, L"Pool"}}, noReadOnly));
    EXPECT_FALSE(CTagCacheCodec::DecodeTags(noReadOnly, readOnly, texts));

    // 0xC3 opens a two-byte character, but 0x28 is no continuation byte. The count and the length
    // fit, so only the text can be the reason.
    const std::string badUtf8 = Bytes({0, 0, 0, 1, 0, 0, 0, 5, 1, 0, 0, 0, 2, 0xC3, 0x28});
    EXPECT_FALSE(CTagCacheCodec::DecodeTags(badUtf8, readOnly, texts));

    const std::string repeated = Bytes({0, 0, 0, 2, 0, 0, 0, 5, 1, 0, 0, 0, 1, 'a', 0, 0, 0, 5, 1, 0, 0, 0, 1, 'b'});
    EXPECT_FALSE(CTagCacheCodec::DecodeTags(repeated, readOnly, texts)) << "two records, one tag";
}

// The count says where the cache ends: whatever follows the last counted record, even a whole
// further record, leaves the cache valid with exactly the counted tags.
TEST(TagCacheCodec, BytesAfterTheCountedRecordsAreIgnored)
{
    std::string whole;
    ASSERT_TRUE(CTagCacheCodec::EncodeTags({5}, {{5, L"Pool"}, {9, L"Quiet"}}, whole));
    std::string oneCounted = whole;
    // Lowers the count from 2 to 1 and leaves the record of tag 9 in place behind it.
    oneCounted[3] = 1;
    const struct
    {
        const char* what;
        std::string bytes;
        Texts texts;
    } cases[] = {
        {"stray bytes", whole + "zz", {{5, L"Pool"}, {9, L"Quiet"}}},
        {"a cut record", whole + std::string("\0\0\0", 3), {{5, L"Pool"}, {9, L"Quiet"}}},
        {"a record beyond the count", oneCounted, {{5, L"Pool"}}},
    };
    for (const auto& c : cases) {
        Ids readOnly;
        Texts texts;
        EXPECT_TRUE(CTagCacheCodec::DecodeTags(c.bytes, readOnly, texts)) << c.what;
        EXPECT_EQ(texts, c.texts) << c.what;
        EXPECT_EQ(readOnly, (Ids{5})) << c.what;
    }
}

TEST(TagCacheCodec, DefinedTagsFile)
{
    // The 3 stands in two pairs and 0xFFFFFFFF fills all 32 bits; both must come back unchanged.
    const CTagCacheCodec::DefinedTags pairs{{9, 3}, {5, 0xFFFFFFFF}, {12, 3}};
    const std::string bytes = CTagCacheCodec::EncodeDefinedTags(pairs);
    CTagCacheCodec::DefinedTags read;
    ASSERT_TRUE(CTagCacheCodec::DecodeDefinedTags(bytes, read));
    EXPECT_EQ(read, pairs);

    struct SCase
    {
        const char* what;
        std::string bytes;
        bool valid;
        std::size_t pairs;  // read, also from an invalid file
    };
    // A count of four bytes is followed by pairs of eight. With a count of 2 and one pair the file
    // is invalid, but the pair read before the end stays in the output.
    const SCase cases[] = {
        {"three bytes", Bytes({0, 0, 0}), false, 0},
        {"empty list", Bytes({0, 0, 0, 0}), true, 0},
        {"count above the pairs", Bytes({0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2}), false, 1},
        {"cut pair", Bytes({0, 0, 0, 1, 0, 0, 0, 1, 0, 0}), false, 0},
        // The count says where the list ends: what follows is ignored.
        {"pair beyond the count", Bytes({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2}), true, 0},
        {"stray bytes after the pairs", Bytes({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 'x'}), true, 1},
    };
    for (const SCase& c : cases) {
        CTagCacheCodec::DefinedTags out;
        EXPECT_EQ(CTagCacheCodec::DecodeDefinedTags(c.bytes, out), c.valid) << c.what;
        EXPECT_EQ(out.size(), c.pairs) << c.what;
    }
}
