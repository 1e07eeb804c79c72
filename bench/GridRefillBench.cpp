// A result grid's model filled again with the next answer, as the grids do for every new page,
// beside the least a reader of the answer pays (build/bin/bench_GridRefillBench, no display):
//   BM_SplitAnswer/offers/scale  the answer's lines found with wmemchr (the baseline)
//   BM_RefillModel/offers/scale  a model that held a page of the same size emptied and given
//                                every field of the answer as a cell text (the fields split
//                                beforehand); goal: at least a third of the baseline's bytes per
//                                second at every size (x_split: that share, of the split of
//                                the same page in the same run)
// offers:0 is a hotels page (500 rows of 16 fields), offers:1 an offers page (200 rows of 33);
// scale multiplies the rows (1, 10, 100).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/GridModel.h"
#include "support/BaselineRatio.h"
#include "support/PlainSplit.h"

namespace {

using vel::bench::SetBytes;
using vel::bench::SplitLines;

struct SPage
{
    int rows;
    int cols;
};

SPage PageOf(const benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(1));
    return state.range(0) == 0 ? SPage{500 * scale, 16} : SPage{200 * scale, 33};
}

// Fields of the lengths a result row has: codes, numbers, prices, dates, names.
CString AnswerText(const SPage& page)
{
    static const wchar_t* const kFields[] = {L"4", L"PMI", L"Hotel Playa Sol", L"1.234,00", L"12.07.27", L"HP", L"DZ",
        L"Doppelzimmer Meerblick", L"TUI", L"0", L"06:15", L"Halbpension", L"7", L"Mallorca", L"499,-", L"P3M"};
    std::wstring text;
    for (int row = 0; row < page.rows; ++row) {
        for (int col = 0; col < page.cols; ++col) {
            text += kFields[(row + col * 3) % 16];
            if (col % 4 == 0)
                text += std::to_wstring(row);
            text += L'\n';
        }
    }
    return CString(std::move(text));
}

void Refill(CGridModel& model, const SPage& page, const std::vector<std::wstring_view>& fields)
{
    model.SetFillLock(true);
    model.SetRowCount(0);
    model.SetRowCount(page.rows);
    const std::wstring_view* field = fields.data();
    for (int row = 1; row <= page.rows; ++row) {
        for (int col = 0; col < page.cols; ++col)
            model.SetValue(row, col, *field++);
    }
    model.SetFillLock(false);
}

std::string PageKey(const benchmark::State& state)
{
    return "page/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1));
}

void BM_SplitAnswer(benchmark::State& state)
{
    const CString text = AnswerText(PageOf(state));
    std::vector<std::wstring_view> lines;
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        SplitLines(text.Std(), lines);
        benchmark::DoNotOptimize(lines.data());
    }
    SetBytes(state, text);
    vel::bench::KeepBaselineSpeed(clock, PageKey(state), vel::bench::TextBytes(text));
}

void BM_RefillModel(benchmark::State& state)
{
    const SPage page = PageOf(state);
    const CString text = AnswerText(page);
    std::vector<std::wstring_view> fields;
    SplitLines(text.Std(), fields);
    CGridModel model;
    model.SetColCount(page.cols - 1);
    Refill(model, page, fields);
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        Refill(model, page, fields);
        benchmark::DoNotOptimize(&model.GetValue(1, 1));
    }
    SetBytes(state, text);
    vel::bench::ReportShareOfBaselineSpeed(state, clock, PageKey(state), vel::bench::TextBytes(text), "x_split");
}

void PageSizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"offers", "scale"});
    for (const int offers : {0, 1}) {
        for (const int scale : {1, 10, 100})
            bench->Args({offers, scale});
    }
}

BENCHMARK(BM_SplitAnswer)->Apply(PageSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefillModel)->Apply(PageSizes)->Unit(benchmark::kMicrosecond);

}  // namespace
