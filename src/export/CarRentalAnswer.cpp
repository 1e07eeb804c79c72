/*
 * Reads the partner's answers by searching the text for tags, without building a document tree,
 * and turns partner prices into display text. The two readers first ask IsXmlAnswer, then find
 * sections with FindStartTag and fetch values through ElementText, which passes the raw content to
 * ContentText and DecodeEntities. Cut and ValueOr trim and limit what comes back. Positions are
 * indexes into the one answer string, and the [from, to) ranges keep a lookup inside its vehicle.
 */
#include "export/CarRentalAnswer.h"

#include <algorithm>

#include <cwchar>
#include <cwctype>

namespace {

constexpr const wchar_t* kMissing = L"-";

// The declaration may stand anywhere in the text, so characters in front of it do not matter.
bool IsXmlAnswer(const std::wstring& answer)
{
    return answer.find(L"<?xml") != std::wstring::npos;
}

// The position of a start tag of exactly `name` ("<NAME>", "<NAME " or "<NAME/") at or after
// `from`, or npos.
std::size_t FindStartTag(const std::wstring& text, const std::wstring& name, std::size_t from, std::size_t to)
{
    const std::wstring open = L"<" + name;
    // A search for "<CAR_PERIOD_PRICE" also hits "<CAR_PERIOD_PRICE_WITH_CANX"; there the next
    // character is "_", so the hit is passed over and the search resumes one character later. The
    // limit applies to where the tag starts, not to where it ends.
    for (std::size_t pos = text.find(open, from); pos != std::wstring::npos && pos < to;
         pos = text.find(open, pos + 1)) {
        const std::size_t after = pos + open.size();
        if (after >= text.size())
            return std::wstring::npos;
        const wchar_t next = text[after];
        if (next == L'>' || next == L'/' || std::iswspace(static_cast<wint_t>(next)))
            return pos;
    }
    return std::wstring::npos;
}

void AppendCodePoint(std::wstring& out, unsigned long code)
{
    // Zero, surrogate values and numbers past the Unicode range are dropped without a substitute,
    // so "&#0;" vanishes from the text.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return;
    out += static_cast<wchar_t>(code);
}

// Decodes in a single pass, so "&amp;lt;" becomes "&lt;" and is not decoded again. An entity that
// is unknown or malformed stays as it came: the ampersand is copied and the characters after it
// follow as plain text.
std::wstring DecodeEntities(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out += text[i];
            continue;
        }
        const std::size_t semicolon = text.find(L';', i);
        // The distance limit keeps a bare ampersand from pairing with a semicolon far behind it.
        // The longest useful numeric form still fits: in "&#x10FFFF;" the semicolon stands 9 after
        // the ampersand.
        if (semicolon == std::wstring_view::npos || semicolon - i > 10) {
            out += text[i];
            continue;
        }
        const std::wstring_view entity = text.substr(i + 1, semicolon - i - 1);
        if (entity == L"amp") {
            out += L'&';
        } else if (entity == L"lt") {
            out += L'<';
        } else if (entity == L"gt") {
            out += L'>';
        } else if (entity == L"quot") {
            out += L'"';
        } else if (entity == L"apos") {
            out += L'\'';
        } else if (entity.size() > 1 && entity[0] == L'#') {
            const bool hex = entity[1] == L'x' || entity[1] == L'X';
            const std::wstring digits(entity.substr(hex ? 2 : 1));
            wchar_t* end = nullptr;
            const unsigned long code = std::wcstoul(digits.c_str(), &end, hex ? 16 : 10);
            // The whole text between "#" and ";" has to be a number: for "&#12a;" the conversion
            // stops at the "a", and the entity is kept literally.
            if (digits.empty() || end == nullptr || *end != L'\0') {
                out += text[i];
                continue;
            }
            AppendCodePoint(out, code);
        } else {
            out += text[i];
            continue;
        }
        // The loop's own increment then steps past the semicolon.
        i = semicolon;
    }
    return out;
}

