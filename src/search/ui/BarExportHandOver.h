#pragma once

// A search bar's side of its export hub: the offer text an export request without one takes,
// and the kind of request whose answer the bar waits for (an export's, the ServiceCenter's, the
// export log's). The hub belongs to the one that composes the bar, which hands it in; without
// one the bar only records the exports it receives.
//
// The bar and the hub each keep a pending type: the bar's says which of its requests the next
// answer belongs to, the hub's which export runs (its log lines name it). An answer of an export
// gives the hub the bar's type and takes the hub's back.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CCrsExportHub;

class CBarExportHandOver
{
public:
    // The bar waits for no answer.
    static constexpr int kNothingPending = -1;

    void SetHub(CCrsExportHub* hub) { m_hub = hub; }
    CCrsExportHub* Hub() const { return m_hub; }

    void SetPendingType(int type) { m_pendingType = type; }
    int PendingType() const { return m_pendingType; }
    // The export offer text: the parameter text of the last export request that named one, or of
    // the last booking hand-over.
    void SetOfferText(const CString& text) { m_offerText = text; }
    const CString& OfferText() const { return m_offerText; }

    // UM_CRSEXPORTREQUEST: an export of `exportType` with `params`, or with the offer text when
    // null. True when the hub sent its request.
    bool Export(int exportType, const CString* params);
    // An export whose request a page built (the car-rental page's booking): the hub sends it
    // when no other export runs. True when it did.
    bool ExportPage(int exportType, const CString& url);
    // UM_REQUESTDATA of an export (not the ServiceCenter's): the hub evaluates the answer.
    void TakeReply(const CString& reply, WPARAM requestWParam);
    // UM_REQUESTDONE: true when the failed request was the export's, which the hub has told.
    bool TakeRequestFailure(WPARAM doneKind, DWORD error);
    // The port of the export sent last; -1 without a hub.
    int ExportPort() const;

private:
    CCrsExportHub* m_hub = nullptr;
    int m_pendingType = kNothingPending;
    CString m_offerText;
};
