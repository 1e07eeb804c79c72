#pragma once

// The extended hotel search of the main bar: a minimum overall rating on a slider, a minimum
// recommendation rate, a target group and, in fifteen rating areas, the criteria that must be
// rated well. OK condenses the choice into the filter text (search/HotelRatingFilter.h) and posts
// UM_HOTELSEARCHOK; Cancel clears the inputs and posts UM_HOTELSEARCHCLOSED. Either way the
// popup hides and the bar destroys it.

#include <array>
#include <map>
#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>

#include "search/ErwHotelSucheData.h"
#include "search/ui/SearchPopupDlg.h"

class wxCheckBox;
class wxRadioButton;
class wxSlider;
class wxStaticBitmap;
class wxStaticText;
class ISearchContext;

class CErweiterteHotelSuche : public CSearchPopupDlg
{
public:
    static constexpr int IdSlider = 2581;
    static constexpr int IdScaleHint = 2600;
    static constexpr int IdSliderLabel = 2603;
    static constexpr int IdRecommendationHeading = 2613;
    static constexpr int IdTargetGroupHeading = 2615;
    static constexpr int IdRecommendationFirst = 2617;  // "egal" .. "100 %": 2617 to 2620
    static constexpr int IdTargetGroupFirst = 2545;     // "Alle" .. "Single": 2545 to 2549
    static constexpr int IdPictureFirst = 2534;         // family .. single: 2534 to 2537
    static constexpr int IdHelp = 2607;
    static constexpr int IdCancel = 2402;
    static constexpr int IdClear = 2403;

    static constexpr COLORREF AreaOff = RGB(170, 170, 170);
    static constexpr COLORREF AreaOn = RGB(243, 111, 33);

    explicit CErweiterteHotelSuche(ISearchContext& context)
        : m_context(context)
    { }

    bool Create(wxWindow* parent);
    // The stored choice; called by the bar right after Create.
    void ApplySettings(const CErwHotelSucheData& data);

    CString GetFilterText() const { return m_filter; }
    std::vector<KRITERIENGRUPPE> GetCriteria() const { return m_groups; }
    int GetRatingPos() const;
    int GetTargetGroupIndex() const;
    int GetRecommendationIndex() const;

    // Empties everything: slider 0, "egal", "Alle", every area off.
    void ClearInputs();

private:
    void BuildControls();
    void BuildRatingImages();
    void BuildPictures();
    wxWindow* BuildAreaCell(int areaIndex);
    void SetAreaOn(int areaIndex, bool on);
    void OnAreaToggle(int areaIndex);
    void FitToAreas();
    void ChooseTargetGroup(int index);
    void ShowPictures(int targetGroup);
    void UpdateSliderLabel();
    void OpenHelp();
    void PaintExtras(wxDC& dc) override;
    void OnOk() override;
    void OnCancel() override;

    ISearchContext& m_context;
    CString m_filter;
    std::vector<KRITERIENGRUPPE> m_groups;
    std::vector<class CVRColorButton*> m_toggles;
    std::map<int, wxCheckBox*> m_criteria;
    wxSlider* m_slider = nullptr;
    wxStaticText* m_sliderLabel = nullptr;
    std::array<wxRadioButton*, 4> m_recommendation{};
    std::array<wxRadioButton*, 5> m_targetGroup{};
    std::array<wxStaticBitmap*, 4> m_pictures{};
    std::array<wxBitmap, 4> m_picturePlain, m_pictureChosen;
    std::array<wxBitmap, 11> m_ratingImages;
};
