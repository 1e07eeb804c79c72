#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>

class CLoginServerData;
class CTestServer;

// The web pages the program shows in its browser views, as small stand-ins:
// the InfoCenter, the ServiceCenter, the booking masks, the settings, the
// place and holiday-home maps, the hotel information and hotel search, the
// city-trip and scheduled-flight pages, the flight, family, rental-car and
// market-place tabs, the info pages
// ("info.php?view=news|ow_info|notepad|maskerror|updatecheck|hotel_info|hotel_rating|faq|
// giata_hotel_video|dyn_paus_price_calc"),
// the forward page, the SID look, the web splash, the login's start popup, an agency tab and a partner
// page for the foreign host, and the page of the widgets document's widgets
// ("widget.php?name=<widget>", server/WidgetEndpoints.h). Each defines the page functions the program
// calls, sends the title commands and window.external calls of its buttons,
// and lists the query and form fields it received. The templates are in
// server/data/pages/.
//
// What happened to a page is kept in the page log, in memory:
//   the server adds "served <METHOD> at <address> auth=<scheme|none> agent=\"...\""
//   (never a credential's value) and "fields <name>=<value>&..." (decoded) for
//   every page request;
//   POST   /test/pagelog          page=<page>&event=<text>&detail=<text> (the pages' script)
//   GET    /test/pagelog[?page=]  "<event> <detail>" lines of one page, or "<page>: ..." of all
//   DELETE /test/pagelog          clears it
//   POST   /test/servicecenter    count=<n> fixes the ServiceCenter page's count; "count=" ends that
//   POST   /test/pageoptions      autoclick=1|0: pages click their "_browser" link once loaded
class CWebPagesData
{
public:
    struct SEntry
    {
        std::string page;
        std::string event;
        std::string detail;
    };

    explicit CWebPagesData(std::shared_ptr<const CLoginServerData> login);

    void Add(SEntry entry);
    std::vector<SEntry> Entries(const std::string& page) const;  // empty page: all
    void Clear();
    // Whether the page log of `page` has an entry whose event and detail, joined by a blank,
    // contain `text`.
    bool Contains(const std::string& page, const std::string& text) const;

    void SetServiceCenterCount(std::optional<int> count);
    // The fixed count, else the offers the session `sessionId` holds, else 0.
    int ServiceCenterCount(const std::string& sessionId) const;
    // The two-letter code of the session's interface language, as its login named it or as it
    // last switched to ("pl" for "LANG_POLISH"); empty for an unknown session.
    std::string SessionLanguage(const std::string& sessionId) const;

    void SetAutoClick(bool on);
    bool AutoClick() const;

private:
    std::shared_ptr<const CLoginServerData> m_login;
    mutable std::mutex m_mutex;
    std::vector<SEntry> m_entries;
    std::optional<int> m_serviceCenterCount;
    bool m_autoClick = false;
};

// `login`: the sessions whose offers the ServiceCenter page counts; none = 0 offers.
std::shared_ptr<CWebPagesData> RegisterWebPagesEndpoints(
    CTestServer& server, std::shared_ptr<const CLoginServerData> login = nullptr);
