// What the hotel grids wait for in the tag stores and the hotel comments, each beside its
// baseline in this program, at 1x, 10x and 100x the size of an agency with 10,000 tagged
// hotels, 100 defined tags and 10,000 commented hotels (build/bin/bench_TagLookupBench, no
// display needed):
//   BM_RowTagsBaseline/scale   a grid row's defined tags in display order looked up in a
//                              std::unordered_map that holds them ready, copied into the
//                              vector the grid gets (the baseline)
//   BM_RowTags/scale           the same rows through the store's GetObjectDefinedTags;
//                              goal: at most 5x the baseline
//   BM_StoreLoadBaseline/scale the store's cache files (tags.dat, deftags.dat, taggings.dat)
//                              read and decoded into hash maps (the baseline)
//   BM_StoreLoad/scale         the store's LoadFromCache of the same files; goal: at most 2x
//   BM_CommentsLoadBaseline/scale  commentedhotels.dat read and its pairs decoded into a vector
//   BM_CommentsLoad/scale      the comments manager's LoadCache of it; goal: at most 2x
//   BM_CommentCountBaseline/scale  a row's comment count from a std::unordered_map
//   BM_CommentCount/scale      the manager's GetCommentCount; goal: at most 3x
// Every time grows linearly with the scale when the loads and look-ups are linear and constant.
// Each case with a goal prints x_baseline: its time over its baseline's at the same scale in this
// run (run the baselines too).
// The rows asked are the same 4,096 hotels in a shuffled order for a query and its baseline,
// half of them without comments.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/BaselineRatio.h"
#include "common/AtomicFile.h"
#include "platform/CodePage.h"
#include "tags/BigEndian.h"
#include "tags/CommentedHotelsCodec.h"
#include "tags/HotelcommentsManager.h"
#include "tags/Hoteltags.h"
#include "tags/TagCacheCodec.h"

namespace {

using Id = std::uint32_t;

constexpr int kHotelsPerScale = 10000;
constexpr int kDefinedTags = 100;
constexpr int kRowsAsked = 4096;
constexpr Id kFirstHotel = 1000000;

std::vector<Id> RowsAsked(int hotels, bool withAbsent)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, hotels - 1);
    std::vector<Id> rows;
    rows.reserve(kRowsAsked);
    for (int i = 0; i < kRowsAsked; ++i)
        rows.push_back(kFirstHotel + static_cast<Id>(pick(random)) * (withAbsent ? 2 : 1) + (withAbsent ? i % 2 : 0));
    return rows;
}

