#pragma once

// A search bar's side of its export hub: the offer text an export request without one takes,
// and the requests it hands to the hub. The hub belongs to the one that composes the bar, which
// hands it in; without one the bar only records the exports it receives. The hub hears the
// answers of its exports itself (through its request ticket): the bar waits for none of them.

#include "platform/CString.h"

class CCrsExportHub;

class CBarExportHandOver
{
public:
    void SetHub(CCrsExportHub* hub) { m_hub = hub; }
    CCrsExportHub* Hub() const { return m_hub; }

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
    // The port of the export sent last; -1 without a hub.
    int ExportPort() const;

private:
    CCrsExportHub* m_hub = nullptr;
    CString m_offerText;
};
