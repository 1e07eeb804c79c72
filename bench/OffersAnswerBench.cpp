// Reading an offers answer (build/bin/bench_OffersAnswerBench; use a Release build):
//   BM_SplitLinesBaseline   the lines of a 200-offer answer with its header block found with
//                           wmemchr into a vector of views: the floor any reader has to pay
//   BM_ParseOffersAnswer    ParseOffersAnswer of the same text: the header block's six lists
//                           sorted into choices and the 200 records of 21 lines read in place;
//                           goal: at least half the baseline's bytes per second, printed as
//                           of_baseline_speed (against the baseline of the same run)
//   BM_ParseOffersAnswerCells/refill
//                           the same, then every field of every record stored as the grid
//                           stores a field it shows as sent: the line as a view (OfferField)
//                           written from its characters into its cell's own text
//                           (CGridModel::SetValue), all 21 lines of each record into a model
//                           of the grid's width, under the read-only lock as the offers grid's
//                           fill (its derived cells not included). refill:1 a model that each
//                           iteration fills again with a page of the same size and other texts
//                           (a new search over the rows shown: the cells' room is reused; the
//                           two pages in turn hold the same records in opposite orders, the
//                           throughput is that of one); refill:0 its rows cleared
//                           first as ClearRows does (a new hotel under header filters: the
//                           rows come back from the model's spare rows, their cells cleared
//                           and their texts' room kept)
#include <benchmark/benchmark.h>

#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "support/BaselineRatio.h"
#include "support/PlainSplit.h"
#include "grids/OffersAnswer.h"
#include "platform/GridModel.h"

namespace {

using vel::bench::SetBytes;
using vel::bench::SplitLines;

constexpr int kOffers = 200;
// The offers grid's data columns (its rows hold cells 0..31), so the cells case touches rows of
// the grid's size.
constexpr int kGridColumns = 31;

// The header block as the server writes it, then the count and 200 records (`reversed`: the same
// records in the opposite order, a page of the same size whose rows bring other texts).
CString OffersAnswerText(bool reversed = false)
{
    std::wstring text;
    for (int line = 0; line < 16; ++line)
        text += L"h" + std::to_wstring(line) + L"\n";
    auto list = [&](int count, auto entry) {
        text += std::to_wstring(count) + L"\n";
        for (int i = 0; i < count; ++i)
            text += entry(i) + L"\n";
    };
    list(12, [](int i) { return L"A" + std::to_wstring(10 + i) + L";" + std::to_wstring(i); });
    list(6, [](int i) { return L"D" + std::to_wstring(i) + L";1"; });
    list(8, [](int i) { return std::to_wstring(3 + i * 2) + L";4"; });
    list(10, [](int i) { return std::to_wstring(1 << i) + L";2"; });
    list(7, [](int i) { return std::to_wstring(1 << i) + L";3"; });
    list(30, [](int i) { return L"OP" + std::to_wstring(i) + L";5;" + (i % 3 == 0 ? L"0" : L"1"); });
    text += std::to_wstring(kOffers) + L"\n";
    for (int record = 0; record < kOffers; ++record) {
        const int i = reversed ? kOffers - 1 - record : record;
        const std::wstring n = std::to_wstring(i);
        text += std::to_wstring(40000000 + i) + L"\n" + std::to_wstring(1780308000 + i * 86400) +
            L"\n7\nFRA\n1\n\n4\nTUI-X\n" + std::to_wstring(400 + i) + L"\n0\n\n\n\nDoppelzimmer Meerblick " + n +
            L"\n\ninkl. Mietwagen,Transfer\nPMI12;654;PAUSCHAL;;;;;;;800\nBC" + n + L"\n90\n0\nPMI\n";
    }
    return CString(text);
}

SOffersHeaderRules Rules()
{
    SOffersHeaderRules rules;
    rules.roomCode = [](DWORD bits) { return bits % 3 == 0 ? CString(L"DZ") : CString(L"EZ"); };
    rules.mealCode = [](int bit) { return bit % 2 == 0 ? CString(L"HP") : CString(L"AI"); };
    rules.knowsOperator = [](const CString&) { return true; };
    return rules;
}

void BM_SplitLinesBaseline(benchmark::State& state)
{
    const CString text = OffersAnswerText();
    std::vector<std::wstring_view> lines;
    lines.reserve(8000);
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        SplitLines(text.Std(), lines);
        benchmark::DoNotOptimize(lines.data());
    }
    SetBytes(state, text);
    vel::bench::KeepBaselineSpeed(clock, "split", vel::bench::TextBytes(text));
}
BENCHMARK(BM_SplitLinesBaseline)->Unit(benchmark::kMicrosecond);

void BM_ParseOffersAnswer(benchmark::State& state)
{
    const CString text = OffersAnswerText();
    const SOffersHeaderRules rules = Rules();
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        const SOffersAnswer answer = ParseOffersAnswer(text, &rules, 200);
        benchmark::DoNotOptimize(answer.records.data());
    }
    SetBytes(state, text);
    vel::bench::ReportShareOfBaselineSpeed(state, clock, "split", vel::bench::TextBytes(text), "of_baseline_speed");
}
BENCHMARK(BM_ParseOffersAnswer)->Unit(benchmark::kMicrosecond);

void BM_ParseOffersAnswerCells(benchmark::State& state)
{
    // Two pages of the same size in turn, so that a refilled cell gets another text than it has.
    const CString pages[] = {OffersAnswerText(), OffersAnswerText(true)};
    const CString& text = pages[0];
    const SOffersHeaderRules rules = Rules();
    const bool refill = state.range(0) != 0;
    CGridModel model;
    model.SetColCount(kGridColumns);
    std::size_t page = 0;
    for (auto _ : state) {
        const SOffersAnswer answer = ParseOffersAnswer(pages[page], &rules, 200);
        page ^= 1;
        const int rows = static_cast<int>(answer.records.size());
        if (!refill)
            model.SetRowCount(0);
        model.SetReadOnlyLock(true);
        model.SetRowCount(rows);
        for (int row = 1; row <= rows; ++row) {
            const SOfferLines& lines = answer.records[static_cast<std::size_t>(row - 1)];
            for (int line = 0; line < OFFER_RECORD_LINES; ++line)
                model.SetValue(row, line + 1, OfferField(lines, line).Std());
        }
        model.SetReadOnlyLock(false);
        benchmark::DoNotOptimize(model.GetValue(rows, OFFER_RECORD_LINES).GetString());
    }
    SetBytes(state, text);
}
BENCHMARK(BM_ParseOffersAnswerCells)->ArgName("refill")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