void SetRowsPerSecond(benchmark::State& state)
{
    state.counters["ns_per_row"] = benchmark::Counter(static_cast<double>(kRowsAsked) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---- tag store

// The hotel store of owner 1 with its caches on disk: 100 tags, all defined in an order that is
// not their id order, and `hotels` hotels in 50 regions with 3 tags each.
struct STagFixture
{
    korvell::hoteltags::CHoteltags store;
    int hotels = 0;

    explicit STagFixture(int count)
        : hotels(count)
    {
        store.SetOwnerId(1);
        std::set<Id> readOnly{1};
        std::map<Id, std::wstring> texts;
        korvell::basetags::ITags::DefinedTagList defined;
        for (Id tag = 1; tag <= kDefinedTags; ++tag) {
            texts[tag] = L"Schlagwort " + std::to_wstring(tag);
            defined.emplace_back((tag * 37) % kDefinedTags + 1, tag);
        }
        store.SaveTagCache(readOnly, texts);
        store.SaveDefinedTagCache(defined);
        CTaggingIndex index;
        for (int hotel = 0; hotel < hotels; ++hotel) {
            for (int tag = 0; tag < 3; ++tag)
                index.Add(100 + hotel % 50, kFirstHotel + hotel, 1 + (hotel * 7 + tag * 31) % kDefinedTags);
        }
        store.SaveTaggingCache(index);
    }

    std::string Read(const CString& file) const
    {
        std::string bytes;
        int error = 0;
        CAtomicFile::Read(std::filesystem::path(file.Std()), bytes, error);
        return bytes;
    }
};

struct SDecodedHotel
{
    Id region = 0;
    std::vector<Id> tags;
};

// The taggings.dat form decoded straight into a hash map, without any of the store's checks.
std::unordered_map<Id, SDecodedHotel> DecodeTaggings(std::string_view bytes)
{
    std::unordered_map<Id, SDecodedHotel> hotels;
    hotels.reserve(bytes.size() / 12);
    std::size_t offset = 0;
    std::uint32_t regions = 0;
    tagcache::TakeU32(bytes, offset, regions);
    for (std::uint32_t r = 0; r < regions; ++r) {
        std::uint32_t region = 0;
        std::uint32_t count = 0;
        tagcache::TakeU32(bytes, offset, region);
        tagcache::TakeU32(bytes, offset, count);
        for (std::uint32_t h = 0; h < count; ++h) {
            std::uint32_t hotel = 0;
            std::uint32_t tags = 0;
            tagcache::TakeU32(bytes, offset, hotel);
            tagcache::TakeU32(bytes, offset, tags);
            SDecodedHotel& entry = hotels[hotel];
            entry.region = region;
            entry.tags.resize(tags);
            for (Id& tag : entry.tags)
                tagcache::TakeU32(bytes, offset, tag);
        }
    }
    return hotels;
}

void BM_RowTagsBaseline(benchmark::State& state)
{
    STagFixture fixture(kHotelsPerScale * static_cast<int>(state.range(0)));
    fixture.store.LoadFromCache();
    std::unordered_map<Id, std::vector<Id>> ready;
    for (int hotel = 0; hotel < fixture.hotels; ++hotel)
        ready[kFirstHotel + hotel] = fixture.store.GetObjectDefinedTags(kFirstHotel + hotel);
    const std::vector<Id> rows = RowsAsked(fixture.hotels, false);
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        for (const Id hotel : rows) {
            const auto entry = ready.find(hotel);
            std::vector<Id> tags = entry != ready.end() ? entry->second : std::vector<Id>();
            benchmark::DoNotOptimize(tags.data());
        }
    }
    SetRowsPerSecond(state);
    vel::bench::KeepBaseline(clock, vel::bench::KeyWithArgument("row_tags", state));
}
BENCHMARK(BM_RowTagsBaseline)->ArgName("scale")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_RowTags(benchmark::State& state)
{
    STagFixture fixture(kHotelsPerScale * static_cast<int>(state.range(0)));
    fixture.store.LoadFromCache();
    const std::vector<Id> rows = RowsAsked(fixture.hotels, false);
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        for (const Id hotel : rows) {
            std::vector<Id> tags = fixture.store.GetObjectDefinedTags(hotel);
            benchmark::DoNotOptimize(tags.data());
        }
    }
    SetRowsPerSecond(state);
    vel::bench::ReportOverBaseline(state, clock, vel::bench::KeyWithArgument("row_tags", state), "x_baseline");
}
BENCHMARK(BM_RowTags)->ArgName("scale")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_StoreLoadBaseline(benchmark::State& state)
{
    STagFixture fixture(kHotelsPerScale * static_cast<int>(state.range(0)));
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        const std::string tagBytes = fixture.Read(fixture.store.GetTagCacheFile());
        std::unordered_map<Id, std::wstring> texts;
        std::size_t offset = 0;
        std::uint32_t count = 0;
        tagcache::TakeU32(tagBytes, offset, count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t tag = 0;
            std::uint32_t length = 0;
            tagcache::TakeU32(tagBytes, offset, tag);
            ++offset;
            tagcache::TakeU32(tagBytes, offset, length);
            texts[tag] = Utf8ToWide(std::string_view(tagBytes).substr(offset, length));
            offset += length;
        }
        CTagCacheCodec::DefinedTags defined;
        CTagCacheCodec::DecodeDefinedTags(fixture.Read(fixture.store.GetDefinedTagCacheFile()), defined);
        const auto hotels = DecodeTaggings(fixture.Read(fixture.store.GetTaggingCacheFile()));
        benchmark::DoNotOptimize(texts.size() + defined.size() + hotels.size());
    }
    vel::bench::KeepBaseline(clock, vel::bench::KeyWithArgument("store_load", state));
}
BENCHMARK(BM_StoreLoadBaseline)->ArgName("scale")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_StoreLoad(benchmark::State& state)
{
    STagFixture fixture(kHotelsPerScale * static_cast<int>(state.range(0)));
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        fixture.store.LoadFromCache();
        benchmark::DoNotOptimize(fixture.store.GetObjectTagCount(kFirstHotel));
    }
    vel::bench::ReportOverBaseline(state, clock, vel::bench::KeyWithArgument("store_load", state), "x_baseline");
}
BENCHMARK(BM_StoreLoad)->ArgName("scale")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// ---- hotel comments

