/*
 * Styles a dialog's title label and, on each paint, derives the rule below it from the current
 * control positions.
 */
#include "offers/ui/TitleBarPainter.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/stattext.h>

#include "platform/wx/WxConversions.h"

void CTitleBarPainter::Attach(wxStaticText* title, int pointSize, const wxWindow* ruleEnd)
{
    m_title = title;
    m_ruleEnd = ruleEnd;
    m_title->SetFont(wxFont(wxFontInfo(pointSize).FaceName("Verdana").Bold()));
    m_title->SetForegroundColour(ToWxColour(TitleColour));
}

void CTitleBarPainter::Paint(wxDC& dc) const
{
    if (m_title == nullptr)
        return;
    const wxRect title = m_title->GetRect();
    const int right = m_ruleEnd != nullptr ? m_ruleEnd->GetRect().GetRight() : title.GetRight();
    const int y = title.GetBottom() + 2;
    dc.SetPen(wxPen(ToWxColour(TitleColour), 1));
    // The end point of DrawLine is not drawn while GetRight is inclusive, so a right edge of 109
    // needs 110.
    dc.DrawLine(title.GetLeft(), y, right + 1, y);
}
