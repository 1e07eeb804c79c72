// Reading result answers and filling the result grids, under a display
// (xvfb-run -a build/bin/bench_GridFillBench):
//   BM_SplitLines/<answer>        the answer's lines found with wmemchr into a vector of views:
//                                 the floor any reader of the text has to pay (the baseline)
//   BM_ParseRegions               ParseRegionsAnswer of a 500-region answer (fields as texts);
//                                 goal: at least a third of the baseline's bytes per second
//   BM_ReadOfferRecords           the 200 records of 21 lines of an offers answer through
//                                 CLineRecordReader, every field as a text; same goal
//   BM_FillAndPaint/rows/cols/bitmap
//                                 answer text -> CGridModel filled under the fill lock -> the
//                                 CGridCtrl painted once: on screen (bitmap:0, Refresh and
//                                 Update) or its visible cells by its renderer into a bitmap
//                                 (bitmap:1); goal <= 30 ms at 500 rows; fill_ms and paint_ms
//                                 split the time, cells_painted counts the cells drawn
//   BM_HugeFieldFillAndPaint      the regions answer with one 10 MB field read, filled and
//                                 painted on screen; goal < 100 ms
//   BM_BigListFill, BM_BigListSort, BM_BigListPageDown
//                                 10,000 and 20,000 rows: fill per row, a header click's sort
//                                 against a plain stable sort of its keys, a page-down frame
//                                 against wx's bare virtual grid (goals beside each case below)
//   BM_PlainWxGridPaint/bitmap    wx's own grid with the texts, alignments, colours and geometry
//                                 our grid shows after the regions answer, its visible cells
//                                 painted on screen (bitmap:0) or into a bitmap (bitmap:1)
//                                 inside the timed call: what the paint costs without our grid
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "support/PlainSort.h"
#include "support/PageDownFrames.h"
#include "support/PlainSplit.h"
#include "support/WxBenchApp.h"
#include "grids/LineRecordReader.h"
#include "grids/RegionsAnswer.h"
#include "grids/ResultAnswer.h"
#include "platform/GridModel.h"
#include "platform/wx/GridCtrl.h"

