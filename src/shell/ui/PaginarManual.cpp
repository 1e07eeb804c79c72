/*
 * Looks up the manual's address by the agent's country and the program's language, and passes it
 * to the desktop's "open" action. The overload without a context borrows the application's and
 * then takes the same path.
 */
#include "shell/ui/PaginarManual.h"

#include "application/ShellContext.h"
#include "common/AppStrings.h"
#include "shell/ShellStringIds.h"
#include "common/ShellExecute.h"
#include "net/UrlDirectory.h"

namespace {

constexpr int kShowNormal = 1;

}  // namespace

CString CPaginarManual::ToolTip()
{
    return LoadAppText(IDS_COMPARISON_TRIP_PAGE_INFO);
}

CString CPaginarManual::Url(const IShellContext& context)
{
    // Starts empty and is returned as GetUrl leaves it.
    CString url;
    CUrlDirectory::Instance().GetUrl(
        URLID_PAGINAR2INFO, url, context.Agent().m_strCountry, context.Program().m_strLanguage);
    return url;
}

void CPaginarManual::Open(const IShellContext& context, HWND owner)
{
    ShellExecuteAndLog(owner, L"open", Url(context), CString(), CString(), kShowNormal);
}

void CPaginarManual::Open(HWND owner)
{
    Open(ApplicationShellContext(), owner);
}
