#include "offers/ui/VakanzListView.h"

CVakanzListView::CVakanzListView(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxListCtrl(parent, id, position, size, wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_NONE)
{
    InitColumns();
}

CVakanzListView::~CVakanzListView()
{
    if (m_data)
        m_data->RemoveView(this);
}

void CVakanzListView::Attach(std::shared_ptr<CVakanzData> data)
{
    if (m_data)
        m_data->RemoveView(this);
    m_data = std::move(data);
    if (m_data)
        m_data->AddView(this);
}

void CVakanzListView::OnVakanzUpdate(const CVakanzData& data)
{
    ++m_updates;
    if (data.GetRowCount() == 0)
        DeleteAllItems();
}

void CVakanzListView::InitColumns()
{
    ++m_columnInits;
    DeleteAllColumns();
}
