#pragma once

// One workspace: what fills the main window below the bars while its customer tab is selected,
// and the state that travels with the tab. A plain record with value semantics; the windows it
// points to belong to the main frame, which alone creates and destroys them.
//
// The reservation-data fragments of the web booking mask (mid-office, offer and mask data) and
// the handed-over flight and vacancy-session ids join the record with the booking hand-overs.

#include <memory>

#include "net/ODR_MaskData.h"
#include "net/ODR_MidOffice.h"
#include "net/ODR_OfferData.h"
#include "offers/VakanzData.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/ODDLGDATA.h"

class COfferDlgBarBase;
class CGadgetsFrame;
class CKLHtmlView;
class CMaskeView;
class wxSplitterWindow;
class wxWindow;

struct SPLITTER
{
    COfferDlgBarBase* pDlgBar = nullptr;  // the bar shown with the workspace
    CGadgetsFrame* pGadgetsFrame = nullptr;
    wxSplitterWindow* pSplitter = nullptr;        // one row, two columns
    wxSplitterWindow* pNestedSplitter = nullptr;  // two rows in the main splitter's left pane
    CMaskeView* pMaskView = nullptr;              // terminal booking mask
    wxWindow* pPluginView = nullptr;              // booking-form plug-in host
    CKLHtmlView* pOverlayView = nullptr;          // covers the workspace (flag Overlay)
    CKLHtmlView* pWebView = nullptr;
    short bNavigated = 0;  // pWebView was navigated to strUrl
    DWORD nFlags = 0;      // WorkspaceFlags
    CString strUrl;
    int nKid = 0;          // customer number of the session that made the workspace; 0 none
    CString strPostData;   // posted to strUrl on the first showing; empty: a plain request
    ODDLGDATA searchData;  // the bar's form, saved when the tab is left
    CString strMarketplaceParams;
    int nTabId = 0;  // from CTabIdCounter; 0 none; on the web booking mask: the customer tab it shows
    CODR_MidOffice midOffice;
    CODR_OfferData offerData;
    CODR_MaskData maskData;
    CString strFlightId;   // of the last booking parameters handed to the web booking mask
    CString strSessionId;  // the vacancy session of that flight
    // The workspace's vacancy list: made by the first result view that shows it, shared by all
    // views of the workspace.
    std::shared_ptr<CVakanzData> pVakanzData;
};
