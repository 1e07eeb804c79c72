#pragma once

// Every server address of the program, by endpoint id.
//
// Each id is absolute or relative to one of three bases:
//   0  absolute
//   1  server root   scheme://server[:port]/
//   2  portal root   http://portal/
//   3  server base   scheme://server[:port]<base path>
// and has a production form, usually a development form, for ids 0 to 27 and 52 an override key
// under which klurls.ini (data folder) may replace the whole URL, and for two ids a market rule
// consulted in production. A development process looks every key up with "_intern" appended.
//
// klurls.ini may also move the server with "to_backend_base" (an http or https URL whose path
// ends with "/"). It is taken only on the standard ports 80 and 443, or on any port of a
// loopback host (127.0.0.1, [::1], localhost), which is how tests and a local run reach the
// test server; any other value is ignored as a whole.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/OwnHosts.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

enum UrlId : int
{
    URLID_IC = 0,
    URLID_DMC = 1,
    URLID_KARTE = 2,
    URLID_KARTE_FEWO = 3,
    URLID_VEQ = 4,
    URLID_NUX = 5,
    URLID_NUX_PREMIUM = 6,
    URLID_VTS = 7,
    URLID_BOOKTEMPLATE_UK = 8,
    URLID_VEQLIGHT = 9,
    URLID_DASHBOARD = 10,
    URLID_TAQ = 11,
    URLID_OPTIONS = 12,
    URLID_KLWEBTOMA = 13,
    URLID_TOMABAUKASTEN = 14,
    URLID_CITY_IBE = 15,
    URLID_VEQBOARD = 16,
    URLID_USP_TAB = 17,
    URLID_VAKANZ = 18,
    URLID_MULTIVAKANZ = 19,
    URLID_VAKANZ_OVER_KLXML = 20,
    URLID_DRAVON_PAGINAR2 = 21,
    URLID_MARKETPLACE = 22,
    URLID_SAIR_MASK = 23,
    URLID_FARE_WIZARD = 24,
    URLID_FLYTAB = 25,
    URLID_FAMILYTAB = 26,
    URLID_PAGINAR2INFO = 27,
    URLID_PAGES_INFO = 28,
    URLID_PAGES_POPUP = 29,
    URLID_PAGES_FORWARD = 30,
    URLID_DUMMY = 31,
    URLID_API_LITTLEJOBS = 32,
    URLID_API_CRS_EXPORT = 33,
    URLID_API_INVENTORY = 34,
    URLID_API_LOGIN = 35,
    URLID_API_SID = 36,
    URLID_API_NAMESEARCH = 37,
    URLID_API_TO_SETTINGS = 38,
    URLID_API_GETVAKANZ = 39,
    URLID_API_GETFLUGZEITEN = 40,
    URLID_API_CONNECTWS_USP = 41,
    URLID_API_SEARCH = 42,
    URLID_API_HOTELTAGS = 43,
    URLID_API_AGENCYTAGS = 44,
    URLID_API_HOTELCOMMENTS = 45,
    URLID_VACANCYCHECK = 46,
    URLID_RENTALCAR = 47,
    URLID_PORTAL_HOTELS = 48,
    URLID_PORTAL_ABFLUGHAFEN = 49,
    URLID_PORTAL_WELLNESS = 50,
    URLID_KALENDER = 51,
    URLID_AUTOUPDATE = 52,
    URLID_COUNT = 53
};

// The service numbers of the HTTP wrappers.
constexpr DWORD INET_SERVICE_HTTP = 3;
constexpr DWORD INET_SERVICE_HTTPS = 4107;

class CUrlDirectory
{
public:
    // The hosts of both server sets and of the absolute forms: deployment settings.
    struct Hosts
    {
        std::wstring productionServer = L"app.velmora.example";
        std::wstring productionPortal = L"portal.velmora.example";
        std::wstring developmentServer = L"dev.velmora.example";  // also the development portal
        std::wstring bookingWeb = L"booking.velmora.example";
        std::wstring euBookingWeb = L"eu-booking.velmora.example";
        std::wstring content = L"content.velmora.example";
        std::wstring polishContent = L"content-pl.velmora.example";
        std::wstring hotelInfo = L"hotelinfo.velmora.example";
        std::wstring ukBookingTemplate = L"booktemplate-uk.velmora.example";
        std::wstring webBookingMaskService = L"webmask.velmora.example";
        std::wstring makerSite = L"www.korvell.example";
        std::wstring internalWebDevelopment = L"webdev.velmora.example";
        std::wstring webFirmStaging = L"staging.velmora.example";
        std::wstring developerFolder = L"dev-velmo/";  // on a development host, ends with "/"

        // The thirteen servers above: the program's own and its partners'.
        std::vector<std::wstring> ServerNames() const;
    };

    // The process's directory; `production` counts only for the call that creates it (start-up).
    static CUrlDirectory& Instance(bool production = true);

    // On klurls.ini of the data folder.
    explicit CUrlDirectory(bool production);
    CUrlDirectory(bool production, const CString& overrideFile, Hosts hosts);

    bool GetUrl(int id, CString& out, const CString& country, const CString& language) const;
    // The server-relative path for the synchronous client; false for absolute (base 0) rows.
    bool GetPath(int id, CString& out, const CString& country, const CString& language) const;

    bool IsHttps() const { return m_service == INET_SERVICE_HTTPS; }
    std::uint16_t GetPort() const { return m_port; }
    void GetServer(CString& out) const { out = m_server; }
    void GetBasePath(CString& out) const { out = m_basePath; }
    bool IsProduction() const { return m_production; }

    // The hosts whose pages are the program's own: the servers of Hosts, the server this
    // directory connects to (klurls.ini may have moved it) and the loopback hosts.
    COwnHosts OwnHosts() const;

    void BuildServerRootUrl(CString& out) const;
    void BuildServerBaseUrl(CString& out) const;
    void BuildPortalRootUrl(CString& out) const;

    // The value of `key` in klurls.ini (exactly as given; no "_intern" is added here).
    bool ReadOverride(const CString& key, CString& out) const;

private:
    enum class MarketRule
    {
        None,
        FranceUk,
        Poland
    };

    struct Row
    {
        const wchar_t* overrideKey;  // null: no override
        int base;
        std::optional<std::wstring> production;
        std::optional<std::wstring> development;
        MarketRule marketRule = MarketRule::None;
    };

    void BuildRows();
    void ApplyBackendOverride();
    const Row* FindRow(int id) const;
    bool ReadRowOverride(const Row& row, CString& out) const;
    void AppendBase(int base, CString& out) const;
    bool AppendForm(const Row& row, CString& out, const CString& country, const CString& language) const;
    bool ApplyMarketRule(MarketRule rule, CString& out, const CString& country, const CString& language) const;
    CString SchemeAndServer() const;

    Hosts m_hosts;
    CString m_overrideFile;
    CString m_server;
    CString m_basePath = L"/";
    DWORD m_service = INET_SERVICE_HTTPS;
    std::uint16_t m_port = 443;
    bool m_production = true;
    CString m_portal;
    std::vector<Row> m_rows;
};
