#pragma once

// The one-line JSON text with which the web booking mask receives a hand-over: the XML of the
// application's identification and application records and of the workspace's mid-office, offer
// and mask data, then the flight and its vacancy session when there is a flight. Every value is a
// JSON string; no white space anywhere.

#include "net/ODR_Application.h"
#include "net/ODR_Identification.h"
#include "net/ODR_MaskData.h"
#include "net/ODR_MidOffice.h"
#include "net/ODR_OfferData.h"
#include "platform/CString.h"

class CWebMaskJson
{
public:
    struct Parts
    {
        const CODR_Identification& identification;
        const CODR_Application& application;
        const CODR_MidOffice& midOffice;
        const CODR_OfferData& offerData;  // written only when it has content
        const CODR_MaskData& maskData;
        CString flightId;  // "FlightId" and "SessionId" are written when this is not empty
        CString sessionId;
    };

    static CString Build(const Parts& parts);
};
