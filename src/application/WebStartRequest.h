#pragma once

// A URL of the program's protocol that starts a search, an agency login or the web booking mask
// ("velmora://webstart…", "velmora://webstart_agvlogin…", "velmora://ttwebmaske…"; "orvado://"
// alike). Its fields are separated by "|": 0 the start URL, 1 the agency, 2 Base64 of
// "user:password", 3 the search kind (a role for the agency login), 4 on the search record.
// This class reads such a URL into what the main frame then does; it changes nothing itself.

#include <ctime>
#include <functional>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CAirports;

// The web-start option word (COfferViewApp's m_dwWebStartOptions).
namespace WebStartOption {
inline constexpr DWORD UseUser = 0x2;  // no login when another user is logged in
inline constexpr DWORD InfoBox = 0x4;
inline constexpr DWORD Lc2Iff = 0x8;  // resolve the destination through the server first
inline constexpr DWORD IgnoreTo = 0x10;
inline constexpr DWORD ShowReview = 0x220;
inline constexpr DWORD FixedForm = 0x100;  // one of the three fixed web-start forms
inline constexpr DWORD Parsed = 0x400;
}  // namespace WebStartOption

class CWebStartRequest
{
public:
    enum class Kind
    {
        None,
        AgencyLogin,
        SearchStart,
        WebMaskStart
    };

    // One row of the search kinds 1 to 5: the travel-type radio of the bar, the travel-type code
    // and the field numbers of the server lookup ("lc2iff"); 0 where the kind has none.
    struct SearchKind
    {
        int kind;
        int radio;
        const wchar_t* port;  // empty: the kind has no lookup
        int vaField, lcodeField, dlcField, hinField, rueckField;
        DWORD refusedWhenFeature;     // refused when the account's feature word has this bit
        DWORD refusedWithoutFeature;  // refused when it lacks this bit
        const wchar_t* refusalLog;
    };

    enum class SearchAction
    {
        None,          // kind 6, or no search kind at all
        ClearOptions,  // kind "0": the option word is cleared, nothing starts
        Start,         // open a customer tab, hand over the record, click the radio
        Refused,       // the account lacks the module: log, message 4122, pending records emptied
        Unknown,       // a kind above 6: message 4122
        Lc2IffRefused  // a lookup asked for a kind without one: log and give -1
    };

    // What the frame needs of the application and the session to read a search start.
    struct Context
    {
        DWORD features = 0;  // the account's first feature word
        CString lookupPath;  // the lookup endpoint (URL directory entry 32)
        CString sessionId;
        CString agentParam;             // "&agent=…"
        CAirports* airports = nullptr;  // for the fixed forms' record
        int defaultExportType = 0;
        std::tm today{};  // dates without a year are completed relative to it
    };

    // Parses `url`; nothing here touches a window.
    CWebStartRequest(const CString& url, const Context& context);

    // "velmora2://" counts as "velmora://"; only a match at the beginning counts, case ignored.
    static Kind KindOf(const CString& url);
    static std::vector<CString> Fields(const CString& text);
    static const SearchKind* FindSearchKind(int kind);

    Kind GetKind() const { return m_kind; }
    const CString& Url() const { return m_url; }
    DWORD Options() const { return m_options; }
    const CString& User() const { return m_user; }
    const CString& Password() const { return m_password; }
    const CString& Agency() const { return m_agency; }  // upper case for a search start
    int Role() const { return m_role; }

    // Search start.
    // The text that the bar parses as its pending search record, the scheme prefix removed.
    const CString& SearchText() const { return m_text; }
    SearchAction GetSearchAction() const { return m_searchAction; }
    const SearchKind* GetSearchKind() const { return m_searchKind; }
    bool ForFlightBar() const { return m_searchKind != nullptr && m_searchKind->kind == 5; }
    const CString& LookupUrl() const { return m_lookupUrl; }

    // Web booking-mask start: the text after the first "_" and the export type it names.
    const CString& WebMaskText() const { return m_text; }
    int ExportType() const { return m_exportType; }

private:
    void ReadCredentials(const std::vector<CString>& fields);
    void ReadSearchStart(const Context& context);
    void ReadWebMaskStart(const Context& context);
    CString BuildLookupUrl(const std::vector<CString>& fields, const Context& context) const;

    CString m_url;
    Kind m_kind = Kind::None;
    DWORD m_options = 0;
    CString m_user;
    CString m_password;
    CString m_agency;
    int m_role = 0;
    CString m_text;
    SearchAction m_searchAction = SearchAction::None;
    const SearchKind* m_searchKind = nullptr;
    CString m_lookupUrl;
    int m_exportType = 0;
};
