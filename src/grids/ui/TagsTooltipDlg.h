#pragma once

// The balloon over the hotels grid that lists a hotel's tags of one store: the hotel's name in
// bold, then one line per tag with its icon and text, in the store's defined order. It is 120
// pixels wide and 20 pixels per tag plus 28 high; a hotel without tags shows the name alone.
// The grid remembers in it which row it shows (reset when it hides).

#include "grids/ui/HotelGridTags.h"
#include "platform/CString.h"
#include "shell/ui/AutoFadeOutBalloonDlg.h"

class wxStaticText;

class CTagsTooltipDlg : public korvell::CAutoFadeOutBalloonDlg
{
public:
    static constexpr int TemplateId = 374;
    static constexpr int Width = 120;
    static constexpr int LineHeight = 20;
    static constexpr int TitleHeight = 28;

    CTagsTooltipDlg(EHotelTagStore store, wxWindow* parent);

    // Hides the balloon when it is shown and keeps the hotel for the next pop-up.
    void SetObject(const CString& title, int iff);
    void PopUp(const POINT* point) override;
    void CalcLayout() override;

    const CString& Title() const { return m_title; }
    // The texts of the hotel's tags, one per line ("Unbekannt" for a tag without text).
    CString Body() const;
    // What the title shows on the screen.
    CString ShownTitle() const;
    int Row() const { return m_row; }
    void SetRow(int row) { m_row = row; }

protected:
    void OnInitDialog() override;

private:
    void OnPaintContent(wxPaintEvent& event);

    EHotelTagStore m_store;
    CString m_title;
    int m_iff = 0;
    int m_row = 0;
    wxStaticText* m_titleText = nullptr;
};
