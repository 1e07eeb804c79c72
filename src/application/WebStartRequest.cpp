/*
 * Turns a start URL into plain values, all of them set during construction. The text before the
 * first bar decides the kind, and the kind decides which reader runs. A search start collects its
 * option bits, repairs the record of a fixed form, decodes the text and then lets the search kind
 * in field 3 settle the action. An early return leaves the action that was reached so far, None by
 * default. A lookup URL is built when the options ask for it and the search kind supports it.
 */
#include "application/WebStartRequest.h"

#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "common/DateInput.h"
#include "application/WebStartRecord.h"
#include "net/Base64.h"
#include "net/SessionIdParameter.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace {

constexpr const wchar_t* kVelmora = L"velmora://";
constexpr const wchar_t* kOrvado = L"orvado://";

// A vaField of 0 marks a kind without server lookup (2 and 5). Kinds 2 and 5 are refused when
// their feature bit is set, kind 4 when its bit is missing; kinds 1 and 3 have no bits and are not
// refused.
constexpr std::array<CWebStartRequest::SearchKind, 5> kSearchKinds = {{
    {1, 2030, L"654", 9, 17, 5, 6, 7, 0, 0, nullptr},
    {2, 2032, L"", 0, 0, 0, 0, 0, 0x8000, 0, L"Modul Charter steht für diesen Benutzer nicht zur Verfügung."},
    {3, 2033, L"653", 8, 16, 0, 5, 6, 0, 0, nullptr},
    {4, 2034, L"655", 8, 12, 0, 0, 0, 0, 0x100, L"Modul FeWo steht für diesen Benutzer nicht zur Verfügung."},
    {5, 2035, L"", 0, 0, 0, 0, 0, 0x20000, 0, L"Modul OneWay steht für diesen Benutzer nicht zur Verfügung."},
}};

// Fields returns at least one element, so front() is valid even for an empty URL. Lower case is
// applied to this copy alone; the URL's other fields, Base64 among them, keep their case.
CString KindText(const CString& url)
{
    CString text = CWebStartRequest::Fields(url).front();
    text.MakeLower();
    if (text.Find(L"velmora2://") == 0)
        text = kVelmora + text.Mid(11);
    return text;
}

bool StartsWith(const CString& text, const wchar_t* prefix)
{
    return text.Find(prefix) == 0;
}

// A field the URL does not have reads as empty, so a short URL needs no length checks.
CString Field(const std::vector<CString>& fields, int index)
{
    return index >= 0 && index < static_cast<int>(fields.size()) ? fields[index] : CString();
}

// A decimal number and nothing else; false for an empty text.
bool ReadNumber(const CString& text, int& number)
{
    // Nine digits give at most 999999999, which fits an int, so the conversion cannot overflow.
    if (text.IsEmpty() || text.GetLength() > 9)
        return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    }
    number = std::wcstol(text.GetString(), nullptr, 10);
    return true;
}

