#include "shell/ui/PaginarManual.h"

#include "application/OfferViewApp.h"
#include "common/AppStrings.h"
#include "common/StringIds.h"
#include "common/ShellExecute.h"
#include "net/UrlDirectory.h"

namespace {

constexpr int kShowNormal = 1;

}  // namespace

CString CPaginarManual::ToolTip()
{
    return LoadAppText(IDS_COMPARISON_TRIP_PAGE_INFO);
}

CString CPaginarManual::Url()
{
    const COfferViewApp* app = AfxGetApp();
    CString url;
    CUrlDirectory::Instance().GetUrl(URLID_PAGINAR2INFO, url, app != nullptr ? app->Agent().m_strCountry : CString(),
        app != nullptr ? app->Program().m_strLanguage : CString());
    return url;
}

void CPaginarManual::Open(HWND owner)
{
    ShellExecuteAndLog(owner, L"open", Url(), CString(), CString(), kShowNormal);
}
