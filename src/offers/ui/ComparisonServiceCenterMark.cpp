/*
 * Marks offers of the price comparison for the ServiceCenter in two separate steps. Send builds
 * the query from the agent's data, prepares the global connection and starts the request; the
 * caller later hands the answer's text to ReadAnswer. No state passes between the two calls, so
 * the answer alone decides whether a new count is told to the application or a message is shown.
 */
#include "offers/ui/ComparisonServiceCenterMark.h"

#include "application/OffersContext.h"
#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/RequestService.h"
#include "search/SearchStringIds.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "offers/PriceComparisonRequests.h"
#include "offers/SCOfferBackuper.h"
#include "offers/SCTransferItems.h"
#include "offers/VakanzListTexts.h"
#include "search/SearchResultGrid.h"

namespace {

constexpr UINT kIconExclamation = 0x30;

}  // namespace

CComparisonServiceCenterMark::CComparisonServiceCenterMark(IOffersContext& context, ShowMessage show)
    : m_context(context)
    , m_show(std::move(show))
{ }

bool CComparisonServiceCenterMark::Send(const std::vector<CString>& offers, HWND target) const
{
    const SAgentSession& agent = m_context.Agent();
    CString path;
    CUrlDirectory::Instance().GetPath(
        URLID_API_LITTLEJOBS, path, agent.m_strCountry, m_context.Program().m_strLanguage);
    const CString query =
        CPriceComparisonRequests::ServiceCenterQuery(agent.m_session.GetKid(), agent.SessionId(), offers);
    if (!g_sslConnection.Connect())
        return false;
    // The connection is shared by the whole program: headers set for another request, such as the
    // transfer dialog's, must not go out with this one.
    g_sslConnection.SetExtraHeaders(std::wstring());
    g_sslConnection.SetRequestPath((path + query).Std());
    // The log's redactor masks the session id.
    WriteApplicationLog(L"SC Export Parameter (Preisvergleich) => '" + query.Mid(1) + L"'");
    RequestThreadData(target, true, false);
    return true;
}

void CComparisonServiceCenterMark::ReadAnswer(const CString& answer, ISearchBarFrame* /*frame*/) const
{
    const vakanz::SServiceCenterAnswer read = vakanz::ParseServiceCenterAnswer(answer);
    switch (read.kind) {
    case vakanz::SServiceCenterAnswer::Count:
        m_context.MarkServiceCenterForReload(read.count);
        break;
    case vakanz::SServiceCenterAnswer::Limit: {
        CString text;
        text.Format(LoadAppText(IDS_SC_LIMIT_REACHED).GetString(), read.limit.GetString());
        // At the limit the count is announced without the reload mark that a successful answer
        // sets.
        m_context.AnnounceServiceCenterCount(read.count);
        m_show(text, kIconExclamation);
        break;
    }
    case vakanz::SServiceCenterAnswer::Failed:
        m_show(LoadAppText(IDS_SC_CHECK_FAILED), kIconExclamation);
        WriteApplicationLog(LoadAppText(IDS_SC_CHECK_FAILED));
        break;
    }
    // The cases above end in a break, so a refused or failed mark reaches the backup too.
    CSCOfferBackuper backuper;
    backuper.Backup(
        m_context.Agent().SessionId().Std(), m_context.Agent().m_strCountry, m_context.Program().m_strLanguage);
}