// CDATA sections are kept as their text.
std::wstring ContentText(std::wstring_view raw)
{
    std::wstring out;
    std::size_t pos = 0;
    while (pos < raw.size()) {
        const std::size_t cdata = raw.find(L"<![CDATA[", pos);
        if (cdata == std::wstring_view::npos) {
            out += DecodeEntities(raw.substr(pos));
            break;
        }
        // Only the text outside a CDATA section is decoded; inside, "&amp;" stays five characters.
        // The 9 below is the length of the opening mark.
        out += DecodeEntities(raw.substr(pos, cdata - pos));
        const std::size_t end = raw.find(L"]]>", cdata + 9);
        // A section that is never closed takes the rest of the content.
        if (end == std::wstring_view::npos) {
            out += raw.substr(cdata + 9);
            break;
        }
        out += raw.substr(cdata + 9, end - cdata - 9);
        pos = end + 3;
    }
    return out;
}

// Cuts first and trims afterwards, so leading blanks count towards `max` and the result can be
// shorter than it. `max` must not be negative.
CString Cut(const std::wstring& text, int max)
{
    CString value(text.size() > static_cast<std::size_t>(max) ? text.substr(0, max) : text);
    return value.Trim();
}

// An absent element and one that is empty or blank both end as the placeholder.
CString ValueOr(const std::optional<std::wstring>& value, int max)
{
    if (!value)
        return kMissing;
    const CString text = Cut(*value, max);
    return text.IsEmpty() ? CString(kMissing) : text;
}

}  // namespace

std::optional<std::wstring> CCarRentalAnswer::ElementText(
    const std::wstring& text, const std::wstring& name, std::size_t from, std::size_t to, std::size_t* next)
{
    // Callers may pass an end beyond the text.
    to = std::min(to, text.size());
    const std::size_t start = FindStartTag(text, name, from, to);
    if (start == std::wstring::npos)
        return std::nullopt;
    const std::size_t tagEnd = text.find(L'>', start);
    if (tagEnd == std::wstring::npos || tagEnd >= to)
        return std::nullopt;
    // An empty element is present, so it gives an empty string and not nullopt; ReadCarList relies
    // on the difference for DESCRIPTION.
    if (text[tagEnd - 1] == L'/') {  // <NAME/>
        if (next != nullptr)
            *next = tagEnd + 1;
        return std::wstring();
    }
    const std::wstring close = L"</" + name + L">";
    const std::size_t end = text.find(close, tagEnd + 1);
    // The closing tag must lie wholly inside the range. Otherwise an element left open in one
    // vehicle would run on to the closing tag of the next.
    if (end == std::wstring::npos || end + close.size() > to)
        return std::nullopt;
    if (next != nullptr)
        *next = end + close.size();
    return ContentText(std::wstring_view(text).substr(tagEnd + 1, end - tagEnd - 1));
}

