#pragma once

// The balloon that shows an offer's details: a bold caption, an optional red notice that the
// offer includes no transfer, and the labelled lines of the offer (shell/OfferInfoText.h). The
// application object shows it through IInfoBalloon (COfferViewApp::ShowOfferInfoBalloon).

#include <wx/stattext.h>

#include "application/InfoBalloon.h"
#include "platform/CString.h"
#include "shell/ui/AutoFadeOutBalloonDlg.h"

namespace korvell::balloons {

class COfferInfoBalloon : public CAutoFadeOutBalloonDlg, public IInfoBalloon
{
public:
    static constexpr int TemplateId = 198;
    static constexpr int IDC_CAPTION = 2123;
    static constexpr int IDC_NOTICE = 2183;
    static constexpr int IDC_INFO = 2124;

    COfferInfoBalloon();
    ~COfferInfoBalloon() override;

    // IInfoBalloon
    void Hide() override;
    void Reset() override;
    void SetOfferInfo(bool noTransfer, const wchar_t* board, const wchar_t* extras, const wchar_t* serviceCode,
        const wchar_t* roomCode, const wchar_t* travelType, const wchar_t* roomName) override;
    void PopUpKeepVisible(const POINT& point, const RECT& keepVisible) override;
    using CAutoFadeOutBalloonDlg::PopUpKeepVisible;

    void CalcLayout() override;
    void PopUp(const POINT* point) override;

    const CString& InfoText() const { return m_infoText; }
    bool IsNoticeShown() const { return m_showNotice; }

protected:
    void OnInitDialog() override;

private:
    void LoadTexts();
    wxStaticText* Label(int id) const;

    CString m_caption;
    CString m_notice;
    CString m_infoText;
    bool m_showNotice = false;
};

}  // namespace korvell::balloons
