#pragma once

// The view that hosts one result grid in a pane of a workspace:
//
//   +--------------------------------------------+
//   | market place (web, 130 px, while shown)    |
//   | caption               [tags][map][refresh] |  header strip, 0xA9ECFD
//   | grid                                       |
//   | [Vakanzen][News][Bewertung]...             |  tab row of the panel area (id 502)
//   | vacancy list / news / rating / hotel / USP |  one panel at a time, or a news strip
//   +--------------------------------------------+
//
// The buttons turn into requests to the owner bar (UM_STARTSEARCH, UM_SHOWMAP) and into the
// hotel comments and tags dialogs; the main window and the search bar fill the web panels.
// Web panels are created when first needed: each one is a browser process of its own.

#include <functional>
#include <memory>
#include <vector>

#include "grids/ui/GridViewBase.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"

class CKLHtmlView;
class COfferDlgBarBase;
class CStdGrid;
class CTabBarKL;
class CVakanzData;
class CVRColorButton;
class IGridViewHost;
class IGridsContext;

// The hotel comments and tags dialogs as the grid view opens them.
class IHotelDialogs
{
public:
    virtual ~IHotelDialogs() = default;
    // The hotel's comments when it has some, else the form for a first one.
    virtual void OpenHotelComments(const CString& hotelName, int iff, wxWindow* parent) = 0;
    // The tags of one hotel (one IFF, with its name) or of a set of hotels; true when changes
    // were sent.
    virtual bool OpenHotelTags(
        int region, const std::vector<int>& iffs, const CString& hotelName, UINT captionId, wxWindow* parent) = 0;
};

class CGridView : public CGridViewBase
{
public:
    // Control ids of the header buttons and the tab row.
    static constexpr int IdRefresh = 100;
    static constexpr int IdMap = 101;
    static constexpr int IdTags = 102;
    static constexpr int IdComments = 103;
    static constexpr int IdTabBar = 502;
    // m_nFlags
    static constexpr int FlagPanelArea = 0x2;
    static constexpr int FlagMarketPlaceView = 0x20;
    static constexpr int FlagMarketPlaceShown = 0x40;
    static constexpr int MarketPlaceHeight = 130;
    static constexpr int PanelAreaHeight = 160;

    // The main window for the views' life; null when it goes.
    static void SetHost(IGridViewHost* host);
    static IGridViewHost* GetHost();
    // The vacancy list lives in a library above the grids; whoever links it registers how to
    // make one. Without a creator the panel area has no vacancy list.
    using VacancyListCreator =
        std::function<wxWindow*(wxWindow* parent, wxWindowID id, const wxRect& rect, std::shared_ptr<CVakanzData>)>;
    static void SetVacancyListCreator(VacancyListCreator creator);
    // null: the default dialogs (the comments opener below, the hotel tags' tag dialog).
    static void SetHotelDialogs(IHotelDialogs* dialogs);
    // How the default dialogs open a hotel's comments; empty: the button opens nothing.
    using HotelCommentsOpener = std::function<void(const CString& hotelName, int iff, wxWindow* parent)>;
    static void SetHotelCommentsOpener(HotelCommentsOpener opener);

    CGridView(IGridsContext& context, wxWindow* parent);
    ~CGridView() override;

    // ---- called by the main window and the search bar
    void CreateGrid(UINT captionId, int kind, COfferDlgBarBase* ownerBar);
    // The bar the grid and every panel report to. A language switch makes the bars anew, and a
    // panel made before it would still send its page's commands to the bar that is gone.
    void SetOwnerBar(COfferDlgBarBase* ownerBar);
    COfferDlgBarBase* GetOwnerBar() const { return m_pOwnerBar; }
    void InitInfoViews(const CString& newsUrl);
    void NavigateNewsView(int height, const CString& url);
    bool ShowNewsTab(const CString& url) override;
    void SelectInfoTab(int index) override;
    void ResetInfoTabs();
    void ShowUsp(const CString& json);
    void ClearUsp() override { ShowUsp(CString()); }
    bool ShowRatingTab(const CString& url);
    void ShowHotelTab(bool show) override;
    void ShowHotelInfo(const CString& url) override;
    bool CreateMarketPlaceView(int travelType);
    void ShowMarketPlace(bool show);
    void RequestMarketPlace(const CString& json) override;
    bool ClearCurrentVacancyList();
    void ClearVacancyList() override { ClearCurrentVacancyList(); }

