#pragma once

// The offer of a hand-over to the web booking mask: where it comes from, what kind of offer it is,
// its id, destination and travellers. Booking pages name it in their URL's query.

#include "net/XmlSequence.h"

class CODR_OfferData : public CXmlSequence
{
public:
    enum OfferSource
    {
        CACHE = 0,
        TOMABAUKASTEN = 1,
        TOUROPERATOR = 2,
        MIDOFFICE = 3
    };
    enum OfferType
    {
        UNKNOWN = 0,
        FLIGHT = 1,
        HOTEL = 2,
        PACKAGE = 3,
        VILLAS = 4
    };

    CString& ToXml(CString& xml) const override;
    // The id, the destination or the travellers; source and type do not count.
    bool HasContent() const override;
    void Clear() override;

    // Empties the record, then reads "offerId", "OfferDestination", "travellers", "offerType" and
    // "offerSource" from the query after the first "?" of `url`. Key names are matched exactly,
    // and so are the older words ("UNKNOWN", "FLIGHT", "HOTEL"; "CACHE", "TOMABAUKASTEN"); the
    // later ones without regard to case. Unknown words leave the cleared value.
    void ParseUrlQuery(const CString& url);
    // The same keys and words, all without regard to case, from a query of booking parameters
    // (the whole text is the query; a leading "?" or "&" does not matter).
    void ReadUrlQuery(const CString& query);

    static const wchar_t* SourceName(int source);
    static const wchar_t* TypeName(int type);

    int m_nOfferSource = CACHE;
    int m_nOfferType = UNKNOWN;
    CString m_strOfferID;
    CString m_strOfferDestination;
    CString m_strTravellers;

private:
    void ReadQuery(const CString& query, bool keysIgnoreCase, bool allWordsIgnoreCase);
};
