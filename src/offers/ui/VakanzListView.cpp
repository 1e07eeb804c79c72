/*
 * Fills a panel with one list control and relays to it the changes of the data object the view is
 * attached to. Attach registers the view with that object. Replacing the object or destroying the
 * view withdraws the registration, so that it lasts no longer than the view.
 */
#include "offers/ui/VakanzListView.h"

CVakanzListView::CVakanzListView(
    IOffersContext& context, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxPanel(parent, id, position, size, wxBORDER_NONE | wxTAB_TRAVERSAL)
{
    m_list = new CVakanzList(context, this, this);
    m_list->SetSize(GetClientSize());
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        m_list->SetSize(GetClientSize());
        event.Skip();
    });
    // A hidden view leaves no balloon behind.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (!event.IsShown())
            m_list->HideBalloon();
        event.Skip();
    });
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
    OnVakanzHint(data, EVakanzHint::Rebuild, 0);
}

void CVakanzListView::OnVakanzHint(const CVakanzData& data, EVakanzHint hint, int index)
{
    ++m_updates;
    // The notice has been counted by now, but one from an object other than the attached one does
    // not reach the list.
    if (&data == m_data.get())
        m_list->OnUpdate(hint, index);
}

void CVakanzListView::InitColumns()
{
    ++m_columnInits;
    m_list->InitColumns();
}
