// The tagging index: hotels filed under their first region, the tag combinations the search
// asks for, and its file form.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tags/BigEndian.h"
#include "tags/TaggingIndex.h"

namespace {

using Ids = std::set<CTaggingIndex::Id>;

// Region 7: hotel 100 {5, 6}, hotel 200 {5}; region 9: hotel 300 {5, 6, 8}.
CTaggingIndex SampleIndex()
{
    CTaggingIndex index;
    index.Add(7, 100, 5);
    index.Add(7, 100, 6);
    index.Add(7, 200, 5);
    index.Add(9, 300, 5);
    index.Add(9, 300, 6);
    index.Add(9, 300, 8);
    return index;
}

}  // namespace

TEST(TaggingIndex, HotelKeepsTheRegionItWasFirstTaggedIn)
{
    CTaggingIndex index;
    index.Add(7, 100, 5);
    index.Add(9, 100, 6);
    Ids tags;
    index.GetTags(tags, 100);
    EXPECT_EQ(tags, (Ids{5, 6}));
    Ids regions;
    index.FindRegions(regions, {6});
    EXPECT_EQ(regions, (Ids{7}));
}

TEST(TaggingIndex, RemovingTheLastTagDropsTheHotelButRemoveTagKeepsIt)
{
    CTaggingIndex index;
    index.Add(7, 100, 5);
    index.Remove(100, 9);  // a tag nobody carries: nothing changes
    EXPECT_EQ(index.GetTagCount(100), 1);
    index.Remove(100, 5);
    EXPECT_EQ(index.GetTagCount(100), 0);
    EXPECT_TRUE(index.IsEmpty());
    Ids untouched{42};
    index.GetTags(untouched, 100);
    EXPECT_EQ(untouched, (Ids{42}));

    index.Add(7, 100, 5);
    index.RemoveTag(5);
    EXPECT_FALSE(index.IsEmpty());  // hotel 100 stays with no tags
    EXPECT_EQ(index.GetTagCount(100), 0);
    EXPECT_FALSE(index.HasTag(100, 5));
}

TEST(TaggingIndex, CombinationQueries)
{
    const CTaggingIndex index = SampleIndex();
    struct SCase
    {
        const char* what;
        CTaggingIndex::Id region;
        Ids tags;
        Ids all;  // FindObjects
        Ids any;  // FindObjectsWithAny
    };
    const SCase cases[] = {
        {"one tag", 7, {5}, {100, 200}, {100, 200}},
        {"two tags", 7, {5, 6}, {100}, {100, 200}},
        {"tag nobody carries", 7, {5, 8}, {}, {100, 200}},
        {"other region", 9, {5, 6}, {300}, {300}},
        {"region without hotels", 8, {5}, {}, {}},
        {"no tags", 7, {}, {}, {}},
        {"any region", 0, {8}, {}, {300}},
    };
    for (const SCase& c : cases) {
        Ids all;
        index.FindObjects(all, c.region, c.tags);
        EXPECT_EQ(all, c.all) << c.what;
        Ids any;
        index.FindObjectsWithAny(any, c.region, c.tags);
        EXPECT_EQ(any, c.any) << c.what;
    }
    Ids regions;
    index.FindRegions(regions, {5, 6});
    EXPECT_EQ(regions, (Ids{7, 9}));
    regions.clear();
    index.FindRegions(regions, {8});
    EXPECT_EQ(regions, (Ids{9}));
}

TEST(TaggingIndex, FileFormRoundTripsWithEmptyHotels)
{
    CTaggingIndex index = SampleIndex();
    index.Add(7, 400, 11);
    index.RemoveTag(11);  // hotel 400 written with T = 0
    const std::string bytes = index.Write();
    CTaggingIndex read;
    ASSERT_TRUE(read.Read(bytes));
    EXPECT_EQ(read, index);
    EXPECT_EQ(read.Write(), bytes);

    CTaggingIndex empty;
    ASSERT_TRUE(empty.Read(std::string(4, '\0')));
    EXPECT_TRUE(empty.IsEmpty());
}

// G counts the region blocks: bytes after the last of them are no part of the index, also
// after G = 0.
TEST(TaggingIndex, BytesAfterTheCountedRegionsAreIgnored)
{
    const CTaggingIndex sample = SampleIndex();
    const std::string bytes = sample.Write();
    std::string firstRegionOnly = bytes;
    firstRegionOnly[3] = 1;  // the second region block is left over
    CTaggingIndex region7;   // the first block of the sample
    region7.Add(7, 100, 5);
    region7.Add(7, 100, 6);
    region7.Add(7, 200, 5);
    const struct
    {
        const char* what;
        std::string bytes;
        CTaggingIndex expected;
    } cases[] = {
        {"stray byte", bytes + "x", sample},
        {"a cut block", bytes + std::string(6, '\1'), sample},
        {"a block beyond the count", firstRegionOnly, region7},
        {"G = 0", std::string(4, '\0') + "rest", CTaggingIndex()},
    };
    for (const auto& c : cases) {
        CTaggingIndex index;
        index.Add(1, 2, 3);  // emptied first
        EXPECT_TRUE(index.Read(c.bytes)) << c.what;
        EXPECT_EQ(index, c.expected) << c.what;
    }
}

TEST(TaggingIndex, DamagedFilesAreRefused)
{
    const std::string bytes = SampleIndex().Write();
    // Every cut inside the data ends inside a block.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        CTaggingIndex index;
        EXPECT_FALSE(index.Read(std::string_view(bytes).substr(0, length))) << "cut at " << length;
    }
    CTaggingIndex index;
    std::string moreTags = bytes;
    moreTags[19] = 100;  // T of the first hotel far beyond its tags
    EXPECT_FALSE(index.Read(moreTags));
    std::string huge = bytes;
    huge[0] = '\x7f';  // G of two billion regions ends at the end of the data
    EXPECT_FALSE(index.Read(huge));
}

// A file this program did not write in its order still reads as the taggings it lists: tags
// out of order or repeated, a hotel in two region blocks (it keeps the region of its first
// tagged block), an empty block before the hotel's tagged one.
TEST(TaggingIndex, FilesOutOfOrderReadAsTheirTaggings)
{
    std::string bytes;
    const auto put = [&bytes](std::initializer_list<std::uint32_t> numbers) {
        for (const std::uint32_t number : numbers)
            tagcache::PutU32(bytes, number);
    };
    put({3});
    put({9, 2, /*hotel*/ 300, 0, /*hotel*/ 100, 3, 8, 5, 8});
    put({7, 1, /*hotel*/ 300, 2, 6, 5});
    put({4, 1, /*hotel*/ 100, 2, 6, 1});
    CTaggingIndex index;
    ASSERT_TRUE(index.Read(bytes));
    CTaggingIndex expected;
    for (const CTaggingIndex::Id tag : {1, 5, 6, 8})
        expected.Add(9, 100, tag);
    for (const CTaggingIndex::Id tag : {5, 6})
        expected.Add(7, 300, tag);
    EXPECT_EQ(index, expected);
    Ids regions;
    index.FindRegions(regions, {5, 6});
    EXPECT_EQ(regions, (Ids{7, 9}));
    // Written back in the program's own order, it reads as the same index.
    CTaggingIndex again;
    ASSERT_TRUE(again.Read(index.Write()));
    EXPECT_EQ(again, expected);
}
