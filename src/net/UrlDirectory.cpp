/*
 * Maps numeric endpoint ids to URLs, or to server-relative paths, for a production or a
 * development process. The constructor picks the hosts, fills a table whose index is the id, and
 * last lets the override file move the server. A lookup finds the row, returns the override file's
 * value for its key if there is one, and otherwise joins the row's base with its form, or puts a
 * market-specific URL in their place. The table and the server settings stay as the constructor
 * left them, while the override file is read anew at each lookup that has a key.
 */
#include "net/UrlDirectory.h"

#include <algorithm>
#include <cwctype>
#include <string_view>

#include "common/AppPaths.h"
#include "common/IniReaders.h"

namespace {

constexpr const wchar_t* kBackendKey = L"to_backend_base";
constexpr const wchar_t* kDevelopmentSuffix = L"_intern";

// Folds A to Z alone, so the result does not depend on the locale. The sizes are compared first
// because std::equal reads as many characters from the right as the left has.
bool EqualsNoCaseAscii(std::wstring_view left, std::wstring_view right)
{
    auto lower = [](wchar_t ch) { return (ch >= L'A' && ch <= L'Z') ? static_cast<wchar_t>(ch + 32) : ch; };
    return left.size() == right.size() &&
        std::equal(left.begin(), left.end(), right.begin(), [&](wchar_t a, wchar_t b) { return lower(a) == lower(b); });
}

// A server named in klurls.ini becomes part of every request URL (and the connection test
// hands it to ping), so only plain host names and IP literals are taken.
bool IsPlainHost(std::wstring_view host)
{
    // An IPv6 literal comes in brackets, as in "[::1]"; the size test turns away "[]", and colons
    // are accepted only in this form.
    if (host.size() > 2 && host.front() == L'[' && host.back() == L']') {
        return std::all_of(host.begin() + 1, host.end() - 1,
            [](wchar_t ch) { return std::iswxdigit(ch) || ch == L':' || ch == L'.'; });
    }
    return !host.empty() && std::all_of(host.begin(), host.end(), [](wchar_t ch) {
        return (ch < 0x80 && std::iswalnum(ch)) || ch == L'-' || ch == L'.';
    });
}

bool IsLoopbackHost(std::wstring_view host)
{
    return host == L"127.0.0.1" || host == L"[::1]" || EqualsNoCaseAscii(host, L"localhost");
}

struct BackendBase
{
    DWORD service = INET_SERVICE_HTTPS;
    std::wstring host;
    unsigned port = 0;
    std::wstring path;
};

std::optional<unsigned> ParsePort(std::wstring_view digits)
{
    // Five digits give at most 99999, so the sum cannot overflow and the range test at the end
    // settles the rest: "70000" and "0" are refused, "00080" is 80.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; }))
        return std::nullopt;
    unsigned port = 0;
    for (wchar_t digit : digits)
        port = port * 10 + static_cast<unsigned>(digit - L'0');
    return port >= 1 && port <= 65535 ? std::optional<unsigned>(port) : std::nullopt;
}

// "scheme://host[:port]/path/"; no user part, query or fragment.
std::optional<BackendBase> ParseBackendBase(std::wstring_view url)
{
    BackendBase base;
    const std::size_t schemeEnd = url.find(L"://");
    if (schemeEnd == std::wstring_view::npos)
        return std::nullopt;
    const std::wstring_view scheme = url.substr(0, schemeEnd);
    if (EqualsNoCaseAscii(scheme, L"https"))
        base.service = INET_SERVICE_HTTPS;
    else if (EqualsNoCaseAscii(scheme, L"http"))
        base.service = INET_SERVICE_HTTP;
    else
        return std::nullopt;
    url.remove_prefix(schemeEnd + 3);

    const std::size_t pathStart = url.find(L'/');
    if (pathStart == std::wstring_view::npos)
        return std::nullopt;
    std::wstring_view authority = url.substr(0, pathStart);
    base.path = std::wstring(url.substr(pathStart));
    if (base.path.find_first_of(L"?#") != std::wstring::npos || base.path.back() != L'/')
        return std::nullopt;

    // For "[::1]:8080" the host ends after the bracket, at 5, and the rest is ":8080"; the colons
    // inside are not taken for a port. Without a closing bracket npos + 1 wraps to 0, which makes
    // the host empty and so refused. With no colon at all hostEnd is npos, and the min below takes
    // the whole authority.
    const std::size_t hostEnd = authority.starts_with(L'[') ? authority.find(L']') + 1 : authority.find(L':');
    const std::wstring_view host = authority.substr(0, std::min(hostEnd, authority.size()));
    const std::wstring_view rest = authority.substr(host.size());
    if (!IsPlainHost(host))
        return std::nullopt;
    base.host = std::wstring(host);
    if (rest.empty()) {
        base.port = base.service == INET_SERVICE_HTTPS ? 443 : 80;
    } else {
        const auto port = rest.front() == L':' ? ParsePort(rest.substr(1)) : std::nullopt;
        if (!port)
            return std::nullopt;
        base.port = *port;
    }
    return base;
}

bool IsAcceptedPort(const BackendBase& base)
{
    return base.port == 80 || base.port == 443 || IsLoopbackHost(base.host);
}

std::wstring Http(const std::wstring& host, std::wstring_view path = {})
{
    return L"http://" + host + std::wstring(path);
}

std::wstring Https(const std::wstring& host, std::wstring_view path = {})
{
    return L"https://" + host + std::wstring(path);
}

CString CutAtFirst(const CString& text, wchar_t separator)
{
    const int position = text.Find(separator);
    return position < 0 ? text : text.Left(position);
}

CString DefaultOverrideFile()
{
    const wchar_t* path = CAppPaths::GetInstance().GetUrlsIniPath();
    return path != nullptr ? CString(path) : CString();
}

}  // namespace

