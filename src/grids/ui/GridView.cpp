#include "grids/ui/GridView.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/AppStrings.h"
#include "platform/wx/WxConversions.h"

CGridView::CGridView(wxWindow* parent)
    : wxPanel(parent, wxID_ANY)
{
    SetBackgroundColour(wxColour(229, 232, 239));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_caption = new wxStaticText(this, wxID_ANY, wxString());
    m_caption->SetBackgroundColour(wxColour(221, 231, 249));
    m_caption->SetForegroundColour(wxColour(0, 5, 151));
    m_grid = new wxPanel(this, wxID_ANY);
    m_grid->SetBackgroundColour(*wxWHITE);
    sizer->Add(m_caption, 0, wxEXPAND | wxALL, 2);
    sizer->Add(m_grid, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
    SetSizer(sizer);
}

void CGridView::CreateGrid(UINT captionId, int kind)
{
    CString caption;
    LoadAppString(caption, captionId);
    m_caption->SetLabel(ToWx(caption));
    m_kind = kind;
    Layout();
}

CString CGridView::GetCaption() const
{
    return FromWx(m_caption->GetLabel());
}

void CGridView::NavigateInfoPage(const CString& view)
{
    m_infoPage = view;
}

void CGridView::CreateMarketPlaceView(int port)
{
    m_marketPlacePort = port;
}

void CGridView::ShowMarketPlace(bool) { }

void CGridView::SetPriceHeading(const CString& heading)
{
    m_priceHeading = heading;
}
