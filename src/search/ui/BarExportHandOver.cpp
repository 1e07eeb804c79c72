#include "search/ui/BarExportHandOver.h"

#include "export/CrsExportHub.h"

bool CBarExportHandOver::Export(int exportType, const CString* params)
{
    if (params != nullptr)
        m_offerText = *params;
    if (m_hub == nullptr || !m_hub->OnCrsExport(exportType, m_offerText))
        return false;
    m_pendingType = m_hub->GetPendingExportType();
    return true;
}

bool CBarExportHandOver::ExportPage(int exportType, const CString& url)
{
    if (m_hub == nullptr || !m_hub->OnPageExport(exportType, url))
        return false;
    m_pendingType = m_hub->GetPendingExportType();
    return true;
}

void CBarExportHandOver::TakeReply(const CString& reply, WPARAM requestWParam)
{
    if (m_pendingType == CCrsExportHub::kExportLogPending || m_pendingType == CCrsExportHub::kNoExport)
        return;
    if (m_hub == nullptr)
        return;
    m_hub->SetPendingExportType(m_pendingType);
    m_hub->OnExportReply(reply, requestWParam);
    m_pendingType = m_hub->GetPendingExportType();
}

bool CBarExportHandOver::TakeRequestFailure(WPARAM doneKind, DWORD error)
{
    return m_hub != nullptr && m_hub->OnExportRequestFailed(doneKind, error);
}

int CBarExportHandOver::ExportPort() const
{
    return m_hub != nullptr ? m_hub->GetExportPort() : -1;
}
