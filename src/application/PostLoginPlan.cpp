// STAND-IN: replaced by the real plan at merge.
#include "application/PostLoginPlan.h"

std::vector<WEBTAB> CollectWebTabs(const COfferViewApp&, const std::vector<WEBTAB>& loginTabs, int)
{
    return loginTabs;
}

SStaticWebTab PrepareStaticWebTab(const COfferViewApp&, const WEBTAB& entry)
{
    SStaticWebTab tab;
    tab.title = entry.title;
    tab.url = entry.url;
    tab.flags = entry.flags | 0x2;
    return tab;
}

CString AgentStatusText(const COfferViewApp&, const CString& customerDescription)
{
    return customerDescription;
}

CString TitleForMarket(const CString& title, bool)
{
    return title;
}

int LanguageIndexForMarket(const CString&)
{
    return -1;
}

CString PriceLabelForMarket(const COfferViewApp&)
{
    return {};
}

CString FirstStartServiceCenterUrl(const COfferViewApp&)
{
    return {};
}

CString LanguageSwitchRequestPath(const COfferViewApp&, const CString&)
{
    return {};
}
