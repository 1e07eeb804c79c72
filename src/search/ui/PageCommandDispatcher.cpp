#include "search/ui/PageCommandDispatcher.h"

#include "search/ui/OfferDlgBarBase.h"

CPageCommandDispatcher::CPageCommandDispatcher(COfferDlgBarBase& bar)
    : m_bar(bar)
{ }

LRESULT CPageCommandDispatcher::Dispatch(int context, const wchar_t* text)
{
    // Placeholder until the dispatcher is built: the frame's handler hears the commands.
    if (text == nullptr)
        return -1;
    m_bar.ForwardPageCommand(context, CString(text));
    return 1;
}
