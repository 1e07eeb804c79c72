/*
 * Turns item text or records into the rows of a transfer dialog, fits their names into labels,
 * builds the form bodies and reads the server's answers. Parse builds its rows through OfferRow or
 * HotelRow, so text and records end in the same row shape. Both body builders escape each offer
 * through CSCOfferBackuper::EscapeOffer, which lets a bare "#" separate the offers. No state is
 * kept between calls.
 */
#include "offers/SCTransferItems.h"

#include <algorithm>
#include <string>

#include "common/AppStrings.h"
#include "common/LeadingNumber.h"
#include "net/SessionIdParameter.h"
#include "offers/OffersStringIds.h"
#include "offers/SCOfferBackuper.h"

namespace {

// Its length is the 3 that FitName takes off for set-up and finished rows; change them together.
constexpr const wchar_t* kEllipsis = L"...";

// Every `separator` starts a further part: an empty text is one empty part.
std::vector<CString> SplitAll(const CString& text, wchar_t separator)
{
    std::vector<CString> parts;
    CString part;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == separator) {
            parts.push_back(part);
            part.Empty();
        } else {
            part += text[i];
        }
    }
    parts.push_back(part);
    return parts;
}

CString PartOrEmpty(const std::vector<CString>& parts, std::size_t index)
{
    return index < parts.size() ? parts[index] : CString();
}

// The first `count` characters of `name` followed by `tail`; a negative count keeps none.
CString Cut(const CString& name, int count, const CString& tail)
{
    return name.Left(std::clamp(count, 0, name.GetLength())) + tail;
}

// Average width of one character, never 0: a text of narrow characters must not divide by it.
int CharWidth(int textWidth, int length, int extra)
{
    return std::max(1, textWidth / std::max(1, length) + extra);
}

void FillOfferFields(COfferRecord& record, const std::vector<CString>& fields)
{
    // The order is that of fields 0 to 12 in the data part. A missing field empties its member, so
    // the template's value does not show through.
    CString* const targets[] = {&record.vera, &record.veralang, &record.datum, &record.wochentag, &record.dauer,
        &record.hfl, &record.hfl_lang, &record.zimmerlang, &record.zimmer, &record.verpflegung, &record.verplang,
        &record.leistung, &record.BaString};
    for (std::size_t i = 0; i < std::size(targets); ++i)
        *targets[i] = PartOrEmpty(fields, i);
    record.prices.SetTotalFromString(PartOrEmpty(fields, 13));
    record.meerblick = PartOrEmpty(fields, 14);
}

CString JoinEscaped(const std::vector<CString>& offers)
{
    CString list;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        if (i > 0)
            list += L'#';
        list += CString(CSCOfferBackuper::EscapeOffer(offers[i].Std()));
    }
    return list;
}

CString EscapeValue(const CString& value)
{
    return CString(CSCOfferBackuper::EscapeOffer(value.Std()));
}

}  // namespace

std::vector<CString> CSCTransferItems::SplitFields(const CString& data)
{
    std::vector<CString> fields;
    CString field;
    for (int i = 0; i < data.GetLength(); ++i) {
        const wchar_t ch = data[i];
        if (ch == L'\\' && i + 1 < data.GetLength()) {
            field += data[++i];
        } else if (ch == L'|') {
            fields.push_back(field);
            field.Empty();
        } else {
            field += ch;
        }
    }
    fields.push_back(field);
    return fields;
}

std::vector<SCTransferRow> CSCTransferItems::Parse(
    const CString& items, const COfferRecord& templ, int mode, CString& iffList)
{
    std::vector<SCTransferRow> rows;
    // The splits at "#" and "~" know no escape, so a name or field in item text must contain
    // neither; only "|" can be escaped.
    for (const CString& item : SplitAll(items, L'#')) {
        const std::vector<CString> parts = SplitAll(item, L'~');
        if (mode == kModeOffers) {
            COfferRecord offer = templ;
            offer.OfferID = PartOrEmpty(parts, 1);
            FillOfferFields(offer, SplitFields(PartOrEmpty(parts, 2)));
            rows.push_back(OfferRow(PartOrEmpty(parts, 0), offer));
        } else {
            rows.push_back(HotelRow(PartOrEmpty(parts, 0), PartOrEmpty(parts, 1), templ));
        }
    }
    // A mode other than the two known ones also gives hotel rows, but leaves iffList empty.
    iffList = mode == kModeHotels ? IffList(rows) : CString();
    return rows;
}

SCTransferRow CSCTransferItems::OfferRow(const CString& label, const COfferRecord& offer)
{
    SCTransferRow row;
    row.name = label;
    // A single "&" in a label would mark the next letter as its access key; the doubled one shows
    // as "&". The record's own texts stay undoubled.
    row.name.Replace(L"&", L"&&");
    row.code = offer.OfferID;
    row.record = offer;
    return row;
}

SCTransferRow CSCTransferItems::HotelRow(const CString& name, const CString& code, const COfferRecord& templ)
{
    SCTransferRow row;
    row.name = name;
    row.name.Replace(L"&", L"&&");
    row.code = code;
    row.record = templ;
    return row;
}