namespace {

using vel::bench::CPlainTable;
using vel::bench::PageDownFrameMs;
using vel::bench::SetBytes;
using vel::bench::SplitLines;

constexpr int REGION_ROWS = 500;
constexpr int OFFER_ROWS = 200;
constexpr int OFFER_RECORD_LINES = 21;

// A regions answer as the server writes it: count, four header lines, 12-line records.
CString RegionsAnswerText(int regions)
{
    std::wstring text = std::to_wstring(regions) + L"\nheader\n0\n\n1\n";
    for (int i = 1; i <= regions; ++i) {
        const std::wstring n = std::to_wstring(i);
        text += std::to_wstring(100 + i % 40) + L"\n" + std::to_wstring(20000 + i) + L"\n" + std::to_wstring(i % 9) +
            L"\nReiseziel Nummer " + n + L"\n\n\n" + std::to_wstring(i * 7 % 300) + L"\n" + std::to_wstring(i % 101) +
            L"\n\n" + std::to_wstring(199 + i * 13 % 2000) + L"\nP" + std::to_wstring(i % 10) + L"M\n" +
            (i % 17 == 0 ? L"1" : L"0") + L"\n";
    }
    return CString(std::move(text));
}

// Hotel names of the markets the program serves, in no order: a sort by name has work to do.
std::wstring HotelName(int i)
{
    static const wchar_t* const kNames[] = {L"Hotel Playa Sol", L"Strandhotel Möwe", L"Château d'Azur", L"Łódź Plaza",
        L"Ösel Résidence", L"Hôtel Élysée", L"Zee & Duin", L"Gästehaus Straße", L"Żagiel Resort", L"apartamenty Ćma"};
    return std::wstring(kNames[static_cast<unsigned>(i) * 7u % 10u]) + L" " +
        std::to_wstring(static_cast<unsigned>(i) * 2654435761u % 100000u);
}

// An offers answer: count, three header lines, 21-line records of dates, prices and codes.
CString OffersAnswerText(int offers)
{
    std::wstring text = std::to_wstring(offers) + L"\nh1\nh2\nh3\n";
    for (int i = 1; i <= offers; ++i) {
        const std::wstring n = std::to_wstring(i);
        text += L"OF" + n + L"\n" + std::to_wstring(1 + i % 28) + L".07.27\n" + std::to_wstring(7 + i % 8) + L"\n" +
            HotelName(i) + L"\nDZ\nHP\nFRA\nPMI\n" + std::to_wstring(499 + i * 3 % 900) + L"\nTUI\n1\n0\n" +
            std::to_wstring(i % 5) + L"\n06:15\n09:40\n18:20\n21:55\nDoppelzimmer Meerblick\n" +
            L"Halbpension\n0;2;1\n" + std::to_wstring(i % 100) + L"\n";
    }
    return CString(std::move(text));
}

void BM_SplitLines(benchmark::State& state)
{
    const CString text = state.range(0) == 0 ? RegionsAnswerText(REGION_ROWS) : OffersAnswerText(OFFER_ROWS);
    std::vector<std::wstring_view> lines;
    lines.reserve(20000);
    for (auto _ : state) {
        SplitLines(text.Std(), lines);
        benchmark::DoNotOptimize(lines.data());
    }
    SetBytes(state, text);
}
BENCHMARK(BM_SplitLines)->ArgName("offers")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ParseRegions(benchmark::State& state)
{
    const CString text = RegionsAnswerText(REGION_ROWS);
    for (auto _ : state) {
        SRegionsAnswer answer = ParseRegionsAnswer(text, false, REGION_ROWS);
        benchmark::DoNotOptimize(answer.records.data());
    }
    SetBytes(state, text);
}
BENCHMARK(BM_ParseRegions)->Unit(benchmark::kMicrosecond);

// Every field of every record as a text, as a grid takes them into its cells.
std::vector<CString> ReadOfferFields(const CString& text, int pageSize = OFFER_ROWS)
{
    std::vector<CString> cells;
    CLineRecordReader reader(text);
    const int count = reader.ReadCount();
    reader.SkipLines(3);
    std::vector<std::wstring_view> fields;
    cells.reserve(static_cast<std::size_t>(RowsToShow(count, count, pageSize) * OFFER_RECORD_LINES));
    for (int row = 0; row < count && row < pageSize && reader.NextRecord(OFFER_RECORD_LINES, fields); ++row) {
        for (const std::wstring_view field : fields)
            cells.push_back(FieldText(field));
    }
    return cells;
}

void BM_ReadOfferRecords(benchmark::State& state)
{
    const CString text = OffersAnswerText(OFFER_ROWS);
    for (auto _ : state) {
        std::vector<CString> cells = ReadOfferFields(text);
        benchmark::DoNotOptimize(cells.data());
    }
    SetBytes(state, text);
}
BENCHMARK(BM_ReadOfferRecords)->Unit(benchmark::kMicrosecond);

// The reader alone: the records' fields as views, no text made of them (what the two above pay
// beyond this is the allocation of one string per field of more than three characters).
void BM_ReadRecordViews(benchmark::State& state)
{
    const bool offers = state.range(0) != 0;
    const CString text = offers ? OffersAnswerText(OFFER_ROWS) : RegionsAnswerText(REGION_ROWS);
    const int recordLines = offers ? OFFER_RECORD_LINES : REGION_RECORD_LINES;
    std::vector<std::wstring_view> fields;
    for (auto _ : state) {
        CLineRecordReader reader(text);
        const int count = reader.ReadCount();
        reader.SkipLines(offers ? 3 : 4);
        std::size_t characters = 0;
        for (int row = 0; row < count && reader.NextRecord(recordLines, fields); ++row) {
            for (const std::wstring_view field : fields)
                characters += field.size();
        }
        benchmark::DoNotOptimize(characters);
    }
    SetBytes(state, text);
}
BENCHMARK(BM_ReadRecordViews)->ArgName("offers")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- fill and first paint

// Counts the cells the grid paints, to tell a slow paint of the visible cells from a paint of
// too many.
class CCountingGrid : public CGridCtrl
{
public:
    using CGridCtrl::CGridCtrl;
    void OnDrawCell(wxDC&, int, int, const wxRect&) override { ++paintedCells; }