std::optional<SRentalCarList> CCarRentalAnswer::ReadCarList(const std::wstring& answer)
{
    if (!IsXmlAnswer(answer))
        return std::nullopt;
    SRentalCarList list;
    if (const auto pickup = ElementText(answer, L"PICKUP", 0, answer.size()))
        list.pickup = Cut(*pickup, kMaxPickup).MakeUpper();
    if (const auto error = ElementText(answer, L"ERROR", 0, answer.size()))
        list.partnerError = Cut(*error, kMaxConditionText);

    const std::size_t vehicles = FindStartTag(answer, L"VEHICLES", 0, answer.size());
    // Without a vehicle section the list is still returned, because the station and the partner's
    // error text may already be filled in.
    if (vehicles == std::wstring::npos)
        return list;
    // When the closing tag is missing, find gives npos and the minimum is the end of the text, so
    // a truncated answer still yields its cars.
    const std::size_t vehiclesEnd = std::min(answer.find(L"</VEHICLES>", vehicles), answer.size());
    std::size_t pos = vehicles;
    for (;;) {
        const std::size_t start = FindStartTag(answer, L"VEHICLE_DETAIL_AND_PRICE", pos, vehiclesEnd);
        if (start == std::wstring::npos)
            break;
        std::size_t end = answer.find(L"</VEHICLE_DETAIL_AND_PRICE>", start);
        if (end == std::wstring::npos || end > vehiclesEnd)
            end = vehiclesEnd;
        // `end` lies behind `start`, so each round moves forward. If the range was cut to
        // vehiclesEnd, `pos` is now past it and the next search ends the loop.
        pos = end + 1;
        const auto field = [&](const wchar_t* name) { return ElementText(answer, name, start, end); };
        const auto description = field(L"DESCRIPTION");
        // Only a missing DESCRIPTION drops the vehicle; the other fields fall back to the
        // placeholder.
        if (!description)
            continue;
        SRentalCar car;
        car.description = Cut(*description, kMaxPickup);
        car.sippCode = ValueOr(field(L"SIPP_CODE"), 15);
        car.price = ValueOr(field(L"CAR_PERIOD_PRICE"), 31);
        car.priceWithCancellation = ValueOr(field(L"CAR_PERIOD_PRICE_WITH_CANX"), 31);
        car.promotionPrice = ValueOr(field(L"CAR_PERIOD_PROMOTION_PRICE"), 31);
        car.promotionPriceWithCancellation = ValueOr(field(L"CAR_PERIOD_PROMOTION_PRICE_WITH_CANX"), 31);
        list.cars.push_back(car);
    }
    return list;
}

std::optional<CString> CCarRentalAnswer::ReadConditions(const std::wstring& answer)
{
    if (!IsXmlAnswer(answer))
        return std::nullopt;
    CString type;
    const std::size_t supplier = FindStartTag(answer, L"SUPPLIER_CONDITION", 0, answer.size());
    if (supplier != std::wstring::npos) {
        // The type is looked up only behind the SUPPLIER_CONDITION tag, while the condition text
        // below may stand anywhere in the answer.
        if (const auto value = ElementText(answer, L"TYP_OF_CONDITION", supplier, answer.size()))
            type = Cut(*value, kMaxPickup).MakeUpper();
    }
    CString text;
    if (const auto value = ElementText(answer, L"CONDITION_TEXT", 0, answer.size()))
        text = Cut(*value, kMaxConditionText);
    // The type and the two line breaks count towards the limit: a one-letter type before 8191
    // characters of text pushes out the last 5. If neither element is found, the result is just
    // the line breaks, not an empty text.
    return (type + L"\r\n\r\n" + text).Left(kMaxConditionText);
}

CString CCarRentalAnswer::PriceText(const CString& price, const SPriceStyle& style)
{
    CString text = price;
    text.Trim();
    const std::wstring& digits = text.Std();
    const std::size_t dot = digits.find_first_of(L".,");
    const std::wstring whole = digits.substr(0, dot);
    const std::wstring cents = dot == std::wstring::npos ? std::wstring() : digits.substr(dot + 1);
    const auto allDigits = [](const std::wstring& part) {
        return std::all_of(part.begin(), part.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    };
    // Nine digits at most keep std::stol within a 32-bit long. "1.234,50" splits at the first
    // separator into "1" and "234,50", which is too long for cents, so it is returned unchanged;
    // so is "189.", which has a separator but no cents.
    if (whole.empty() || whole.size() > 9 || !allDigits(whole) || cents.size() > 2 || !allDigits(cents) ||
        (dot != std::wstring::npos && cents.empty()))
        return price;
    // The round trip through a number removes leading zeros: "0189" becomes "189".
    CString amount(std::to_wstring(std::stol(whole)).c_str());
    if (cents.empty() || std::stol(cents) == 0)
        return style.prefix + amount + style.suffix;
    // A single digit means tenths, so "287.5" gets the fraction "50".
    CString fraction(cents.size() == 1 ? (cents + L"0").c_str() : cents.c_str());
    return style.prefix + amount + CString(std::wstring(1, style.decimalSeparator).c_str()) + fraction;
}