CString CSCTransferItems::IffList(const std::vector<SCTransferRow>& rows)
{
    CString list;
    for (const SCTransferRow& row : rows) {
        // The test looks at the text so far, not the position: an empty code at the front adds no
        // ";", a later one does. The codes A, empty, B give "A;;B".
        if (!list.IsEmpty())
            list += L';';
        list += row.code;
    }
    return list;
}

bool CSCTransferItems::IsAcceptable(std::size_t rows, int expected)
{
    return rows >= 1 && rows <= static_cast<std::size_t>(kMaxRows) && static_cast<int>(rows) == expected;
}

CString CSCTransferItems::FitName(const CString& name, int labelWidth, int textWidth, EFit fit, const CString& checking)
{
    const int length = name.GetLength();
    switch (fit) {
    case EFit::SetUp:
        if (length == 0 || textWidth <= labelWidth)
            return name;
        // A label 100 wide and a name of 20 characters, 200 wide, give 10 per character: 100 / 10
        // - 3 = 7 characters and the dots remain.
        return Cut(name, labelWidth / CharWidth(textWidth, length, 0) - 3, kEllipsis);
    case EFit::Finished:
        if (length == 0 || textWidth < labelWidth)
            return name;
        // One unit more per character cuts earlier: the same sizes give 100 / 11 = 9, so 6
        // characters and the dots. Here a text exactly as wide as the label is cut too.
        return Cut(name, labelWidth / CharWidth(textWidth, length, 1) - 3, kEllipsis);
    case EFit::Checking:
        if (length == 0 || textWidth < labelWidth)
            return name + checking;
        return Cut(name, labelWidth / CharWidth(textWidth, length, 1) - checking.GetLength() + 3,
            CString(kEllipsis) + checking);
    }
    return name;
}

CString CSCTransferItems::TransferBody(DWORD kid, const std::vector<CString>& offers, const CString& sessionId,
    const CString& version, const CString& iffSet)
{
    CString body;
    body.Format(L"job=addSCOFFER&KID=%u", static_cast<unsigned>(kid));
    body += L"&angebote=" + JoinEscaped(offers);
    AppendSessionId(body, sessionId);
    body += L"&VERSION=" + EscapeValue(version);
    body += L"&IFFSet=" + iffSet + L"&art=DLG";
    return body;
}

CString CSCTransferItems::PageTransferBody(
    DWORD kid, const std::vector<CString>& offers, const CString& sessionId, const CString& version)
{
    CString body;
    body.Format(L"job=addSCOFFER&KID=%u", static_cast<unsigned>(kid));
    body += L"&offers=" + JoinEscaped(offers);
    AppendSessionId(body, sessionId, L"bst");
    body += L"&VERSION=" + EscapeValue(version);
    return body;
}

CSCTransferItems::SAnswer CSCTransferItems::ReadTransferAnswer(const CString& answer)
{
    SAnswer read;
    // The count is looked for first and anywhere in the answer, so it wins over an error code in
    // the same text.
    const int countAt = answer.Find(L"SC-COUNT:");
    if (countAt >= 0) {
        read.kind = EAnswer::Count;
        CString rest = answer;
        rest.Replace(L"SC-COUNT:", L"");
        read.number = ReadLeadingInt(rest.Trim().Std());
        return read;
    }
    if (answer.Left(10) == L"ERROR:0001") {
        read.kind = EAnswer::UpdateNeeded;
        return read;
    }
    if (answer.Find(L"ERROR:0002") >= 0) {
        read.kind = EAnswer::Limit;
        // "ERROR:0002#50" splits into the code and "50"; without a "#" limitText is empty.
        const std::vector<CString> parts = SplitAll(answer, L'#');
        read.limitText = PartOrEmpty(parts, 1).Trim();
        read.number = ReadLeadingInt(read.limitText.Std());
        return read;
    }
    return read;
}

std::optional<int> CSCTransferItems::ReadRemoveAllAnswer(const CString& answer)
{
    constexpr int kMarkerLength = 9;  // "SC-Count:"
    // Here the marker must open the answer. An empty optional keeps any other answer apart from a
    // count of 0; "sc-count: 4" gives 4.
    if (answer.GetLength() < kMarkerLength || answer.Left(kMarkerLength).CompareNoCase(L"SC-Count:") != 0)
        return std::nullopt;
    return ReadLeadingInt(answer.Mid(kMarkerLength).Trim().Std());
}

CString CSCTransferItems::TransferredText(const std::vector<CString>& names, int count)
{
    CString list;
    for (const CString& name : names) {
        CString shown = name;
        shown.Replace(L"&&", L"&");
        if (!list.IsEmpty())
            list += L", ";
        list += shown;
    }
    CString text;
    // The loaded text serves as the format, so its placeholders must take the list as a string
    // first and the count as an integer second.
    text.Format(LoadAppText(IDS_SC_TRANSFERRED).GetString(), list.GetString(), count);
    return text;
}
