/*
 * Fills an HTML window once, at construction: the customer becomes RTF, the RTF becomes HTML, and
 * that goes into a page coloured and lettered like the parent. The customer is not kept, so later
 * changes do not show.
 */
#include "export/ui/CustomerSheetView.h"

#include <wx/settings.h>

#include "export/CustomerSheet.h"
#include "export/RtfHtml.h"
#include "platform/wx/WxConversions.h"

CCustomerSheetView::CCustomerSheetView(wxWindow* parent, int id, const CODR_Customer& customer)
    : wxHtmlWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO | wxBORDER_SUNKEN)
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
    SetBackgroundColour(face);
    const wxFont font = parent->GetFont();
    SetStandardFonts(font.GetPointSize(), font.GetFaceName());
    SetPage(wxString::Format("<html><body bgcolor=\"%s\">%s</body></html>", face.GetAsString(wxC2S_HTML_SYNTAX),
        ToWx(CRtfHtml::ToHtml(CustomerSheetRtf(customer)))));
}