    // The visible cells painted by the grid's own cell renderer into a bitmap of the window's
    // size: the grid's painting without the X server's round trips.
    void PaintIntoBitmap(wxBitmap& bitmap)
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        for (int row = 0; row < GetNumberRows(); ++row) {
            if (CellToRect(row, 0).GetTop() > bitmap.GetHeight())
                break;
            for (int col = 0; col < GetNumberCols(); ++col) {
                const wxRect rect = CellToRect(row, col);
                if (rect.GetWidth() <= 0 || rect.GetLeft() > bitmap.GetWidth())
                    continue;
                wxGridCellAttr* attr = GetCellAttr(row, col);
                wxGridCellRenderer* renderer = attr->GetRenderer(this, row, col);
                renderer->Draw(*this, *attr, dc, rect, row, col, false);
                renderer->DecRef();
                attr->DecRef();
            }
        }
    }

    long paintedCells = 0;
};

struct SGridSetup
{
    SGridSetup()
    {
        started = StartBenchWxApp();
        if (!started)
            return;
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1200, 900));
        grid = new CCountingGrid(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        wxTheApp->Yield(true);
    }

    bool started = false;
    wxFrame* frame = nullptr;
    CCountingGrid* grid = nullptr;
};

SGridSetup& GridSetup()
{
    static SGridSetup setup;
    return setup;
}

void FillRegions(CGridModel& model, const CString& text)
{
    const SRegionsAnswer answer = ParseRegionsAnswer(text, false, REGION_ROWS);
    model.SetFillLock(true);
    model.SetRowCount(static_cast<int>(answer.records.size()));
    int row = 0;
    CString number;
    for (const SRegionRecord& record : answer.records) {
        ++row;
        number.Format(L"%d", row);
        model.SetValue(row, 10, number);
        model.SetValue(row, 0, record.regionId);
        model.SetValue(row, 1, L"Region " + CString(record.regionId));
        model.SetValue(row, 9, record.topRegion);
        model.SetValue(row, 2, record.destination);
        model.SetValue(row, 3, record.airport);
        model.SetValue(row, 4, CString(record.price) + L",-");
        model.SetValue(row, 8, record.price);
        model.SetValue(row, 5, record.hotelCount);
        model.SetValue(row, 6, record.wishPercent);
        model.SetValue(row, 7, record.countryRef);
        model.SetAlign(row, 4, row, 6, EGridAlign::Right);
        model.SetInterior(row, 1, row, 10, record.marked ? 0x00E0E0FF : 0xFFFFFF);
    }
    model.SetTextColour(1, 0, model.GetRowCount(), 10, 0);
    model.SetFillLock(false);
}

void FillOffers(CGridModel& model, const CString& text, int pageSize = OFFER_ROWS)
{
    const std::vector<CString> cells = ReadOfferFields(text, pageSize);
    const int rows = static_cast<int>(cells.size()) / OFFER_RECORD_LINES;
    model.SetFillLock(true);
    model.SetRowCount(rows);
    for (int row = 1; row <= rows; ++row) {
        const CString* record = &cells[static_cast<std::size_t>((row - 1) * OFFER_RECORD_LINES)];
        for (int field = 0; field < OFFER_RECORD_LINES; ++field)
            model.SetValue(row, field, record[field]);
        // The rest of the 32 columns: texts the offers grid derives from the record.
        for (int col = OFFER_RECORD_LINES; col <= 32; ++col)
            model.SetValue(row, col, record[col % OFFER_RECORD_LINES]);
        model.SetAlign(row, 8, row, 8, EGridAlign::Right);
    }
    model.SetFillLock(false);
}

// The result grids fit their columns to the values after each fill (names and places take
// what is left): the grid of the benches does the same, with the shares of its columns.
void FitAsTheProgramDoes(CGridCtrl& grid, bool offers)
{
    const int cols = grid.Model().GetColCount();
    grid.SetTextColumns(offers ? std::vector<int>{3, 18, 19} : std::vector<int>{1, 2});
    std::vector<int> asked(static_cast<std::size_t>(cols) + 1, grid.GetGridClientWidth() / std::max(cols, 1));
    asked[0] = 0;
    grid.FitColWidthsPixels(asked);
}