    void UpdateHeader(int flags, const CString& text) override;
    void FlipMapButton() override;
    bool IsMapButtonFlipped() const override;
    void OpenHotelComments() override;
    void OpenHotelTags() override;
    virtual void EnableTagButtons(bool enable);
    virtual void SetActive(bool active);

    // ---- state for the main window and tests
    CStdGrid* GetGrid() const { return m_pGrid; }
    int GetKind() const { return m_nKind; }
    int GetFlags() const { return m_nFlags; }
    bool IsActive() const { return m_bActive; }
    CString GetCaption() const { return m_strCaption; }
    CString GetHeaderText() const;
    const wxRect& GetGridRect() const { return m_rcGrid; }
    // The view's width at which its grid shows every column without a sideways scroll, with
    // room for the grid's border and its vertical scrollbar; 0 without a grid.
    int ScrollFreeWidth() const;
    // The view's width at which its caption and its buttons are whole side by side.
    int HeaderWidth() const;
    CTabBarKL* GetTabBar() const { return m_pTabBar; }
    CKLHtmlView* GetNewsView() const { return m_pNewsView; }
    CKLHtmlView* GetRatingView() const { return m_pRatingView; }
    CKLHtmlView* GetHotelView() const { return m_pHotelView; }
    CKLHtmlView* GetUspView() const { return m_pUspView; }
    CKLHtmlView* GetMarketView() const { return m_pMarketView; }
    wxWindow* GetVacancyView() const { return m_pVacancyView; }
    CVRColorButton* GetButton(int id) const;
    HWND GetSafeHwnd() const { return m_target.GetSafeHwnd(); }

private:
    IGridsContext& m_context;

    void CreateRefreshButton();
    void CreateMapButton(const CString& travelType);
    void CreateHotelButtons(bool tags, bool comments);
    CVRColorButton* MakeButton(int id, UINT textId, bool green);
    void LayoutButtons(int width);
    // The caption buttons the header shows, right to left, with the width each takes.
    void ForEachHeaderButton(const std::function<void(CVRColorButton*, int)>& each) const;
    static wxFont CaptionFont();
    void LayoutView();
    wxRect GridRectFor(const wxSize& client) const;
    wxRect PanelRect() const;
    wxRect NewsOrDefaultRect() const;
    CKLHtmlView* MakeWebPanel(const wxRect& rect, bool visible, long style = 0);
    void AttachVacancyList(const wxRect& rect);
    CString TabTitle(UINT id) const;
    void ShowPanelOfTab(int index);
    void RedrawPanels();
    bool DeleteTab(int index);
    int HeaderTop() const;

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnUspPageComplete();
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    CVRColorButton* m_btnMap = nullptr;
    CVRColorButton* m_btnRefresh = nullptr;
    CVRColorButton* m_btnTags = nullptr;
    CVRColorButton* m_btnComments = nullptr;
    int m_nHeaderX = 4;
    int m_nHeaderY = 5;
    CString m_strCaption;
    CString m_strCaptionExtra;
    COfferDlgBarBase* m_pOwnerBar = nullptr;
    CStdGrid* m_pGrid = nullptr;
    CKLHtmlView* m_pMarketView = nullptr;
    CTabBarKL* m_pTabBar = nullptr;
    wxWindow* m_pVacancyView = nullptr;
    CKLHtmlView* m_pNewsView = nullptr;
    CKLHtmlView* m_pRatingView = nullptr;
    CKLHtmlView* m_pHotelView = nullptr;
    CKLHtmlView* m_pUspView = nullptr;
    int m_nKind = -1;
    int m_nFlags = 0;
    int m_nUspTab = -1;
    bool m_bActive = false;
    wxRect m_rcGrid;
    // The selling points for the USP panel while its page is still loading.
    CString m_strPendingUsp;
    CMessageTarget m_target;
};
