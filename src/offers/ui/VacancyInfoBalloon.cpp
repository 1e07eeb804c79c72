/*
 * Fills and sizes a balloon of three stacked caption and text pairs. SetTexts only stores strings;
 * CalcLayout later measures them, writes them into the controls and sets the balloon's size, so it
 * has to run after every change of texts. Strings and sizes share one index, given by Slot, and
 * are kept apart from the controls, which exist only once OnInitDialog has run.
 */
#include "offers/ui/VacancyInfoBalloon.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>

#include <algorithm>

#include "common/AppStrings.h"
#include "offers/OffersStringIds.h"
#include "platform/wx/WxConversions.h"

namespace korvell::balloons {

namespace {

constexpr int kControlIds[6] = {CVacancyInfoBalloon::IDC_CAPTION_NOTICE, CVacancyInfoBalloon::IDC_TEXT_NOTICE,
    CVacancyInfoBalloon::IDC_CAPTION_REMARK, CVacancyInfoBalloon::IDC_TEXT_REMARK,
    CVacancyInfoBalloon::IDC_CAPTION_FURTHER, CVacancyInfoBalloon::IDC_TEXT_FURTHER};

CString Trimmed(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    return trimmed;
}

}  // namespace

CVacancyInfoBalloon::CVacancyInfoBalloon(wxWindow* parent)
    : CAutoFadeOutBalloonDlg(TemplateId, parent, DefaultBackground, RGB(0, 0, 0))
{
    m_texts[Slot(IDC_CAPTION_NOTICE)] = LoadAppText(IDS_VACANCY_INFO_OPERATOR_NOTICE);
    m_texts[Slot(IDC_CAPTION_REMARK)] = LoadAppText(IDS_VACANCY_INFO_REMARK);
    m_texts[Slot(IDC_CAPTION_FURTHER)] = LoadAppText(IDS_VACANCY_INFO_FURTHER);
}

CVacancyInfoBalloon::~CVacancyInfoBalloon() = default;

// The index is the position in kControlIds, not an offset from the id. An id not listed there
// yields 0, the slot of the notice caption.
int CVacancyInfoBalloon::Slot(int controlId)
{
    const auto* found = std::find(std::begin(kControlIds), std::end(kControlIds), controlId);
    return found == std::end(kControlIds) ? 0 : static_cast<int>(found - std::begin(kControlIds));
}

const CString& CVacancyInfoBalloon::Text(int controlId) const
{
    return m_texts[Slot(controlId)];
}

void CVacancyInfoBalloon::OnInitDialog()
{
    for (const int id : kControlIds)
        new wxStaticText(Content(), id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    // The bold font must be set before the layout, because Measure uses each control's own font.
    m_captionFont = Control(IDC_CAPTION_NOTICE)->GetFont().Bold();
    for (const SBlock& block : kBlocks) {
        Control(block.captionId)->SetFont(m_captionFont);
        Control(block.captionId)->SetForegroundColour(*wxBLACK);
        Control(block.textId)->SetForegroundColour(*wxBLACK);
    }
}

wxStaticText* CVacancyInfoBalloon::Control(int controlId) const
{
    return HasWindow() ? static_cast<wxStaticText*>(Content()->FindWindow(controlId)) : nullptr;
}

void CVacancyInfoBalloon::SetTexts(
    const CString& operatorName, const CString& notice, const CString& further, const CString& remark)
{
    // The controls keep the previous labels until the next CalcLayout, so the balloon is hidden
    // before its texts change.
    if (HasWindow())
        Hide();
    CString caption;
    caption.Format(L"%s %s:", LoadAppText(IDS_VACANCY_INFO_OPERATOR_NOTICE).GetString(), operatorName.GetString());
    m_texts[Slot(IDC_CAPTION_NOTICE)] = caption;
    m_texts[Slot(IDC_CAPTION_REMARK)] = LoadAppText(IDS_VACANCY_INFO_REMARK);
    m_texts[Slot(IDC_CAPTION_FURTHER)] = LoadAppText(IDS_VACANCY_INFO_FURTHER);
    m_texts[Slot(IDC_TEXT_NOTICE)] = Trimmed(notice);
    m_texts[Slot(IDC_TEXT_REMARK)] = Trimmed(remark);
    m_texts[Slot(IDC_TEXT_FURTHER)] = Trimmed(further);
}

// Without a window there is no font to measure with, so the size stored last is returned,
// initially zero.
SIZE CVacancyInfoBalloon::Measure(int controlId) const
{
    wxStaticText* control = Control(controlId);
    const CString& text = Text(controlId);
    if (control == nullptr)
        return m_sizes[Slot(controlId)];
    if (text.IsEmpty())
        return {0, 0};
    // Line breaks count, no wrapping.
    wxClientDC dc(control);
    dc.SetFont(control->GetFont());
    const wxSize size = dc.GetMultiLineTextExtent(ToWx(text));
    return {size.x, size.y};
}

void CVacancyInfoBalloon::CalcLayout()
{
    for (const int id : kControlIds)
        m_sizes[Slot(id)] = Measure(id);
    int y = 0;
    int width = 0;
    for (const SBlock& block : kBlocks) {
        wxStaticText* caption = Control(block.captionId);
        wxStaticText* text = Control(block.textId);
        // The text alone decides whether a block shows; its caption is never empty after SetTexts
        // and would otherwise stand alone.
        const bool shown = !Text(block.textId).IsEmpty();
        if (caption != nullptr) {
            caption->Show(shown);
            text->Show(shown);
        }
        if (!shown)
            continue;
        for (const int id : {block.captionId, block.textId}) {
            const SIZE size = m_sizes[Slot(id)];
            if (wxStaticText* control = Control(id)) {
                // SetLabelText shows an ampersand in a notice literally instead of taking it as a
                // mnemonic.
                control->SetLabelText(ToWx(Text(id)));
                control->SetSize(0, y, size.cx, size.cy);
            }
            // The gap follows captions and texts alike, the last one included: a caption 13 high
            // and a text 26 high put the text at 18 and the next block at 49.
            y += size.cy + kBlockGap;
            width = std::max(width, static_cast<int>(size.cx));
        }
    }
    m_contentSize = {width, y};
    MutableGeometry().SetSize(width, y);
}

}  // namespace korvell::balloons
