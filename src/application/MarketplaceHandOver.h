#pragma once

// The offer the agent picks on the market place page (window.external.NotifySelectedOffer): a
// JSON text with the search context ("search", required) and the chosen offer ("offer"). This
// class reads it and turns it into the workspace's "&mp_…" parameters and its search form; the
// frame picks the tab and starts the search.

#include <cstdint>
#include <optional>

#include "platform/CString.h"

class ODDLGDATA;

class CMarketplaceHandOver
{
public:
    enum class Result
    {
        Empty,           // nothing to do
        InvalidJson,     // log "MP-Handover Json nicht gültig."
        WrongStructure,  // log "Falsche MP-Handover Json Struktur"
        Ok
    };

    // The page's text is UTF-16 (the script's string): it is read as UTF-8 JSON, so names in
    // any script survive.
    Result Parse(const CString& text);

    // The tour-operator code up to the first "-" (without one, up to the first ";"); may be empty.
    const CString& TourOperator() const { return m_tourOperator; }
    // "<code>-Angebot"; empty without a code.
    CString TabLabel() const;
    // "&mp_campaign_id=…&mp_rule_id=…&mp_offer_idx=…&mp_offer_ids=…&mp_offer_id=…&mp_offer_price=…",
    // the texts percent-encoded as UTF-8.
    CString MarketplaceParams() const;
    // The search context into the form: port, tour operator, departure airport, stay, dates and
    // travellers. Members that are missing leave their fields as they were.
    void ApplyToForm(ODDLGDATA& form, const CString& portText) const;
    // The main bar's pending IFF filter text after the hand-over: the hotel number when there is
    // one (else `pending` as it was), then the board and room filters.
    CString IffFilterText(const CString& pending) const;

    unsigned CampaignId() const { return m_campaignId; }
    unsigned RuleId() const { return m_ruleId; }
    int OfferIndex() const { return m_offerIndex; }
    int Iff() const { return m_iff; }
    const CString& HotelName() const { return m_hotelName; }

    // "%d%m%y" of a time in seconds since 1970 in the local time zone; empty when it is no time.
    static CString LocalDateText(std::int64_t seconds);

private:
    unsigned m_campaignId = 0;
    unsigned m_ruleId = 0;
    int m_offerIndex = -1;
    CString m_offerIds;
    CString m_tourOperator;
    CString m_bookingCode;
    CString m_price;
    int m_iff = 0;
    CString m_hotelName;
    CString m_mealPlanId;
    CString m_roomId;
    std::optional<CString> m_linkDepartureAirport;
    std::optional<CString> m_abflughafen;
    std::optional<CString> m_dauer;
    std::optional<CString> m_termin;
    std::optional<CString> m_ruecktermin;
    std::optional<CString> m_personen;
};
