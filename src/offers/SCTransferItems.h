#pragma once

// The headless rules of the ServiceCenter transfer dialog: the rows a result grid hands over as
// item text, the fitting of a row's name into its label, the transfer's form body and the
// reading of the server's answers.
//
// The grids hand over their rows as records (OfferRow, HotelRow): a name, a room or a service
// text may hold any character. The item text is the older form of the same rows, still read for
// callers that have only text: items separated by '#' (every '#' starts a further item, so an
// empty text is one empty item); each item "name~code~data". Hotels (mode 1): the code is the hotel's IFF code.
// Offers (mode 2): the code is the offer id, and the data part holds 15 '|'-separated fields
// (an escaped "\|" stays inside its field): vera, veralang, datum, wochentag, dauer, hfl,
// hfl_lang, zimmerlang, zimmer, verpflegung, verplang, leistung, BaString, "total;currency",
// meerblick.

#include <optional>
#include <vector>

#include "offers/OfferRecord.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// One line of the dialog.
struct SCTransferRow
{
    CString name;  // as the label shows it: "&" doubled
    CString code;  // hotels: the IFF code; offers: the offer id
    COfferRecord record;
    // Ticked once its check answered: a free offer, and one whose vacancy the answer leaves
    // open; a booked-out offer, a failed check and a row without check stay unticked.
    bool ticked = false;
};

class CSCTransferItems
{
public:
    static constexpr int kMaxRows = 5;
    static constexpr int kModeHotels = 1;
    static constexpr int kModeOffers = 2;

    // The rows of the item text, each a copy of `templ` completed from its item; `iffList`
    // receives the hotels' codes joined by ';' (mode 1).
    static std::vector<SCTransferRow> Parse(
        const CString& items, const COfferRecord& templ, int mode, CString& iffList);
    // The row of an offer: `label` names it, the record is the offer as the grid filled it
    // (its OfferID is the row's code).
    static SCTransferRow OfferRow(const CString& label, const COfferRecord& offer);
    // The row of a hotel: a copy of `templ` under the hotel's name and IFF code.
    static SCTransferRow HotelRow(const CString& name, const CString& code, const COfferRecord& templ);
    // The hotels' codes joined by ';'.
    static CString IffList(const std::vector<SCTransferRow>& rows);
    // One to five rows, as many as the caller announced.
    static bool IsAcceptable(std::size_t rows, int expected);

    // Where a name is fitted: when the dialog is set up, when its row is finished, while its
    // check runs (the label then ends with `checking`).
    enum class EFit
    {
        SetUp,
        Finished,
        Checking,
    };
    // The label's text for `name` in a label `labelWidth` wide, `textWidth` being the measured
    // width of the name (for Checking: of the name followed by `checking`).
    static CString FitName(
        const CString& name, int labelWidth, int textWidth, EFit fit, const CString& checking = CString());

    // One '|'-field of the data part; the escaping of the pipe row.
    static std::vector<CString> SplitFields(const CString& data);

    // "job=addSCOFFER&KID=..&angebote=..&SID=..&VERSION=..&IFFSet=..&art=DLG"; each offer escaped
    // as a form value on its own, the offers joined by '#'.
    static CString TransferBody(DWORD kid, const std::vector<CString>& offers, const CString& sessionId,
        const CString& version, const CString& iffSet);
    // The body of the English-text variant that goes to the ServiceCenter page.
    static CString PageTransferBody(
        DWORD kid, const std::vector<CString>& offers, const CString& sessionId, const CString& version);

    enum class EAnswer
    {
        Count,         // "SC-COUNT:<n>": the offers the ServiceCenter now holds
        UpdateNeeded,  // "ERROR:0001"
        Limit,         // "ERROR:0002#<limit>"
        Unexpected,
    };
    struct SAnswer
    {
        EAnswer kind = EAnswer::Unexpected;
        int number = 0;
        CString limitText;  // the limit as the server wrote it
    };
    static SAnswer ReadTransferAnswer(const CString& answer);
    // What the agent is told after a transfer: the offers' names (as labels show them, "&"
    // doubled, or plain) and the count the ServiceCenter now holds.
    static CString TransferredText(const std::vector<CString>& names, int count);
    // The count of a remove-all answer "SC-Count:<n>" (any case of the marker); nothing for any
    // other answer.
    static std::optional<int> ReadRemoveAllAnswer(const CString& answer);
};
