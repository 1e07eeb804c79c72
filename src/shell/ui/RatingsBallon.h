#pragma once

// The guests' ratings of a hotel in a fading balloon, shown while the mouse rests on a hotel
// row's rating cell: the number of ratings, the share who recommend the hotel, the overall
// score and nine category scores, each as a number and as six dots that fill in tenths, and a
// "Details" link that asks the owner (the search bar) for the hotel information with the full
// reviews (UM_SHOWHOTELINFO, sent with the review parameters).
//
// The balloon remembers the grid row it shows; hiding it, by fading or by the link, forgets the
// row, so that the grid shows it again for the same row next time.

#include <wx/bitmap.h>

#include <array>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "shell/RatingScores.h"
#include "shell/ui/AutoFadeOutBalloonDlg.h"

class CVRLinkButton;
class wxStaticText;

namespace korvell::balloons {

class CRatingsBallon : public CAutoFadeOutBalloonDlg
{
public:
    static constexpr int kTemplateId = 235;
    static constexpr COLORREF kBackground = 0xEDE8E5;
    static constexpr COLORREF kLineColour = 0x9E948F;
    static constexpr int IDC_LINK = 2208;
    static constexpr int IDC_COUNT = 2584;
    static constexpr int IDC_OVERALL_LABEL = 2189;
    static constexpr int IDC_RECOMMENDED_LABEL = 2198;
    // Label and value control of slots 0 to 11 (slot 12 is the link).
    static constexpr std::array<int, 12> kLabelIds = {
        2207, 2198, 2189, 2199, 2201, 2191, 2192, 2193, 2197, 2200, 2194, 2054};
    static constexpr std::array<int, 12> kValueIds = {
        2584, 2614, 2604, 2601, 2602, 2606, 2608, 2609, 2610, 2611, 2612, 2616};
    static constexpr int kDotWidth = 22;
    static constexpr int kDotHeight = 10;
    static constexpr int kDotStep = 21;

    // `mode` and `imageId` serve the balloon's other display mode, which this program does not use.
    CRatingsBallon(BYTE mode, wxWindow* parent, int imageId = 0);
    ~CRatingsBallon() override;

    // Remembers the row, the review parameters (with "&START=9") and the owner, and takes the
    // scores from the rating text.
    void SetRatings(const CString& ratingText, const CString& reviewParams, HWND owner, int row);
    // The base pop-up, then the value texts from the scores.
    void PopUp(const POINT* point) override;
    void CalcLayout() override;

    int GetShownRow() const { return m_shownRow; }
    const CString& GetReviewParams() const { return m_reviewParams; }
    const CRatingScores& Scores() const { return m_scores; }
    // The text of a slot's value control as shown (empty before the first pop-up).
    CString GetShownValue(int slot) const;
    // The link's click.
    void OnLink();
    // The 22 x 10 dot images 0 (empty) to 10 (full), drawn once.
    static const std::array<wxBitmap, CRatingScores::kDotImages>& DotImages();

protected:
    void OnInitDialog() override;

private:
    void FillValues();
    void OnContentPaint(wxPaintEvent& event);
    void OnShowChanged(wxShowEvent& event);

    CRatingScores m_scores;
    CString m_reviewParams;
    HWND m_owner = nullptr;
    int m_shownRow = 0;
    BYTE m_mode = 0;
    int m_imageId = 0;
    std::array<wxStaticText*, 12> m_labels{};
    std::array<wxStaticText*, 12> m_values{};
    CVRLinkButton* m_link = nullptr;
    wxSize m_clientSize;
};

}  // namespace korvell::balloons
