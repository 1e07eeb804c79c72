// Tag caches and tag icons, the latter under a display (xvfb-run -a build/bin/bench_TagsBench):
//   BM_ReadTaggingsBytes     the bytes of a taggings.dat of 100,000 hotels (3 tags each) read
//                            whole: the floor of any load (the baseline)
//   BM_LoadTaggingCache      the same file loaded by the store into its index (100,000
//                            hotels hashed by IFF, read in one pass); it runs once per login
//                            under the store's write lock; x_baseline: its time over the read's
//   BM_PaintNameCells        the hotel-name cells of the same 500 rows drawn as text: what one
//                            ordinary cell costs (the baseline of the tag cells)
//   BM_PaintTagCells/tags    the two tag cells of 500 grid rows painted into a bitmap as the
//                            hotels grid paints them (store lookups in display order, icons
//                            decoded once, drawn blended); tags:0 is the same grid whose hotels
//                            carry no tags (the lookups alone)
//                            goal: a row's tag cells cost less than its name cell, so tags do
//                            not make the grid noticeably slower (x_name_cells below 1: the
//                            time over the name cells' in this run)
#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <filesystem>
#include <string>

#include "common/AtomicFile.h"
#include "support/TestPng.h"
#include "net/Base64.h"
#include "support/WxBenchApp.h"
#include "support/BaselineRatio.h"
#include "tags/TagStores.h"
#include "tags/ui/HotelGridTagStores.h"

namespace {

using korvell::basetags::ITags;

constexpr int kHotels = 100000;
constexpr int kRows = 500;

// A store of owner 1 whose taggings.dat holds `hotels` hotels in 50 regions, 3 tags each.
void WriteTaggingsCache(ITags& store, int hotels)
{
    CTaggingIndex index;
    for (int hotel = 0; hotel < hotels; ++hotel) {
        const ITags::Id region = 100 + hotel % 50;
        for (int tag = 0; tag < 3; ++tag)
            index.Add(region, 1000000 + hotel, 1 + (hotel + tag * 7) % 20);
    }
    store.SaveTaggingCache(index);
}

void BM_ReadTaggingsBytes(benchmark::State& state)
{
    korvell::hoteltags::CHoteltags store;
    store.SetOwnerId(1);
    WriteTaggingsCache(store, kHotels);
    const std::filesystem::path file(store.GetTaggingCacheFile().Std());
    std::string bytes;
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        int error = 0;
        CAtomicFile::Read(file, bytes, error);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    vel::bench::KeepBaseline(clock, "read_taggings");
}
BENCHMARK(BM_ReadTaggingsBytes)->Unit(benchmark::kMillisecond);

void BM_LoadTaggingCache(benchmark::State& state)
{
    korvell::hoteltags::CHoteltags store;
    store.SetOwnerId(1);
    WriteTaggingsCache(store, kHotels);
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(store.GetTaggingCacheFile().Std()));
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        CTaggingIndex index;
        if (!store.LoadTaggingCache(index))
            state.SkipWithError("the cache did not load");
        benchmark::DoNotOptimize(index.ByHotel().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
    vel::bench::ReportOverBaseline(state, clock, "read_taggings", "x_baseline");
}
BENCHMARK(BM_LoadTaggingCache)->Unit(benchmark::kMillisecond);

// Both stores with 8 defined tags and icons; with `tagged`, each of the 500 hotels carries
// four hotel tags and one agency tag.
void FillStores(CTagStores& stores, bool tagged)
{
    for (ITags* store : {static_cast<ITags*>(&stores.HotelTags()), static_cast<ITags*>(&stores.AgencyTags())}) {
        store->SetOwnerId(2);
        Json::Value update(Json::objectValue);
        update["icons"]["last_change"] = 1;
        update["icons"]["full_update"] = true;
        update["defined_tags"]["last_change"] = 1;
        update["taggings"]["last_change"] = 1;
        update["taggings"]["full_update"] = true;
        for (int id = 1; id <= 8; ++id) {
            std::string png;
            Base64Encode(vel::test::MakePng(16, 16, 0x20406080u + static_cast<unsigned>(id) * 0x10203000u), png, false);
            Json::Value icon(Json::objectValue);
            icon["id"] = id;
            icon["icon"] = png;
            update["icons"]["data"].append(icon);
            Json::Value pair(Json::objectValue);
            pair["tag_id"] = id;
            pair["icon_id"] = id;
            update["defined_tags"]["data"].append(pair);
        }
        for (int row = 0; tagged && row < kRows; ++row) {
            Json::Value& tags = update["taggings"]["add"]["100"][std::to_string(1100000 + row)];
            for (int tag = 0; tag < (store == &stores.HotelTags() ? 4 : 1); ++tag)
                tags.append(1 + (row + tag) % 8);
        }
        std::wstring log;
        store->ApplyServerUpdate(update, log);
    }
}

void BM_PaintNameCells(benchmark::State& state)
{
    if (!StartBenchWxApp()) {
        state.SkipWithError("no display");
        return;
    }
    wxBitmap bitmap(200, kRows * 18);
    wxMemoryDC dc(bitmap);
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row)
            dc.DrawText(wxString::Format("Hotel Playa de Palma %d", row), 2, row * 18);
    }
    state.counters["us_per_row"] = benchmark::Counter(
        static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    vel::bench::KeepBaseline(clock, "name_cells");
}
BENCHMARK(BM_PaintNameCells)->Unit(benchmark::kMillisecond);

void BM_PaintTagCells(benchmark::State& state)
{
    if (!StartBenchWxApp()) {
        state.SkipWithError("no display");
        return;
    }
    CTagStores stores;
    FillStores(stores, state.range(0) != 0);
    CHotelGridTagStores grid(stores);
    wxBitmap bitmap(200, kRows * 18);
    wxMemoryDC dc(bitmap);
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row) {
            for (const EHotelTagStore store : {EHotelTagStore::Hotel, EHotelTagStore::Agency}) {
                const std::vector<DWORD> tags = grid.GetObjectTags(store, 1100000 + row);
                const int left = store == EHotelTagStore::Hotel ? 0 : 120;
                for (std::size_t i = 0; i < tags.size() && i < 6; ++i)
                    grid.DrawTagIcon(dc, store, tags[i], left + 1 + static_cast<int>(i) * 17, row * 18);
            }
        }
    }
    state.counters["us_per_row"] = benchmark::Counter(
        static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    vel::bench::ReportOverBaseline(state, clock, "name_cells", "x_name_cells");
}
BENCHMARK(BM_PaintTagCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
