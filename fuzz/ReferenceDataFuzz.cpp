// The whole reference-data answer of the login, walked as the login walks it: the lines of the
// text, each section's data line through its parser, the saved operator sets of line 23 and
// the keyed lines (hotel marks, CID, tooltips, trip-page lists). Checked: the lines give the
// text back, keyed values stay inside their line, no parser makes more records than the text
// has separators, links come out escaped and hotel marks take only the mark colours.
//   ./build-fuzz/bin/fuzz_ReferenceDataFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzWideInput.h"
#include "application/ReferenceDataParsers.h"
#include "common/ReferenceDataText.h"
#include "common/StructSection.h"
#include "net/IrisFlagTable.h"
#include "platform/CodePage.h"
#include "search/Airports.h"
#include "search/Paginar2Lists.h"
#include "search/TravelTypTooltips.h"
#include "search/VAModel.h"

namespace {

// Black at index 0 is handed to ParseHotelColors along with the others, yet the check on its
// result accepts only indexes 1 to 3.
constexpr COLORREF kMarkColors[4] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)};

// Unlike assert, this still stops the run in a build with NDEBUG, and the abort makes the fuzzer
// keep the input.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::size_t CountOf(std::wstring_view text, wchar_t ch)
{
    std::size_t count = 0;
    for (const wchar_t c : text)
        count += c == ch ? 1 : 0;
    return count;
}

void CheckLines(const CReferenceDataText& text)
{
    const std::vector<std::wstring_view>& lines = text.Lines();
    // Even an empty text is one line, and a final line feed opens an empty last one: "a\n" has one
    // feed and two lines.
    Check(lines.size() == CountOf(text.Whole(), L'\n') + 1);
    std::wstring joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Check(text.Line(i) == lines[i]);
        joined += lines[i];
        if (i + 1 < lines.size())
            joined += L'\n';
    }
    Check(joined == text.Whole());
    // The index just past the end must give an empty view, because the section loop asks for fixed
    // line numbers that a short answer doesn't have.
    Check(text.Line(lines.size()).empty());
    for (const std::wstring_view key : {L"tkt=", L"tp2lists=", L"hoteltags=", L"CID="}) {
        const std::optional<std::wstring_view> rest = text.RestAfterKeyedLine(key);
        if (!rest) {
            Check(!text.KeyedLineValue(key));
            continue;
        }
        // The rest runs past the keyed line to the end of the whole text, while the value is the
        // part of it before the next line feed.
        Check(text.Whole().ends_with(*rest));
        if (const std::optional<std::wstring_view> value = text.KeyedLineValue(key))
            Check(value->find(L'\n') == std::wstring_view::npos && rest->starts_with(*value));
    }
}

// The model comes from the caller because the operator sets are parsed into it after all sections;
// the other parsers' results are checked here and dropped.
void HandleSection(int kind, std::wstring_view data, CVAModel& model)
{
    switch (kind) {
    case StructSections::VaXml:
        if (data.find(L"<?xml ") != std::wstring_view::npos)
            model.FromXml(CString(data));
        break;
    case StructSections::Airports: {
        CAirports airports;
        airports.Parse(data);
        // An airport uses up at least two semicolons, so five of them allow two airports but not
        // three.
        Check(2 * airports.GetAirports().size() <= CountOf(data, L';'));
        break;
    }
    case StructSections::HotelSuggestions:
        for (const SHotelVorschlag& suggestion : CReferenceDataParsers::ParseHotelSuggestions(data)) {
            // The percent sign and "+" are not in this set, so escape sequences pass while the raw
            // characters fail.
            for (const SHotelVorschlag::Group& group : suggestion.groups)
                Check(group.link.Std().find_first_of(L" <>?='\"\r\n\t/&{}#;[]*") == std::wstring::npos);
        }
        Check(CReferenceDataParsers::ParseHotelSuggestions(data).size() <= CountOf(data, L'#') + 1);
        break;
    case StructSections::VaColors:
        // A COLORREF keeps its three channels in the low 24 bits, so a larger value would have its
        // top byte set.
        for (const SVaColor& color : CReferenceDataParsers::ParseVaColors(data))
            Check(color.color <= 0xFFFFFF);
        Check(CReferenceDataParsers::ParseVaColors(data).size() <= CountOf(data, L'|') + 1);
        break;
    case StructSections::Toepfe:
        Check(CReferenceDataParsers::ParseToepfe(data).size() <= CountOf(data, L'|') + 1);
        break;
    case StructSections::Iris: {
        CIrisFlagTable table;
        table.Parse(std::wstring(data));
        break;
    }
    default:
        break;  // kept as text or in the cache only
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring answer = FuzzWideInput(data, size);
    const CReferenceDataText text(answer);
    CheckLines(text);

    CVAModel model;
    for (const STRUCT_SECTION& section : StructSections::Table()) {
        // The agency is cut to 16 characters; substr from 0 is valid on an empty line too.
        const CString agency(text.Line(2 * StructSections::Count).substr(0, 16));
        const CString key = StructSections::FormatKey(section, agency);
        // A pattern with a placeholder must carry the agency in its key, which an empty agency
        // meets trivially; one without must come back unchanged.
        if (std::wstring_view(section.keyPattern).find(L"%s") != std::wstring_view::npos)
            Check(key.Std().find(agency.Std()) != std::wstring::npos);
        else
            Check(key == section.keyPattern);
        HandleSection(section.kind, text.Line(2 * static_cast<std::size_t>(section.kind) + 1), model);
    }
    // This has to follow the loop, since only the XML section can fill the model.
    if (!model.IsEmpty())
        model.ParseSets(text.Line(CReferenceDataText::AgencyOperatorSetsLine));

    for (const auto& [hotel, color] : CReferenceDataParsers::ParseHotelColors(text, kMarkColors))
        Check(hotel > 0 && hotel <= INT32_MAX &&
            (color == kMarkColors[1] || color == kMarkColors[2] || color == kMarkColors[3]));
    const CString cid = CReferenceDataParsers::ParseCid(text);
    Check(cid.Std().find_first_of(L"=\n") == std::wstring::npos);

    // The tooltips get everything up to the end of the text, whereas the trip lists below get a
    // single line, converted to UTF-8 for their parser.
    if (const std::optional<std::wstring_view> tooltips = text.RestAfterKeyedLine(L"tkt=")) {
        CTravelTypTooltips table;
        table.Parse(*tooltips);
    }
    if (const std::optional<std::wstring_view> lists = text.KeyedLineValue(L"tp2lists=")) {
        CPaginar2Lists trip;
        CString messages;
        trip.Parse(WideToUtf8(*lists), messages);
    }
    return 0;
}