CString Encoded(const CString& value)
{
    std::string encoded;
    UrlEncode(WideToUtf8(value.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

// The seconds since 1970 of local midnight of a typed date; empty when it does not parse.
CString DateSeconds(const CString& field, const std::tm& today)
{
    CString text = field;
    std::tm date{};
    if (ParseDateInput(date, text, false, today) != DATE_INPUT_VALID)
        return {};
    date.tm_hour = 0;
    date.tm_min = 0;
    date.tm_sec = 0;
    // With -1 mktime works out itself whether summer time applies on that day; a fixed value could
    // move midnight by an hour.
    date.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&date);
    if (seconds == static_cast<std::time_t>(-1))
        return {};
    CString result;
    result.Format(L"%lld", static_cast<long long>(seconds));
    return result;
}

}  // namespace

CWebStartRequest::CWebStartRequest(const CString& url, const Context& context)
    : m_url(url)
    , m_kind(KindOf(url))
{
    switch (m_kind) {
    case Kind::AgencyLogin: {
        const std::vector<CString> fields = Fields(url);
        ReadCredentials(fields);
        m_agency = Field(fields, 1);
        int role = 0;
        m_role = ReadNumber(Field(fields, 3), role) ? role : 0;
        break;
    }
    case Kind::SearchStart:
        ReadSearchStart(context);
        break;
    case Kind::WebMaskStart:
        ReadWebMaskStart(context);
        break;
    case Kind::None:
        break;
    }
}

CWebStartRequest::Kind CWebStartRequest::KindOf(const CString& url)
{
    const CString kind = KindText(url);
    // The longer word is tested first: "webstart" also begins "webstart_agvlogin", so an agency
    // login would otherwise be read as a search start.
    for (const wchar_t* scheme : {kVelmora, kOrvado}) {
        if (StartsWith(kind, CString(scheme) + L"webstart_agvlogin"))
            return Kind::AgencyLogin;
    }
    for (const wchar_t* scheme : {kVelmora, kOrvado}) {
        if (StartsWith(kind, CString(scheme) + L"webstart"))
            return Kind::SearchStart;
    }
    if (StartsWith(kind, L"velmora://ttwebmaske"))
        return Kind::WebMaskStart;
    return Kind::None;
}

std::vector<CString> CWebStartRequest::Fields(const CString& text)
{
    // Empty fields are kept, since the fields are known by position: "a||b" gives three. There is
    // one element more than the text has bars.
    std::vector<CString> fields;
    int start = 0;
    for (;;) {
        const int bar = text.Find(L'|', start);
        if (bar < 0) {
            fields.push_back(text.Mid(start));
            return fields;
        }
        fields.push_back(text.Mid(start, bar - start));
        start = bar + 1;
    }
}

const CWebStartRequest::SearchKind* CWebStartRequest::FindSearchKind(int kind)
{
    for (const SearchKind& row : kSearchKinds) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

void CWebStartRequest::ReadCredentials(const std::vector<CString>& fields)
{
    const CString encoded = Field(fields, 2);
    if (encoded.IsEmpty())
        return;
    std::vector<char> buffer(Base64DecodedBufferSize(encoded.GetLength()));
    Base64DecodeWide(std::span<char>(buffer), encoded);
    const CString credentials(AnsiToWide(buffer.data()));
    // The first colon separates, so a password may contain colons: "u1:x:y" gives the user "u1"
    // and the password "x:y". Without a colon the whole text is the user.
    const int colon = credentials.Find(L':');
    m_user = colon < 0 ? credentials : credentials.Left(colon);
    m_password = colon < 0 ? CString() : credentials.Mid(colon + 1);
}

void CWebStartRequest::ReadSearchStart(const Context& context)
{
    using namespace WebStartOption;
    const CString kind = KindText(m_url);
    CString buffer = m_url;
    bool fixedIgnoreTo = false;
    if (kind == L"velmora://webstart_infobox_ignoreto_useuser") {
        // 0x106 is FixedForm, InfoBox and UseUser together; 0x102 in the next branch is FixedForm
        // and UseUser.
        m_options |= 0x106;
    } else if (kind == L"velmora://webstart__useuser") {
        m_options |= 0x102;
    } else if (kind == L"velmora://webstart_ignoreto_useuser") {
        // Search kind 2 has no server lookup, so it goes without Lc2Iff here; with it the start
        // would end as Lc2IffRefused. FixedForm and IgnoreTo (0x110) follow after the record is
        // repaired.
        m_options |= UseUser;
        if (Field(Fields(m_url), 3) != L"2")
            m_options |= Lc2Iff;
        fixedIgnoreTo = true;
    } else {
        int start = 0;
        for (CString part = kind.Tokenize(L"_", start); start >= 0; part = kind.Tokenize(L"_", start)) {
            static constexpr std::pair<const wchar_t*, DWORD> kWords[] = {{L"useuser", UseUser}, {L"infobox", InfoBox},
                {L"lc2iff", Lc2Iff}, {L"ignoreto", IgnoreTo}, {L"showreview", ShowReview}};
            for (const auto& [word, bit] : kWords) {
                if (part.CompareNoCase(word) == 0)
                    m_options |= bit;
            }
        }
    }
    if (m_options & FixedForm || fixedIgnoreTo) {
        buffer = CWebStartRecord::NormaliseWebStartRecord(buffer, context.airports);
        if (fixedIgnoreTo)
            m_options |= 0x110;
    }
    m_options |= Parsed;

    m_text = buffer;
    if (m_text.GetLength() > 0 && m_text[m_text.GetLength() - 1] == L'/')
        m_text.Truncate(m_text.GetLength() - 1);
    const int prefix = StartsWith(kind, kOrvado) ? 9 : 10;
    if (m_text.GetLength() > prefix)
        m_text = m_text.Mid(prefix);
    // The order matters: a plain plus is a blank and "%2B" a real plus, so "a+b%2Bc" becomes "a
    // b+c". The other way round, the real plus would be lost as well.
    m_text.Replace(L"+", L" ");
    m_text.Replace(L"%2B", L"+");

    // Credentials come from the untouched URL, because Base64 may contain "+", which the
    // replacement above has turned into a blank in m_text.
    const std::vector<CString> urlFields = Fields(m_url);
    ReadCredentials(urlFields);
    m_agency = Field(urlFields, 1);
    m_agency.MakeUpper();

    const CString kindField = Field(Fields(m_text), 3);
    int number = 0;
    if (kindField == L"0") {
        m_searchAction = SearchAction::ClearOptions;
        return;
    }
    // An empty or non-numeric kind ends here with the action None, just like kind 6.
    if (!ReadNumber(kindField, number) || number == 6)
        return;
    if (number > 6) {
        m_searchAction = SearchAction::Unknown;
        return;
    }
    m_searchKind = FindSearchKind(number);
    // Reached by a text such as "00", which is a number but not the "0" tested above.
    if (m_searchKind == nullptr)
        return;
    static constexpr std::pair<const wchar_t*, const wchar_t*> kUmlauts[] = {
        {L"%E4", L"ä"}, {L"%FC", L"ü"}, {L"%F6", L"ö"}, {L"%C4", L"Ä"}, {L"%DC", L"Ü"}, {L"%D6", L"Ö"}, {L"%DF", L"ß"}};
    // Replaces single-byte escapes with capital hex digits; "%e4" stays as it is. Searches that
    // returned above keep their escapes.
    for (const auto& [code, letter] : kUmlauts)
        m_text.Replace(code, letter);
    // The second mask is tested for 0 first, as a kind that requires no feature would otherwise
    // always be refused. After a refusal m_searchKind stays set, so its refusalLog can still be
    // read.
    const bool refused = (context.features & m_searchKind->refusedWhenFeature) != 0 ||
        (m_searchKind->refusedWithoutFeature != 0 && (context.features & m_searchKind->refusedWithoutFeature) == 0);
    if (refused) {
        m_searchAction = SearchAction::Refused;
        return;
    }
    if (m_options & Lc2Iff) {
        if (m_searchKind->vaField == 0) {
            m_searchAction = SearchAction::Lc2IffRefused;
            return;
        }
        m_lookupUrl = BuildLookupUrl(Fields(m_text), context);
    }
    m_searchAction = SearchAction::Start;
}

// Needs m_searchKind to be set and to have a vaField, which ReadSearchStart checks before the
// call. The values come from the decoded text and are therefore escaped again.
CString CWebStartRequest::BuildLookupUrl(const std::vector<CString>& fields, const Context& context) const
{
    const SearchKind& kind = *m_searchKind;
    CString lcode = Field(fields, kind.lcodeField);
    if (lcode.GetLength() > 0 && lcode[0] == L':')
        lcode = lcode.Mid(1);
    CString url = context.lookupPath + L"?job=lc2iff&VA=" + Encoded(Field(fields, kind.vaField)) + L"&LCODE=" +
        Encoded(lcode) + L"&port=" + kind.port;
    AppendSessionId(url, context.sessionId);
    url += context.agentParam;
    // Without this test a kind with no such field, like 3, would send the start text of field 0 as
    // DLC.
    if (kind.dlcField != 0)
        url += L"&DLC=" + Encoded(Field(fields, kind.dlcField));
    // A date that is missing or does not parse leaves its parameter out of the URL; the lookup is
    // still built.
    if (const CString hin = DateSeconds(Field(fields, kind.hinField), context.today); !hin.IsEmpty())
        url += L"&hin=" + hin;
    if (const CString rueck = DateSeconds(Field(fields, kind.rueckField), context.today); !rueck.IsEmpty())
        url += L"&rueck=" + rueck;
    return url;
}

void CWebStartRequest::ReadWebMaskStart(const Context& context)
{
    m_text = m_url;
    // Without an underscore Find gives -1, so Mid(0) keeps the whole URL.
    const int underscore = m_text.Find(L'_');
    m_text = m_text.Mid(underscore + 1);
    if (m_text.GetLength() > 0 && m_text[m_text.GetLength() - 1] == L'/')
        m_text.Truncate(m_text.GetLength() - 1);
    m_exportType = 0;
    if (m_text.Find(L"&offerTarget=") >= 0) {
        int start = 0;
        for (CString part = m_text.Tokenize(L"&", start); start >= 0; part = m_text.Tokenize(L"&", start)) {
            // If the parameter occurs more than once, the last one wins. A value that is no number
            // converts to 0 and so falls back to the default type below.
            if (part.Find(L"offerTarget=") == 0)
                m_exportType = std::wcstol(part.Mid(12).GetString(), nullptr, 10);
        }
    }
    if (m_exportType == 0)
        m_exportType = context.defaultExportType;
}
