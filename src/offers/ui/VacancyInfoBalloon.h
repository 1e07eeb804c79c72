#pragma once

// The notices of a tour operator's vacancy answer in a small fading balloon: its notice, its
// remark and further notices, each under a bold caption, stacked; a block without text is
// hidden. The product comparison shows it beside an operator's column.

#include <wx/font.h>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "shell/ui/AutoFadeOutBalloonDlg.h"

class wxStaticText;

namespace korvell::balloons {

class CVacancyInfoBalloon : public CAutoFadeOutBalloonDlg
{
public:
    static constexpr int TemplateId = 347;
    static constexpr int IDC_CAPTION_NOTICE = 2317;
    static constexpr int IDC_CAPTION_REMARK = 2318;
    static constexpr int IDC_TEXT_NOTICE = 2319;
    static constexpr int IDC_TEXT_REMARK = 2320;
    static constexpr int IDC_CAPTION_FURTHER = 2321;
    static constexpr int IDC_TEXT_FURTHER = 2322;
    static constexpr int kBlockGap = 5;

    explicit CVacancyInfoBalloon(wxWindow* parent);
    ~CVacancyInfoBalloon() override;

    // The texts of the next showing, trimmed. Note the order: `further` fills the third block,
    // `remark` the second.
    void SetTexts(const CString& operatorName, const CString& notice, const CString& further, const CString& remark);

    void CalcLayout() override;
    SIZE ContentSize() const { return m_contentSize; }
    const CString& Text(int controlId) const;

protected:
    void OnInitDialog() override;

private:
    struct SBlock
    {
        int captionId;
        int textId;
    };
    static constexpr SBlock kBlocks[3] = {{IDC_CAPTION_NOTICE, IDC_TEXT_NOTICE}, {IDC_CAPTION_REMARK, IDC_TEXT_REMARK},
        {IDC_CAPTION_FURTHER, IDC_TEXT_FURTHER}};

    // Index of a control in m_texts and m_sizes.
    static int Slot(int controlId);
    wxStaticText* Control(int controlId) const;
    SIZE Measure(int controlId) const;

    CString m_texts[6];
    SIZE m_sizes[6] = {};
    SIZE m_contentSize{0, 0};
    wxFont m_captionFont;
};

}  // namespace korvell::balloons
