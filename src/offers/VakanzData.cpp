#include "offers/VakanzData.h"

#include <algorithm>

void CVakanzData::AddView(IVakanzView* view)
{
    if (view == nullptr || std::ranges::find(m_views, view) != m_views.end())
        return;
    m_views.push_back(view);
    view->OnVakanzUpdate(*this);
}

void CVakanzData::RemoveView(IVakanzView* view)
{
    std::erase(m_views, view);
}

void CVakanzData::RemoveAllRows()
{
    m_rowCount = 0;
    UpdateAllViews();
}

void CVakanzData::UpdateAllViews() const
{
    for (IVakanzView* view : m_views)
        view->OnVakanzUpdate(*this);
}
