// Reading the hotels page (build/bin/bench_HotelsAnswerBench):
//   BM_SplitLines        the answer's lines found with wmemchr into a vector of views: the floor
//                        any reader of the text has to pay (the baseline)
//   BM_ParseHotels/objects
//                        ParseHotelsAnswer of a 200-hotel answer, 17-line records (objects:0)
//                        or 21-line object records (objects:1), every used field as a text;
//                        goal: at least a third of the baseline's bytes per second, printed
//                        as of_baseline_speed (against the baseline of the same run)
//   BM_HotelCells        the parse and the cell texts the grid derives from each record (key,
//                        operator counts, stars, rating), without the grid, written into one set
//                        of texts row after row as the grid's fill does
//   BM_HotelCellsIntoModel
//                        the same, and the texts (with name and place) into the cells of a grid
//                        model that each iteration fills again, as a new page of the same size
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/BaselineRatio.h"
#include "support/PlainSplit.h"
#include "grids/HotelColumns.h"
#include "grids/HotelsAnswer.h"
#include "platform/GridModel.h"

namespace {

using vel::bench::SetBytes;
using vel::bench::SplitLines;

constexpr int HOTEL_ROWS = 200;

// A hotels answer as the server writes it: the place list, the count, the records.
CString HotelsAnswerText(int hotels, bool objects)
{
    std::wstring text = L"4\nPlaya de Palma:5001\nCala d'Or:5002\nAlcudia:5003\nSoller:5004\n";
    text += std::to_wstring(hotels) + L"\n";
    for (int i = 1; i <= hotels; ++i) {
        const std::wstring n = std::to_wstring(i);
        text += L"Hotel &quot;Nummer " + n + L"&quot;\n" + std::to_wstring(1000000 + i) +
            L"\n\n\n\nPlaya de Palma\n\n" + std::to_wstring(100 + i % 40) + L"\nPMI\n" + std::to_wstring(i % 101) +
            L"\n" + std::to_wstring(i % 16) + L"\n" + std::to_wstring(7 + i % 8) + L"\n" +
            std::to_wstring(199 + i * 13 % 2000) + L"\n" + std::to_wstring(2 + i % 4) + L";3;4;" + n + L"_120_" +
            std::to_wstring(i % 99 + 1) + L"_3_4_5\n" + (i % 17 == 0 ? L"1" : L"0") +
            L"\nTUI;FTI;ALL;DER;ITS\nTUI;4;-;2\n";
        if (objects)
            text += L"\nTUI;5\nAP" + n + L";Playa de Palma\n" + std::to_wstring(i % 16) + L"\n";
    }
    return CString(std::move(text));
}

// The agency's own operators as the grid's fill asks the session about a code: its C string as
// a text, looked for in the session's sorted list.
std::function<bool(const wchar_t*)> OwnOperatorCheck()
{
    static const std::vector<std::wstring> own = {L"TUI"};
    return [](const wchar_t* code) {
        return code != nullptr && std::binary_search(own.begin(), own.end(), std::wstring(code));
    };
}

void BM_SplitLines(benchmark::State& state)
{
    const CString text = HotelsAnswerText(HOTEL_ROWS, false);
    std::vector<std::wstring_view> lines;
    lines.reserve(5000);
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        SplitLines(text.Std(), lines);
        benchmark::DoNotOptimize(lines.data());
    }
    SetBytes(state, text);
    vel::bench::KeepBaselineSpeed(clock, "split", vel::bench::TextBytes(text));
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMicrosecond);

void BM_ParseHotels(benchmark::State& state)
{
    const bool objects = state.range(0) != 0;
    // Handed over as the grid hands over the request's answer: kept, not copied.
    const auto text = std::make_shared<const CString>(HotelsAnswerText(HOTEL_ROWS, objects));
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        SHotelsAnswer answer = ParseHotelsAnswer(text, objects, true, HOTEL_ROWS);
        benchmark::DoNotOptimize(answer.records.data());
    }
    SetBytes(state, *text);
    vel::bench::ReportShareOfBaselineSpeed(state, clock, "split", vel::bench::TextBytes(*text), "of_baseline_speed");
}
BENCHMARK(BM_ParseHotels)->ArgName("objects")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_HotelCells(benchmark::State& state)
{
    const auto text = std::make_shared<const CString>(HotelsAnswerText(HOTEL_ROWS, false));
    // As the grid's fill derives them: one set of texts, written again for every row.
    SHotelCellTexts cells;
    for (auto _ : state) {
        const SHotelsAnswer answer = ParseHotelsAnswer(text, false, true, HOTEL_ROWS);
        const COwnOperatorCodes isOwn(OwnOperatorCheck());
        for (const SHotelRecord& record : answer.records) {
            HotelKey(record, false, cells.key);
            CountOperators(record.operators.Std(), isOwn, cells.operators);
            StarCells(record, cells.stars);
            RatingCells(record.rating.Std(), 1, cells.rating);
            benchmark::DoNotOptimize(cells);
        }
    }
    SetBytes(state, *text);
}
BENCHMARK(BM_HotelCells)->Unit(benchmark::kMicrosecond);

void BM_HotelCellsIntoModel(benchmark::State& state)
{
    const auto text = std::make_shared<const CString>(HotelsAnswerText(HOTEL_ROWS, false));
    SHotelCellTexts cells;
    CGridModel model;
    model.SetColCount(HotelCol::Count - 1);
    for (auto _ : state) {
        const SHotelsAnswer answer = ParseHotelsAnswer(text, false, true, HOTEL_ROWS);
        const COwnOperatorCodes isOwn(OwnOperatorCheck());
        const int rows = static_cast<int>(answer.records.size());
        model.SetFillLock(true);
        model.SetRowCount(rows);
        for (int row = 1; row <= rows; ++row) {
            const SHotelRecord& record = answer.records[static_cast<std::size_t>(row - 1)];
            HotelKey(record, false, cells.key);
            model.SetValue(row, HotelCol::Key, cells.key);
            CountOperators(record.operators.Std(), isOwn, cells.operators);
            model.SetValue(row, HotelCol::OperatorCount, cells.operators.text);
            model.MutableCell(row, HotelCol::OperatorCount)->tooltip = cells.operators.tooltip;
            model.SetValue(row, HotelCol::Name, record.name.Std());
            model.SetValue(row, HotelCol::Place, record.place.Std());
            StarCells(record, cells.stars);
            model.SetValue(row, HotelCol::Stars, cells.stars.shown);
            model.MutableCell(row, HotelCol::Stars)->tooltip = cells.stars.tooltip;
            model.SetValue(row, HotelCol::StarsKey, cells.stars.sortKey);
            model.SetValue(row, HotelCol::StarsMinMaxOwn, cells.stars.minMaxOwn);
            RatingCells(record.rating.Std(), 1, cells.rating);
            model.SetValue(row, HotelCol::Rating, cells.rating.value);
            model.SetValue(row, HotelCol::RatingDetails, cells.rating.details);
        }
        model.SetFillLock(false);
        benchmark::DoNotOptimize(model.GetValue(rows, HotelCol::Key).GetString());
    }
    SetBytes(state, *text);
}
BENCHMARK(BM_HotelCellsIntoModel)->Unit(benchmark::kMicrosecond);

}  // namespace