CUrlDirectory& CUrlDirectory::Instance(bool production)
{
    static CUrlDirectory instance(production);
    return instance;
}

CUrlDirectory::CUrlDirectory(bool production)
    : CUrlDirectory(production, DefaultOverrideFile(), Hosts())
{ }

// The order of the steps matters. BuildRows copies m_portal into absolute forms, so the portal
// must be set first. ApplyBackendOverride changes the server, scheme, port and base path, which
// rows of bases 1 and 3 take up at lookup; absolute forms and the portal keep the names given in
// `hosts`.
CUrlDirectory::CUrlDirectory(bool production, const CString& overrideFile, Hosts hosts)
    : m_hosts(std::move(hosts))
    , m_overrideFile(overrideFile)
    , m_production(production)
{
    if (production) {
        m_server = m_hosts.productionServer;
        m_portal = m_hosts.productionPortal;
    } else {
        m_server = m_hosts.developmentServer;
        m_portal = m_hosts.developmentServer;
        m_service = INET_SERVICE_HTTP;
        m_port = 80;
    }
    BuildRows();
    ApplyBackendOverride();
}

void CUrlDirectory::BuildRows()
{
    const Hosts& h = m_hosts;
    const std::wstring portal = m_portal.Std();
    const std::wstring devFolderOnDev = Http(h.developmentServer, L"/") + h.developerFolder;
    const std::wstring devFolderOnWebDev = Http(h.internalWebDevelopment, L"/") + h.developerFolder;
    const std::nullopt_t none = std::nullopt;

    // The position in this list is the id, so a row put in or taken out shifts the later ones away
    // from UrlId; the last one here, url_paginar2info, is 27. A form of `none` makes the lookup
    // fail, while an empty string is a form that exists: url_klwebtoma succeeds in production with
    // an empty URL.
    m_rows = {
        {L"url_ic", 2, L"velmora/news/index2.php", L"velmora/news/index2.php"},
        {L"url_dmc", 0, Http(h.bookingWeb, L"/dmc/"), devFolderOnDev + L"projects/dmc", MarketRule::FranceUk},
        {L"url_karte", 2, L"kartensuche/v2/ortauswahlkarte.php",
            h.developerFolder + L"kartensuche/ortauswahlkarte.php"},
        {L"url_karte_fewo", 0, Http(portal, L"/fewo_karte/index.php"), Http(portal, L"/fewo_karte/index.php")},
        {L"url_veq", 0, Http(portal, L"/veq/index.php3"), Http(portal, L"/veq/index.php3")},
        {L"url_nux", 0, Http(h.content, L"/content_page/index.php3"), Http(h.content, L"/content_page/index.php3"),
            MarketRule::Poland},
        {L"url_nux_premium", 0, Http(h.content, L"/content_page_premium/index.php"),
            Http(h.content, L"/content_page_premium/index.php")},
        {L"url_vts", 0, Http(portal, L"/velmora/VTS/start.php"), Http(portal, L"/velmora/VTS/start.php")},
        {L"url_booktemplate_uk", 0, Https(h.ukBookingTemplate, L"/"), none},
        {L"url_veqlight", 0, Http(h.content, L"/content_page/index_veqlight.php"), none},
        {L"url_dashboard", 0, Https(h.productionServer, L"/orvado/startseite_neu/index.php"),
            Http(h.developmentServer, L"/orvado/startseite_neu/index.php")},
        {L"url_taq", 0, Http(h.webBookingMaskService), none},
        {L"url_options", 0, Http(h.bookingWeb, L"/vr_settings/public"),
            Http(h.developmentServer, L"/orvado/settings/public/")},
        {L"url_klwebtoma", 0, L"", Http(h.developmentServer, L"/orvado/buchungsmaske2/")},
        {L"url_tomabaukasten", 0, Http(portal), devFolderOnDev},
        {L"url_city_ibe", 0, Http(portal, L"/booking/velmoraIBE/city/index.php"),
            Http(portal, L"/booking/velmoraIBE/city/index.php")},
        {L"url_veqboard", 0, Http(h.hotelInfo, L"/veq/html/veq.html"), none},
        {L"url_usp_tab", 1, L"orvado/uspWidget/", h.developerFolder + L"orvado/uspWidget/"},
        {L"url_vakanz", 3, L"orvado/vakanz3103.php", L"orvado/vakanz3103.php"},
        {L"url_multivakanz", 3, L"vr-scripts/MultiVakanz5073.php", L"vr-scripts/MultiVakanz5073.php"},
        {L"url_vakanz_over_klxml", 3, L"vr-scripts/vakanzweiche_5.2.0.php",
            L"dev-velmo/orvado/vacancyCheck/vacancy.php"},
        {L"url_dravon_paginar2", 0, Http(h.hotelInfo, L"/webservice/paginar/"),
            Http(h.webFirmStaging, L"/webservice/paginar/")},
        {L"url_marketplace", 1, L"orvado/marketplace/index.php", L"orvado/marketplace/index.php"},
        {L"url_sair_mask", 0, L"", Http(h.internalWebDevelopment, L"/bookingmaskflight/public/index/")},
        {L"url_fare_wizard", 3, L"vr-scripts/pages/farewizard.php", L"vr-scripts/pages/farewizard.php"},
        {L"url_flytab", 0, Http(h.euBookingWeb, L"/klvelmoapplications/se3flight/public/"),
            Http(h.internalWebDevelopment, L"/releases/klvelmoapplications/se3flight/public/")},
        {L"url_familytab", 0, Http(h.euBookingWeb, L"/klvelmoapplications/se3family/public/"),
            devFolderOnWebDev + L"klvelmoapplications/se3family/public/"},
        {L"url_paginar2info", 0, Http(h.makerSite, L"/fileadmin/user_upload/data/pdf/Paginar_Anleitung.pdf"),
            Http(h.makerSite, L"/fileadmin/user_upload/data/pdf/Paginar_Anleitung.pdf")},
    };
    // These carry on the numbering at 28, in the order of UrlId, and end with kalender.html at 51.
    // They have no override key, and the one path serves as both production and development form.
    const std::pair<int, const wchar_t*> keyless[] = {
        {3, L"vr-scripts/pages/info.php"},
        {3, L"vr-scripts/pages/popup.php"},
        {3, L"vr-scripts/pages/forward.php"},
        {3, L"vr-scripts/dummy.html"},
        {3, L"vr-scripts/api/littlejobs.php"},
        {3, L"vr-scripts/api/crs_export.php"},
        {3, L"vr-scripts/api/inventory.php"},
        {3, L"vr-scripts/api/login.php"},
        {3, L"vr-scripts/api/services/sid.php"},
        {3, L"vr-scripts/api/namesearch.php"},
        {3, L"vr-scripts/api/to_settings.php"},
        {3, L"vr-scripts/api/getVakanz10.php"},
        {3, L"vr-scripts/api/getFlugzeiten5084.php"},
        {3, L"vr-scripts/api/connectWS_USP.php"},
        {3, L"vr-scripts/api/search.php"},
        {3, L"vr-scripts/api/hoteltags.php"},
        {3, L"vr-scripts/api/agencytags.php"},
        {3, L"vr-scripts/api/hotelcomments.php"},
        {1, L"orvado/vacancyCheck/request.php"},
        {1, L"orvado/rentalCar/rcIndex.php"},
        {2, L"velmora/hotels/index.php"},
        {2, L"velmora/abflughafen/index.php"},
        {2, L"velmora/wellness-abc/fs-wellness.php"},
        {3, L"vr-scripts/kalender/kalender.html"},
    };
    for (const auto& [base, form] : keyless)
        m_rows.push_back({nullptr, base, form, form});
    // Has a key again, and must be added after the loop to get id 52.
    m_rows.push_back({L"autoupdate", 3, L"vr-scripts/autoupdate/index.php", L"vr-scripts/autoupdate/index.php"});
}

