#pragma once

// The pop-up pages of an offer that a search bar opens: the booking page (or the hand-over of a
// mask tour operator's offer to the reservation system), the vacancy and multi-vacancy pages,
// the IRIS.plus page, the booking hand-over to the mask, web pages, the image clip, the price
// calculation and the kill rules. The bar keeps its frames; these pages fill them.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CMyFrame;
class COfferDlgBarBase;
class CSelectedOffer;
class ISearchResultGrid;

class CBarOfferPages
{
public:
    explicit CBarOfferPages(COfferDlgBarBase& bar);
    CBarOfferPages(const CBarOfferPages&) = delete;
    CBarOfferPages& operator=(const CBarOfferPages&) = delete;

    LRESULT GetVacancyUrl(WPARAM wParam, LPARAM lParam);
    LRESULT OpenMultiVacancy(WPARAM wParam, LPARAM lParam);
    LRESULT OnIrisPlusPage(LPARAM lParam);
    BOOL OnBa(CString& url, const CString& tourOperator, const CString& second, const CSelectedOffer* offer);
    LRESULT OnBookingHandOver(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowWebPage(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowImageClip(WPARAM wParam);
    LRESULT OnShowPriceCalc(LPARAM lParam);
    LRESULT OnOpenKillRules(LPARAM lParam);

    // The offers grid that asked for the last booking page (it hears the offer status); null:
    // none.
    ISearchResultGrid* RequestingGrid() const { return m_requestingGrid; }
    // The grid whose booking request comes next hears that page's status (the offers grid when
    // none said so).
    void SetNextRequestingGrid(ISearchResultGrid* grid) { m_nextRequestingGrid = grid; }

private:
    // The booking frame, made or brought back; null when it cannot be made.
    CMyFrame* PrepareBookingFrame(bool visible);

    COfferDlgBarBase& m_bar;
    ISearchResultGrid* m_requestingGrid = nullptr;
    ISearchResultGrid* m_nextRequestingGrid = nullptr;
};
