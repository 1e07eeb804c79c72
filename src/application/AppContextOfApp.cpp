/*
 * Forwards each shared accessor to the application object held by reference and keeps no state of
 * its own. The bodies are visible only here, so the explicit instances at the end are what other
 * sources link against.
 */
#include "application/AppContextOfApp.h"

#include "application/ExportContext.h"
#include "application/GridsContext.h"
#include "application/NetContext.h"
#include "application/OfferViewApp.h"
#include "application/OffersContext.h"
#include "application/SearchContext.h"
#include "application/ShellContext.h"

// Hands out a reference, not a snapshot; copy a value that must outlast the next login.
template <class Context> const SAgentSession& CAppContextOfApp<Context>::Agent() const
{
    return m_app.Agent();
}

template <class Context> const SAgentSwitches& CAppContextOfApp<Context>::Switches() const
{
    return m_app.Switches();
}

template <class Context> const SProgramState& CAppContextOfApp<Context>::Program() const
{
    return m_app.Program();
}

template <class Context> const SReferenceData& CAppContextOfApp<Context>::ReferenceData() const
{
    return m_app.ReferenceData();
}

// The pointer is passed on unchecked, so callers test for null.
template <class Context> IApplicationShell* CAppContextOfApp<Context>::Shell() const
{
    return m_app.Shell();
}

template <class Context> IMainWindow* CAppContextOfApp<Context>::MainWindow() const
{
    return m_app.GetMainWindow();
}

template <class Context> CAppNotices& CAppContextOfApp<Context>::Notices()
{
    return m_app.Notices();
}

template <class Context> void CAppContextOfApp<Context>::ShowConnectionError(DWORD errorCode) const
{
    m_app.ShowConnectionError(errorCode);
}

// One instance for each windows library's context.
template class CAppContextOfApp<IShellContext>;
// Each context must be a complete type here, since the template derives from it. A new context
// needs its include and its own line, or its accessors stay undefined at link time.
template class CAppContextOfApp<INetContext>;
template class CAppContextOfApp<ISearchContext>;
template class CAppContextOfApp<IOffersContext>;
template class CAppContextOfApp<IGridsContext>;
template class CAppContextOfApp<IExportContext>;