// Takes all four settings or none: a missing key, a URL that does not parse or a port that is not
// accepted leaves the constructor's values in place. It runs once, so a later edit of the key has
// no effect on this directory.
void CUrlDirectory::ApplyBackendOverride()
{
    CString value;
    CString key(kBackendKey);
    if (!m_production)
        key += kDevelopmentSuffix;
    if (!ReadOverride(key, value))
        return;
    const auto base = ParseBackendBase(value.Std());
    if (!base || !IsAcceptedPort(*base))
        return;
    m_server = base->host;
    m_service = base->service;
    m_port = static_cast<std::uint16_t>(base->port);
    m_basePath = base->path;
}

const CUrlDirectory::Row* CUrlDirectory::FindRow(int id) const
{
    if (id < 0 || id >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(id)];
}

// Development looks for its own key, such as "url_ic_intern", and does not fall back to "url_ic".
bool CUrlDirectory::ReadRowOverride(const Row& row, CString& out) const
{
    if (row.overrideKey == nullptr)
        return false;
    CString key(row.overrideKey);
    if (!m_production)
        key += kDevelopmentSuffix;
    return ReadOverride(key, out);
}

bool CUrlDirectory::GetUrl(int id, CString& out, const CString& country, const CString& language) const
{
    out.Empty();
    const Row* row = FindRow(id);
    if (row == nullptr)
        return false;
    // An override comes before everything else: it replaces base, form and market rule, and works
    // even where the row has no form for this process. An empty value after "=" counts as found
    // and gives an empty URL.
    if (ReadRowOverride(*row, out))
        return true;
    AppendBase(row->base, out);
    return AppendForm(*row, out, country, language);
}