void BM_FillAndPaint(benchmark::State& state)
{
    SGridSetup& setup = GridSetup();
    if (!setup.started) {
        state.SkipWithError("no display");
        return;
    }
    const bool offers = state.range(0) == OFFER_ROWS;
    const bool intoBitmap = state.range(2) != 0;
    wxBitmap bitmap(setup.grid->GetClientSize());
    const CString text = offers ? OffersAnswerText(OFFER_ROWS) : RegionsAnswerText(REGION_ROWS);
    CGridModel& model = setup.grid->Model();
    model.SetRowCount(0);
    model.SetColCount(static_cast<int>(state.range(1)));
    for (int col = 0; col <= model.GetColCount(); ++col)
        model.SetValue(0, col, L"Spalte");
    model.HideColumn(0, true);
    FitAsTheProgramDoes(*setup.grid, offers);
    setup.grid->RedrawAll();
    wxTheApp->Yield(true);
    int filledRows = 0;
    long paintedCells = 0;
    std::chrono::duration<double, std::milli> filling{0};
    std::chrono::duration<double, std::milli> painting{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (offers)
            FillOffers(model, text);
        else
            FillRegions(model, text);
        const auto filled = std::chrono::steady_clock::now();
        setup.grid->paintedCells = 0;
        if (intoBitmap) {
            setup.grid->PaintIntoBitmap(bitmap);
        } else {
            setup.grid->Refresh();
            setup.grid->Update();
            setup.grid->GetGridWindow()->Update();
        }
        painting += std::chrono::steady_clock::now() - filled;
        filling += filled - start;
        state.PauseTiming();
        filledRows = model.GetRowCount();
        paintedCells = setup.grid->paintedCells;
        model.SetRowCount(0);
        setup.grid->Refresh();
        setup.grid->Update();
        wxTheApp->Yield(true);
        state.ResumeTiming();
    }
    state.counters["rows"] = filledRows;
    state.counters["cells_painted"] = static_cast<double>(paintedCells);
    // The two halves of the time: answer to filled model, and the grid's paint.
    state.counters["fill_ms"] = filling.count() / static_cast<double>(state.iterations());
    state.counters["paint_ms"] = painting.count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FillAndPaint)
    ->ArgNames({"rows", "cols", "bitmap"})
    ->Args({REGION_ROWS, 10, 0})
    ->Args({OFFER_ROWS, 32, 0})
    ->Args({REGION_ROWS, 10, 1})
    ->Args({OFFER_ROWS, 32, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// A hostile answer: the regions page with one destination of 10 MB. Read (the field is cut at
// read time), filled and painted on screen; goal < 100 ms (it took about 40 s when every paint
// measured the whole field).
void BM_HugeFieldFillAndPaint(benchmark::State& state)
{
    SGridSetup& setup = GridSetup();
    if (!setup.started) {
        state.SkipWithError("no display");
        return;
    }
    std::wstring text = RegionsAnswerText(REGION_ROWS).Std();
    const std::wstring marker = L"Reiseziel Nummer 1\n";
    text.replace(text.find(marker), marker.size(), std::wstring(10'000'000, L'R') + L"\n");
    const CString answer(std::move(text));
    CGridModel& model = setup.grid->Model();
    model.SetRowCount(0);
    model.SetColCount(10);
    model.HideColumn(0, true);
    setup.grid->RedrawAll();
    wxTheApp->Yield(true);
    for (auto _ : state) {
        FillRegions(model, answer);
        setup.grid->Refresh();
        setup.grid->Update();
        setup.grid->GetGridWindow()->Update();
        state.PauseTiming();
        model.SetRowCount(0);
        setup.grid->Refresh();
        setup.grid->Update();
        wxTheApp->Yield(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HugeFieldFillAndPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor of the paint: wx's own grid with its own string renderer, holding the texts, the
// alignments, the colours and the geometry (column widths, row height, labels) the project's
// grid shows after the same regions answer, its visible cells painted inside the timed call
// the way BM_FillAndPaint paints ours: on the window (bitmap:0; wx's Refresh and Update leave
// the paint to GTK's frame clock, after the call, so the visible cells are drawn through a
// client DC) or into a bitmap of the window's size (bitmap:1).
void CopyShownGrid(const wxGrid& shown, wxGrid& plain)
{
    plain.CreateGrid(shown.GetNumberRows(), shown.GetNumberCols());
    plain.SetRowLabelSize(shown.GetRowLabelSize());
    plain.SetColLabelSize(shown.GetColLabelSize());
    plain.SetDefaultRowSize(shown.GetDefaultRowSize(), true);
    for (int col = 0; col < shown.GetNumberCols(); ++col) {
        plain.SetColSize(col, shown.GetColSize(col));
        plain.SetColLabelValue(col, const_cast<wxGrid&>(shown).GetColLabelValue(col));
    }
    for (int row = 0; row < shown.GetNumberRows(); ++row) {
        plain.SetRowSize(row, shown.GetRowSize(row));
        for (int col = 0; col < shown.GetNumberCols(); ++col) {
            auto& source = const_cast<wxGrid&>(shown);
            plain.SetCellValue(row, col, source.GetCellValue(row, col));
            int horizontal = wxALIGN_LEFT;
            int vertical = wxALIGN_CENTRE;
            source.GetCellAlignment(row, col, &horizontal, &vertical);
            plain.SetCellAlignment(row, col, horizontal, vertical);
            plain.SetCellBackgroundColour(row, col, source.GetCellBackgroundColour(row, col));
        }
    }
}

// The cells of `grid` that its window shows, as its paint handler would find them.
wxGridCellCoordsArray VisibleCells(wxGrid& grid)
{
    wxGridCellCoordsArray cells;
    const wxSize client = grid.GetGridWindow()->GetClientSize();
    for (int row = 0; row < grid.GetNumberRows(); ++row) {
        if (grid.CellToRect(row, 0).GetTop() > client.y)
            break;
        for (int col = 0; col < grid.GetNumberCols(); ++col) {
            const wxRect rect = grid.CellToRect(row, col);
            if (rect.GetWidth() > 0 && rect.GetLeft() <= client.x)
                cells.Add(wxGridCellCoords(row, col));
        }
    }
    return cells;
}

void BM_PlainWxGridPaint(benchmark::State& state)
{
    SGridSetup& setup = GridSetup();
    if (!setup.started) {
        state.SkipWithError("no display");
        return;
    }
    const bool intoBitmap = state.range(0) != 0;
    // The project's grid after the regions answer, as BM_FillAndPaint fills it.
    CGridModel& model = setup.grid->Model();
    model.SetRowCount(0);
    model.SetColCount(10);
    for (int col = 0; col <= model.GetColCount(); ++col)
        model.SetValue(0, col, L"Spalte");
    model.HideColumn(0, true);
    FillRegions(model, RegionsAnswerText(REGION_ROWS));
    setup.grid->RedrawAll();
    wxTheApp->Yield(true);
    auto* plain = new wxGrid(setup.frame, wxID_ANY);
    CopyShownGrid(*setup.grid, *plain);
    setup.grid->Hide();
    model.SetRowCount(0);
    setup.frame->GetSizer()->Add(plain, 1, wxEXPAND);
    setup.frame->Layout();
    wxTheApp->Yield(true);
    wxBitmap bitmap(plain->GetGridWindow()->GetClientSize());
    const wxGridCellCoordsArray cells = VisibleCells(*plain);
    for (auto _ : state) {
        if (intoBitmap) {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            plain->DrawGridCellArea(dc, cells);
        } else {
            wxClientDC dc(plain->GetGridWindow());
            plain->PrepareDC(dc);
            plain->DrawGridCellArea(dc, cells);
            plain->DrawAllGridLines();
        }
    }
    state.counters["cells_painted"] = static_cast<double>(cells.GetCount());
    setup.frame->GetSizer()->Detach(plain);
    plain->Destroy();
    setup.grid->Show();
    setup.frame->Layout();
}
BENCHMARK(BM_PlainWxGridPaint)->ArgNames({"bitmap"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

// ---- big result lists (a page size raised to 10,000 hotels or 20,000 offers)

// The offers' record shape for every big list: dates, prices, codes and names.
void FillBigList(CGridCtrl& grid, int rows)
{
    CGridModel& model = grid.Model();
    model.SetRowCount(0);
    model.SetColCount(32);
    for (int col = 0; col <= model.GetColCount(); ++col)
        model.SetValue(0, col, L"Spalte");
    model.HideColumn(0, true);
    FitAsTheProgramDoes(grid, true);
    FillOffers(model, OffersAnswerText(rows), rows);
}

//   BM_BigListFill/rows      answer text -> model -> fitted widths -> shape; ns_per_row tells
//                            whether the fill stays linear (goal: the same at every size)
void BM_BigListFill(benchmark::State& state)
{
    SGridSetup& setup = GridSetup();
    if (!setup.started) {
        state.SkipWithError("no display");
        return;
    }
    const int rows = static_cast<int>(state.range(0));
    const CString text = OffersAnswerText(rows);
    CGridModel& model = setup.grid->Model();
    FillBigList(*setup.grid, 1);
    for (auto _ : state) {
        FillOffers(model, text, rows);
        state.PauseTiming();
        model.SetRowCount(0);
        state.ResumeTiming();
    }
    state.counters["ns_per_row"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * rows, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BigListFill)
    ->ArgName("rows")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

//   BM_BigListSort/rows/col  a header click's sort (direction toggled) of the price column
//                            (col:8, numbers) or the name column (col:3, names of several
//                            languages) and the one repaint after it (the visible cells into a
//                            bitmap), against a plain stable sort of the same keys read once (as
//                            numbers, or the texts as they are), timed in the same iteration:
//                            x_plain = sort / plain sort (paint_ms apart); goal <= 3
void BM_BigListSort(benchmark::State& state)
{
    SGridSetup& setup = GridSetup();
    if (!setup.started) {
        state.SkipWithError("no display");
        return;
    }
    const int rows = static_cast<int>(state.range(0));
    const int keyColumn = static_cast<int>(state.range(1));
    FillBigList(*setup.grid, rows);
    CGridModel& model = setup.grid->Model();
    wxTheApp->Yield(true);
    wxBitmap bitmap(setup.grid->GetClientSize());
    std::vector<std::wstring> keyTexts;
    for (int row = 1; row <= rows; ++row)
        keyTexts.emplace_back(model.GetValue(row, keyColumn).View());
    std::chrono::duration<double, std::milli> gridSort{0};
    std::chrono::duration<double, std::milli> painting{0};
    std::chrono::duration<double, std::milli> plainSort{0};
    bool descending = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        model.SortRows(keyColumn, descending);
        const auto sorted = std::chrono::steady_clock::now();
        setup.grid->PaintIntoBitmap(bitmap);
        const auto painted = std::chrono::steady_clock::now();
        vel::bench::PlainStableSort(keyTexts, keyColumn == 8, descending);
        const auto plain = std::chrono::steady_clock::now();
        gridSort += sorted - start;
        painting += painted - sorted;
        plainSort += plain - painted;
        descending = !descending;
        benchmark::ClobberMemory();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sort_ms"] = gridSort.count() / n;
    state.counters["paint_ms"] = painting.count() / n;
    state.counters["plain_sort_ms"] = plainSort.count() / n;
    state.counters["x_plain"] = gridSort.count() / std::max(plainSort.count(), 1e-9);
}
BENCHMARK(BM_BigListSort)
    ->ArgNames({"rows", "col"})
    ->Args({10000, 8})
    ->Args({20000, 8})
    ->Args({10000, 3})
    ->Args({20000, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

//   BM_BigListPageDown/rows  page-down frames of our grid and of wx's bare virtual grid with the
//                            same texts and column widths, alternated in one run: ms_frame (ours,
//                            median), bare_ms_frame, x_bare = ours / bare (medians); goal <= 1.2
void BM_BigListPageDown(benchmark::State& state)
{
    SGridSetup& setup = GridSetup();
    if (!setup.started) {
        state.SkipWithError("no display");
        return;
    }
    const int rows = static_cast<int>(state.range(0));
    FillBigList(*setup.grid, rows);
    wxTheApp->Yield(true);
    auto* bare = new wxGrid(setup.frame, wxID_ANY);
    bare->SetTable(new CPlainTable(setup.grid->Model()), true);
    bare->SetRowLabelSize(0);
    bare->SetColLabelSize(0);
    bare->SetDefaultRowSize(setup.grid->GetDefaultRowSize(), true);
    for (int col = 0; col < bare->GetNumberCols(); ++col)
        bare->SetColSize(col, setup.grid->GetColSize(col));
    setup.frame->GetSizer()->Add(bare, 1, wxEXPAND);
    setup.frame->Layout();
    wxTheApp->Yield(true);
    std::vector<double> ours;
    std::vector<double> theirs;
    int ourTop = 0;
    int bareTop = 0;
    for (auto _ : state) {
        ours.push_back(PageDownFrameMs(*setup.grid, ourTop));
        theirs.push_back(PageDownFrameMs(*bare, bareTop));
    }
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    state.counters["ms_frame"] = median(ours);
    state.counters["bare_ms_frame"] = median(theirs);
    state.counters["x_bare"] = median(ours) / std::max(median(theirs), 1e-9);
    setup.frame->GetSizer()->Detach(bare);
    bare->Destroy();
    setup.grid->Model().SetRowCount(0);
    setup.frame->Layout();
}
BENCHMARK(BM_BigListPageDown)->ArgName("rows")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
