#pragma once

// What the main window sets up after each login, worked out without windows: the web tabs at
// the front of the tab strip with their addresses, the texts of the title and the status bar,
// the currency label, the language a market starts in and the language-switch request. The
// frame only carries these out.

#include <vector>

#include "net/WebTab.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class COfferViewApp;

// One web tab as the frame creates it.
struct SStaticWebTab
{
    CString title;
    CString url;                  // without the form data
    CString formData;             // posted to `url` when not empty
    DWORD flags = 0;              // the entry's flags with 0x2 added (without 0x20000 for other hosts)
    bool own = false;             // a page of the program's own servers: title commands and placeholders
    bool resultCallback = false;  // the page's result is asked for after it loaded
};

// The built-in tabs and the login answer's tabs, in the order the frame creates them.
std::vector<WEBTAB> CollectWebTabs(
    const COfferViewApp& app, const std::vector<WEBTAB>& loginTabs, int serviceCenterCount);
// The application's feature word 0 once the tabs are collected: where the ServiceCenter tab is
// the plain market page (FR, GB) the account loses its ServiceCenter bit 0x4. The frame stores it
// (MutableSwitches().m_dwFeatures) right after CollectWebTabs.
DWORD FeaturesAfterWebTabs(const COfferViewApp& app);
// Splits form data off, fills the placeholders and the debug parameter of own pages.
SStaticWebTab PrepareStaticWebTab(const COfferViewApp& app, const WEBTAB& entry);
// Status-bar pane 1: the customer description, the server and exclusive marks, the user.
CString AgentStatusText(const COfferViewApp& app, const CString& customerDescription);
// The window title after a login: "Velmora" and "Orvado" swapped for the market.
CString TitleForMarket(const CString& title, bool dachMarket);
// The language a market outside Germany, Austria and Switzerland starts in when the agent chose
// none: 1 English (GB), 2 French (FR), 3 Polish (PL); -1 keeps the language.
int LanguageIndexForMarket(const CString& marketCountry);
// The search bar's price label: "%s bis:" with the currency code, at most 15 characters; empty
// for markets that show none (FR).
CString PriceLabelForMarket(const COfferViewApp& app);
// The ServiceCenter page of the first start in France; empty when it is not due.
CString FirstStartServiceCenterUrl(const COfferViewApp& app);
// The little-jobs request that tells the server the new interface language.
CString LanguageSwitchRequestPath(const COfferViewApp& app, const CString& languageKey);
