#pragma once

// The main bar's information pages: the hotels view's Hotel and news tabs, the hotel and region
// information frame, the map popup under a grid's map button and the web hotel search, each
// addressed with the session, the form and the season of the bar.

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/InfoPageUrls.h"
#include "search/SearchResultGrid.h"

class CMyFrame;
class COfferDlgBar;

class CMainBarInfoPages
{
public:
    explicit CMainBarInfoPages(COfferDlgBar& bar);
    CMainBarInfoPages(const CMainBarInfoPages&) = delete;
    CMainBarInfoPages& operator=(const CMainBarInfoPages&) = delete;

    // The hotels view's Hotel tab for a product code; the same code twice opens it once.
    void ShowHotelInfo(const CString& productCode);
    const CString& LastHotelInfoCode() const { return m_lastHotelInfoCode; }
    void ShowNews(const CString& url);
    void ShowSearchNews(const CString& url, int flag);
    // The web hotel search in the start tab.
    void OpenHotelSearchPage();
    // UM_SHOWHOTELINFO, UM_SHOWREGIONINFO and the map button's UM_SHOWMAP.
    LRESULT OnShowHotelPopup(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowRegionPopup(LPARAM lParam);
    LRESULT OnShowMap(WPARAM wParam, LPARAM lParam);
    // The hotels view of the frame; null without one.
    ISearchGridView* HotelsView() const;

private:
    SInfoPageContext InfoContext();
    CString DirectoryUrl(int id) const;
    // Makes or reuses the information frame; null when it cannot be made.
    CMyFrame* PrepareInformationFrame(UINT titleId, ISearchBarFrame::EPopupPlacement placement);
    void OpenInInformationFrame(CMyFrame* frame, const CString& url);

    COfferDlgBar& m_bar;
    CString m_lastHotelInfoCode;
};