bool CUrlDirectory::GetPath(int id, CString& out, const CString& country, const CString& language) const
{
    out.Empty();
    const Row* row = FindRow(id);
    if (row == nullptr || row->base == 0)
        return false;
    if (ReadRowOverride(*row, out))
        return true;
    // The prefixes of AppendBase without scheme and server: with a base path of "/test/",
    // URLID_DUMMY gives "/test/vr-scripts/dummy.html".
    if (row->base == 1)
        out = L"/";
    else if (row->base == 3)
        out = m_basePath;
    return AppendForm(*row, out, country, language);
}

// `out` already holds the base. A market rule assigns its full URL over it, a form is appended to
// it, and without a form it is emptied so that a failed lookup does not leave a bare base behind.
bool CUrlDirectory::AppendForm(const Row& row, CString& out, const CString& country, const CString& language) const
{
    if (m_production && ApplyMarketRule(row.marketRule, out, country, language))
        return true;
    const auto& form = m_production ? row.production : row.development;
    if (!form) {
        out.Empty();
        return false;
    }
    out += *form;
    return true;
}

bool CUrlDirectory::ApplyMarketRule(
    MarketRule rule, CString& out, const CString& country, const CString& language) const
{
    switch (rule) {
    case MarketRule::FranceUk:
        // Case is ignored, so "fr" counts as well; a country other than FR or GB, "UK" included,
        // gets the row's production form.
        if (EqualsNoCaseAscii(country.Std(), L"FR")) {
            out = Http(m_hosts.webBookingMaskService, L"/taq-france/booking/services.seam");
            return true;
        }
        if (EqualsNoCaseAscii(country.Std(), L"GB")) {
            out = Http(m_hosts.webBookingMaskService, L"/taq-uk/booking/services.seam");
            return true;
        }
        return false;
    case MarketRule::Poland:
        // Callers hold the language as its profile key ("LANG_POLISH") or as its code ("PL").
        if (EqualsNoCaseAscii(country.Std(), L"PL") || EqualsNoCaseAscii(language.Std(), L"PL") ||
            language.Std() == L"LANG_POLISH") {
            // One match is enough: country "DE" with language "PL" also ends up here.
            out = Http(m_hosts.polishContent, L"/content_page_premium/index.php");
            return true;
        }
        return false;
    case MarketRule::None:
        return false;
    }
    return false;
}

