// The product comparison with 20 products, under a display
// (xvfb-run -a build/bin/bench_ProductComparisonBench):
//   BM_JsonCppParse          JsonCpp parsing the same answer document: the baseline of the layout
//   BM_ComparisonLayout      the answer read, its display texts written back and every text
//                            measured in the window's fonts (CProductComparisonAnswer::Parse with
//                            a fresh CComparisonFonts, as a new window has); the text measuring
//                            dominates, not the parsing; goal: under 15 ms (about 9.5 ms here
//                            against 0.65 ms for the bare parse)
//   BM_PlainDcTexts          a bare wxMemoryDC drawing the same product texts: the baseline of
//                            the painting
//   BM_ComparisonPaint       the whole content painted into a memory bitmap, as the window does
//                            on every check result; goal: at most twice the bare DC, printed
//                            as x_baseline (against BM_PlainDcTexts of the same run)
#include <benchmark/benchmark.h>
#include <json/json.h>
#include <wx/dcmemory.h>

#include <memory>
#include <string>

#include "offers/ProductComparisonAnswer.h"
#include "support/BaselineRatio.h"
#include "offers/ui/ComparisonFonts.h"
#include "offers/ui/ProductComparisonPainter.h"
#include "platform/CodePage.h"
#include "platform/wx/WxConversions.h"
#include "support/WxBenchApp.h"

namespace {

constexpr int kProducts = 20;
const wxSize kClient(1400, 900);

std::string AnswerDocument()
{
    Json::Value root;
    Json::Value& categories = root["StructCount"];
    const char* names[] = {"Wellness", "Verpflegung", "Lage", "Ausstattung"};
    for (const char* name : names) {
        Json::Value category;
        category["KatName"] = name;
        category["height"] = 0;
        for (const char* sub : {"Pool", "Pool_1", "Sauna", "Freitext"})
            category["SubKats"].append(sub);
        categories.append(category);
    }
    for (int i = 0; i < kProducts; ++i) {
        Json::Value product;
        product["KLOfferID"] = std::to_string(1000 + i);
        product["TourOperator"] = i % 2 == 0 ? "BIX-1" : "ABD";
        product["OfferHeadline"] = "";
        product["Room"] = "Doppelzimmer Kraków " + std::to_string(i);
        product["BoardBit"] = "8";
        product["BookingCode"] = "DZ" + std::to_string(i);
        product["ProductCode"] = "PMI" + std::to_string(100 + i);
        product["TravelType"] = "PAUS";
        product["ProgramType"] = "HOT";
        product["ProductCode_DISPLAY"] = "";
        product["Price"] = std::to_string(400 + 17 * i);
        product["TotalPrice"] = std::to_string(800 + 34 * i);
        product["FlightTimes"] = "Condor - DE1234\nFRA - PMI, 24.12.2026 07:05 - 09:30\n";
        product["VakanzStatus"] = i % 4;
        for (const char* name : names)
            for (const char* sub : {"Pool", "Pool_1", "Sauna", "Freitext"})
                product["ProductTraits"][name][sub] = std::string(sub) + " Außenbereich " + std::to_string(i);
        root["Products"].append(product);
    }
    return Json::writeString(Json::StreamWriterBuilder(), root);
}

SComparisonContext Context()
{
    SComparisonContext context;
    context.title = L"Produktvergleich - Hotel Playa Sol, 4* - Mallorca";
    context.baseOfferId = L"1000";
    context.travelType = L"654";
    context.market = L"DE";
    context.currencySuffix = L",- €";
    return context;
}

void BM_JsonCppParse(benchmark::State& state)
{
    const std::string document = AnswerDocument();
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    for (auto _ : state) {
        Json::Value root;
        std::string errors;
        benchmark::DoNotOptimize(reader->parse(document.data(), document.data() + document.size(), &root, &errors));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_JsonCppParse);

void BM_ComparisonLayout(benchmark::State& state)
{
    if (!StartBenchWxApp()) {
        state.SkipWithError("no display");
        return;
    }
    const CString answer(Utf8ToWide(AnswerDocument()));
    const SComparisonContext context = Context();
    for (auto _ : state) {
        const CComparisonFonts fonts;  // a new window measures afresh
        CProductComparisonAnswer parsed;
        benchmark::DoNotOptimize(parsed.Parse(answer, context, fonts));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * answer.GetLength()));
}
BENCHMARK(BM_ComparisonLayout)->Unit(benchmark::kMicrosecond);

void BM_PlainDcTexts(benchmark::State& state)
{
    if (!StartBenchWxApp()) {
        state.SkipWithError("no display");
        return;
    }
    Json::Value root;
    Json::Reader().parse(AnswerDocument(), root);
    std::vector<wxString> texts;
    for (const Json::Value& product : root["Products"])
        for (const std::string& name : product.getMemberNames())
            if (product[name].isString())
                texts.push_back(ToWx(CString(Utf8ToWide(product[name].asString()))));
    const CComparisonFonts fonts;
    wxBitmap bitmap(kClient.x, kClient.y);
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        wxMemoryDC dc(bitmap);
        dc.SetFont(fonts.Font(EComparisonFont::Normal));
        dc.Clear();
        int i = 0;
        for (const wxString& text : texts) {
            dc.DrawText(text, (i % 10) * 130, (i / 10) * 14 % kClient.y);
            ++i;
        }
    }
    vel::bench::KeepBaseline(clock, "plain_dc");
}
BENCHMARK(BM_PlainDcTexts)->Unit(benchmark::kMicrosecond);

void BM_ComparisonPaint(benchmark::State& state)
{
    if (!StartBenchWxApp()) {
        state.SkipWithError("no display");
        return;
    }
    const SComparisonContext context = Context();
    const CComparisonFonts fonts;
    CProductComparisonAnswer answer;
    answer.Parse(CString(Utf8ToWide(AnswerDocument())), context, fonts);
    const CProductComparisonPainter painter;
    SComparisonPaintInput input;
    input.answer = &answer;
    input.context = &context;
    input.fonts = &fonts;
    input.client = kClient;
    input.visibleColumns = 8;
    input.selected = 2;
    input.title = context.title;
    wxBitmap bitmap(kClient.x, kClient.y);
    const vel::bench::CCaseClock clock(state);
    for (auto _ : state) {
        wxMemoryDC dc(bitmap);
        benchmark::DoNotOptimize(painter.Paint(dc, input));
    }
    vel::bench::ReportOverBaseline(state, clock, "plain_dc", "x_baseline");
}
BENCHMARK(BM_ComparisonPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
