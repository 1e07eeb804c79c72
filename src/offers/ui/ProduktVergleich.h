#pragma once

// The product comparison of an offer: a caption-less dialog that shows the offer (the base
// product) beside the alternatives the comparison service finds for it, one column each, drawn
// by the dialog itself. The agent checks the products' vacancy (the first one at once, then
// three more per press of the check button), reads an operator's notices in a balloon, opens
// a product's date list through its room link, picks a column and hands that product to the
// ServiceCenter or the booking mask. Only the foot row is made of controls.

#include <wx/dialog.h>
#include <wx/timer.h>

#include <array>
#include <memory>

#include "export/ExportOutcomes.h"
#include "offers/ProductComparisonAnswer.h"
#include "offers/ui/ComparisonExportTargets.h"
#include "offers/ui/ComparisonFonts.h"
#include "offers/ui/ProductComparisonPainter.h"
#include "platform/MessageTarget.h"
#include "search/ui/BarOfferDialogs.h"

class CVRColorButton;
class CVRLinkButton;
class IOffersContext;
class wxCheckBox;
class wxChoice;
class wxScrollBar;
namespace korvell::balloons {
class CVacancyInfoBalloon;
}

// What the dialog needs of the search bar that opens it.
struct SProductComparisonSetup
{
    wxWindow* parent = nullptr;
    HWND owner = nullptr;  // hears the hand-overs and the date-list requests
    CString travelType;    // "654"; "653" hotel only, "652" flight only, "655" holiday homes
    SComparisonRequest request;
};

class CProduktVergleich : public wxDialog
{
public:
    static constexpr int TemplateId = 338;
    static constexpr int IDC_SCROLLBAR = 2305;
    static constexpr int IDC_TRANSFER = 2306;
    static constexpr int IDC_TARGET = 2307;
    static constexpr int IDC_CHECK_MORE = 2308;
    static constexpr int IDC_TRIP_PAGE = 2340;
    static constexpr int IDC_CLOSE_ICON = 2372;
    static constexpr int IDC_CLOSE_LINK = 2373;
    static constexpr int IDC_TRIP_PAGE_INFO = 2374;
    // Item data of the target choice.
    static constexpr int kTargetServiceCenter = CComparisonExportTargets::ServiceCenter;
    static constexpr int kTargetBookingMask = CComparisonExportTargets::BookingMask;
    static constexpr int kBalloonDelayMs = 500;

    enum class EState
    {
        Idle = 0,
        Waiting = 1,
        Checking = 2,
        XmlAnalysis = 6,
    };

    // Builds, runs and ends the dialog for a bar's request.
    static int RunFor(IOffersContext& context, COfferDlgBarBase& bar, const SComparisonRequest& request);

    CProduktVergleich(IOffersContext& context, const SProductComparisonSetup& setup);
    ~CProduktVergleich() override;

    // Sends the comparison request; the answer arrives on the UI thread.
    void SendRequest();

    EState GetState() const { return m_state; }
    // What the last drawing reported of the texts it drew (a line wider than the window).
    const SComparisonPaintOutput& LastPaint() const { return m_lastPaint; }
    const CProductComparisonAnswer& Answer() const { return m_answer; }
    const SComparisonMetrics& Metrics() const { return m_answer.Metrics(); }
    int SelectedProduct() const { return m_selected; }
    int VisibleColumns() const { return m_visibleColumns; }
    // The left edge of a slot's status icon (0: none) and the icons' top.
    int StatusIconX(int slot) const { return m_statusIconX[static_cast<std::size_t>(slot)]; }
    int StatusIconY() const { return m_statusIconY; }
    // The left edge of column slot `slot` (0 the base).
    int SlotLeft(int slot) const;
    int HitStatusIcon(const wxPoint& point) const;
    korvell::balloons::CVacancyInfoBalloon* Balloon() const { return m_balloon.get(); }
    bool IsHandCursor() const { return m_overLink; }
    // The last drawing of the content.
    const wxBitmap& Picture() const { return m_picture; }

private:
    void CreateControls();
    void OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCheckMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCheckMore();
    void OnRequestData();
    void ParseAnswer();
    void StartNextCheck();
    void OnCheckResult();
    void UpdateCheckButton(bool force);
    void EnableTransfer(const CString& tourOperator, bool enable);
    void CalcWindowLayout(int& width, int& height);
    void PlaceWindow(int width, int height);
    void UpdateStatusIconPositions();
    void ScrollTo(int position);
    bool IsOnLink(const Json::Value* product, const wxPoint& point) const;
    void ShowVacancyBalloon(int slot);
    void RequestDateList(const Json::Value& product);
    void Transfer();
    void WaitForTheExport();
    void CloseDialog();
    void Redraw();

    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    DWORD Features2() const;

    IOffersContext& m_appContext;
    SComparisonRequest m_request;
    HWND m_owner;
    SComparisonContext m_context;
    CProductComparisonAnswer m_answer;
    CComparisonFonts m_fonts;
    CProductComparisonPainter m_painter;
    std::unique_ptr<korvell::balloons::CVacancyInfoBalloon> m_balloon;
    std::unique_ptr<CNewXmlAvailabilityAndPriceChecker> m_checker;
    CMessageTarget m_target;       // the comparison request
    CMessageTarget m_checkTarget;  // the vacancy checks
    // While an export of the transferred product runs: the dialog closes when it was delivered.
    CExportOutcomes::CListening m_exportWait;

    EState m_state = EState::Waiting;
    bool m_infoLineMeasured = false;
    bool m_overLink = false;
    bool m_scrollBarSetUp = false;
    int m_selected = -1;
    int m_visibleColumns = 4;
    int m_closeLinkWidth = 0;
    int m_pendingBalloonSlot = -1;
    std::array<int, 10> m_statusIconX{};
    int m_statusIconY = 0;
    SComparisonPaintOutput m_lastPaint;
    wxBitmap m_picture;
    wxTimer m_balloonTimer;

    wxScrollBar* m_scrollBar = nullptr;
    CVRColorButton* m_transferButton = nullptr;
    wxChoice* m_targetChoice = nullptr;
    CVRColorButton* m_checkButton = nullptr;
    wxCheckBox* m_tripPage = nullptr;
    CVRLinkButton* m_closeIcon = nullptr;
    CVRLinkButton* m_closeLink = nullptr;
    wxWindow* m_tripPageInfo = nullptr;
    wxPoint m_lastMouse{-1, -1};
    int m_scrollPosition = 0;
};