// The manager of sub-agency 1 whose cache holds every second hotel from kFirstHotel on, as the
// program writes it (ascending IFF).
struct SCommentFixture
{
    CHotelcommentsManager manager;
    int hotels = 0;

    explicit SCommentFixture(int count)
        : hotels(count)
    {
        manager.SetSubAgencyId(1);
        CCommentedHotelsCodec::Index index;
        for (int hotel = 0; hotel < hotels; ++hotel)
            index.emplace_back(kFirstHotel + static_cast<Id>(hotel) * 2, 1 + hotel % 9);
        CAtomicFile::Options options;
        int error = 0;
        CAtomicFile::Write(File(), CCommentedHotelsCodec::Encode(index), options, error);
    }

    std::filesystem::path File() const { return std::filesystem::path(manager.GetCacheFile().Std()); }
};

std::unordered_map<Id, Id> ReadCountsIntoHashMap(const std::filesystem::path& file)
{
    std::string bytes;
    int error = 0;
    CAtomicFile::Read(file, bytes, error);
    std::unordered_map<Id, Id> counts;
    std::size_t offset = 0;
    std::uint32_t count = 0;
    tagcache::TakeU32(bytes, offset, count);
    counts.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t iff = 0;
        std::uint32_t comments = 0;
        tagcache::TakeU32(bytes, offset, iff);
        tagcache::TakeU32(bytes, offset, comments);
        counts.emplace(iff, comments);
    }
    return counts;
}

// The file read and its pairs decoded into a vector, as they are stored.
void BM_CommentsLoadBaseline(benchmark::State& state)
{
    SCommentFixture fixture(kHotelsPerScale * static_cast<int>(state.range(0)));
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        std::string bytes;
        int error = 0;
        CAtomicFile::Read(fixture.File(), bytes, error);
        std::size_t offset = 0;
        std::uint32_t count = 0;
        tagcache::TakeU32(bytes, offset, count);
        CCommentedHotelsCodec::Index pairs(count);
        for (auto& [iff, comments] : pairs) {
            tagcache::TakeU32(bytes, offset, iff);
            tagcache::TakeU32(bytes, offset, comments);
        }
        benchmark::DoNotOptimize(pairs.data());
    }
    vel::bench::KeepBaseline(clock, vel::bench::KeyWithArgument("comments_load", state));
}
BENCHMARK(BM_CommentsLoadBaseline)->ArgName("scale")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_CommentsLoad(benchmark::State& state)
{
    SCommentFixture fixture(kHotelsPerScale * static_cast<int>(state.range(0)));
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        if (!fixture.manager.LoadCache())
            state.SkipWithError("the cache did not load");
        benchmark::DoNotOptimize(fixture.manager.GetCommentCount(kFirstHotel));
    }
    vel::bench::ReportOverBaseline(state, clock, vel::bench::KeyWithArgument("comments_load", state), "x_baseline");
}
BENCHMARK(BM_CommentsLoad)->ArgName("scale")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_CommentCountBaseline(benchmark::State& state)
{
    SCommentFixture fixture(kHotelsPerScale * static_cast<int>(state.range(0)));
    const auto counts = ReadCountsIntoHashMap(fixture.File());
    const std::vector<Id> rows = RowsAsked(fixture.hotels, true);
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        for (const Id iff : rows) {
            const auto entry = counts.find(iff);
            benchmark::DoNotOptimize(entry != counts.end() ? entry->second : 0);
        }
    }
    SetRowsPerSecond(state);
    vel::bench::KeepBaseline(clock, vel::bench::KeyWithArgument("comment_count", state));
}
BENCHMARK(BM_CommentCountBaseline)->ArgName("scale")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_CommentCount(benchmark::State& state)
{
    SCommentFixture fixture(kHotelsPerScale * static_cast<int>(state.range(0)));
    fixture.manager.LoadCache();
    const std::vector<Id> rows = RowsAsked(fixture.hotels, true);
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        for (const Id iff : rows)
            benchmark::DoNotOptimize(fixture.manager.GetCommentCount(iff));
    }
    SetRowsPerSecond(state);
    vel::bench::ReportOverBaseline(state, clock, vel::bench::KeyWithArgument("comment_count", state), "x_baseline");
}
BENCHMARK(BM_CommentCount)->ArgName("scale")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
