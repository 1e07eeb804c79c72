/*
 * Keeps the latest offer text even when no hub is set, and passes export requests to the hub,
 * answering false or -1 without one.
 */
#include "search/ui/BarExportHandOver.h"

#include "export/CrsExportHub.h"

bool CBarExportHandOver::Export(int exportType, const CString* params)
{
    if (params != nullptr)
        m_offerText = *params;
    return m_hub != nullptr && m_hub->OnCrsExport(exportType, m_offerText);
}

bool CBarExportHandOver::ExportPage(int exportType, const CString& url)
{
    return m_hub != nullptr && m_hub->OnPageExport(exportType, url);
}

int CBarExportHandOver::ExportPort() const
{
    return m_hub != nullptr ? m_hub->GetExportPort() : -1;
}