// Base 0 adds nothing, since its forms are complete URLs. The builders assign rather than append,
// so this has to run before the form is added.
void CUrlDirectory::AppendBase(int base, CString& out) const
{
    switch (base) {
    case 1:
        BuildServerRootUrl(out);
        break;
    case 2:
        BuildPortalRootUrl(out);
        break;
    case 3:
        BuildServerBaseUrl(out);
        break;
    default:
        break;
    }
}

CString CUrlDirectory::SchemeAndServer() const
{
    CString text(IsHttps() ? L"https://" : L"http://");
    text += m_server;
    if (m_port != 443 && m_port != 80)
        text.AppendFormat(L":%u", static_cast<unsigned>(m_port));
    return text;
}

// developerFolder is left out because it is a path. A server added to Hosts has to be added here
// too, or OwnHosts will not pass it on.
std::vector<std::wstring> CUrlDirectory::Hosts::ServerNames() const
{
    return {productionServer, productionPortal, developmentServer, bookingWeb, euBookingWeb, content, polishContent,
        hotelInfo, ukBookingTemplate, webBookingMaskService, makerSite, internalWebDevelopment, webFirmStaging};
}

COwnHosts CUrlDirectory::OwnHosts() const
{
    std::vector<std::wstring> names = m_hosts.ServerNames();
    // The server of a klurls.ini override is written like a URL's host, IPv6 in brackets.
    std::wstring server = m_server.Std();
    if (server.size() > 2 && server.front() == L'[' && server.back() == L']')
        server = server.substr(1, server.size() - 2);
    names.push_back(server);
    return COwnHosts(names);
}

void CUrlDirectory::BuildServerRootUrl(CString& out) const
{
    out = SchemeAndServer() + L"/";
}

// The base path begins and ends with "/", so nothing is put between the parts; as long as it is
// "/" this equals the server root.
void CUrlDirectory::BuildServerBaseUrl(CString& out) const
{
    out = SchemeAndServer() + m_basePath;
}

// Plain http whatever scheme the server uses; the backend override leaves the portal alone.
void CUrlDirectory::BuildPortalRootUrl(CString& out) const
{
    out = CString(L"http://") + m_portal + L"/";
}

// The file is read again at each call with a key, so an edit shows at the next lookup. The first
// line whose name matches wins, and `out` stays as it was when none does.
bool CUrlDirectory::ReadOverride(const CString& key, CString& out) const
{
    std::vector<CString> lines;
    if (key.IsEmpty() || !ReadTextFileLines(m_overrideFile, lines))
        return false;
    for (CString line : lines) {
        line.Trim();
        // A first filter, as the key may be part of a longer name: "url_nux" is also found in
        // "url_nux_premium=...", and the comparison of the whole name below turns that line away.
        // A "#" before the key means that it stands in a comment.
        const int keyAt = line.Find(key);
        const int commentAt = line.Find(L'#');
        if (keyAt < 0 || (commentAt >= 0 && commentAt < keyAt))
            continue;
        line = CutAtFirst(line, L'#');
        const int equalsAt = line.Find(L'=');
        if (equalsAt < 0)
            continue;
        CString name = line.Left(equalsAt);
        CString value = CutAtFirst(line.Mid(equalsAt + 1), L'=');
        if (name.Trim() == key) {
            out = value.Trim();
            return true;
        }
    }
    return false;
}
