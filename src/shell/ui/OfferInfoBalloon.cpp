/*
 * Keeps the caption, notice and offer lines as member strings, apart from the labels that show
 * them, so they can be set before a window exists. SetOfferInfo hides the balloon and stores the
 * new offer, CalcLayout measures the stored strings and places the labels, and PopUp writes the
 * strings into the labels.
 */
#include "shell/ui/OfferInfoBalloon.h"

#include <wx/dcclient.h>

#include "common/AppStrings.h"
#include "shell/ShellStringIds.h"
#include "platform/wx/WxConversions.h"
#include "shell/OfferInfoLayout.h"
#include "shell/OfferInfoText.h"

namespace korvell::balloons {

namespace {

// The size the text takes with the window's font, line breaks respected, no wrapping.
SIZE MeasureText(const wxWindow* window, const CString& text)
{
    // An empty text measures 0 by 0, without opening a device context.
    if (text.IsEmpty())
        return {0, 0};
    wxClientDC dc(const_cast<wxWindow*>(window));
    dc.SetFont(window->GetFont());
    const wxSize size = dc.GetMultiLineTextExtent(ToWx(text));
    return {size.x, size.y};
}

wxRect ToWxRect(const RECT& rect)
{
    // RECT holds edges and wxRect a size: left 10 and right 110 give a width of 100.
    return wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

}  // namespace

COfferInfoBalloon::COfferInfoBalloon()
    : CAutoFadeOutBalloonDlg(TemplateId, nullptr, DefaultBackground, RGB(0, 0, 0))
{
    LoadTexts();
}

COfferInfoBalloon::~COfferInfoBalloon() = default;

void COfferInfoBalloon::LoadTexts()
{
    LoadAppString(m_caption, IDS_OFFER_INFO_CAPTION);
    m_caption.Trim();
    LoadAppString(m_notice, IDS_OFFER_INFO_NO_TRANSFER);
    m_notice.Trim();
}

void COfferInfoBalloon::OnInitDialog()
{
    wxPanel* content = Content();
    // Without this style SetLabelText in PopUp would resize each label to its text and undo the
    // sizes set by CalcLayout.
    const long style = wxST_NO_AUTORESIZE;
    auto* caption = new wxStaticText(content, IDC_CAPTION, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
    auto* notice = new wxStaticText(content, IDC_NOTICE, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
    auto* info = new wxStaticText(content, IDC_INFO, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
    caption->SetFont(caption->GetFont().Bold());
    caption->SetForegroundColour(*wxBLACK);
    notice->SetForegroundColour(ToWxColour(RGB(255, 0, 0)));
    info->SetForegroundColour(*wxBLACK);
}

wxStaticText* COfferInfoBalloon::Label(int id) const
{
    // The cast relies on OnInitDialog having created these ids as static texts, so call this only
    // once the window exists.
    return static_cast<wxStaticText*>(Content()->FindWindow(id));
}

void COfferInfoBalloon::Hide()
{
    // Reset and SetOfferInfo also come through here, possibly before the first pop-up, when there
    // is no window to hide.
    if (HasWindow())
        CAutoFadeOutBalloonDlg::Hide();
}

void COfferInfoBalloon::Reset()
{
    Hide();
    LoadTexts();
    m_infoText.Empty();
}

void COfferInfoBalloon::SetOfferInfo(bool noTransfer, const wchar_t* board, const wchar_t* extras,
    const wchar_t* serviceCode, const wchar_t* roomCode, const wchar_t* travelType, const wchar_t* roomName)
{
    Hide();
    m_showNotice = noTransfer;
    m_infoText = BuildOfferInfoText(board, extras, serviceCode, roomCode, travelType, roomName);
}

void COfferInfoBalloon::PopUpKeepVisible(const POINT& point, const RECT& keepVisible)
{
    CAutoFadeOutBalloonDlg::PopUpKeepVisible(&point, &keepVisible);
}

void COfferInfoBalloon::CalcLayout()
{
    wxStaticText* caption = Label(IDC_CAPTION);
    wxStaticText* notice = Label(IDC_NOTICE);
    wxStaticText* info = Label(IDC_INFO);
    // The caption is measured through its own label because its font is bold and its text
    // therefore wider.
    const SOfferInfoLayout layout = CalcOfferInfoLayout(
        MeasureText(caption, m_caption), m_showNotice, MeasureText(notice, m_notice), MeasureText(notice, m_infoText));
    caption->SetSize(ToWxRect(layout.caption));
    notice->SetSize(ToWxRect(layout.notice));
    notice->Show(m_showNotice);
    info->SetSize(ToWxRect(layout.info));
    MutableGeometry().SetSize(layout.content.cx, layout.content.cy);
}

void COfferInfoBalloon::PopUp(const POINT* point)
{
    CAutoFadeOutBalloonDlg::PopUp(point);
    // The base call may leave no window, and then there are no labels to fill.
    if (!HasWindow())
        return;
    // SetLabelText shows an ampersand literally, where SetLabel would take it as a mnemonic
    // marker; a text such as "Bed & Breakfast" stays whole.
    Label(IDC_CAPTION)->SetLabelText(ToWx(m_caption));
    Label(IDC_NOTICE)->SetLabelText(ToWx(m_notice));
    Label(IDC_INFO)->SetLabelText(ToWx(m_infoText));
}

}  // namespace korvell::balloons
