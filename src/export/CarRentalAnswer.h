#pragma once

// The car-rental partner's XML answers: the car list of a station and period, and the
// regional conditions of a station. The partner is outside our control, so both readers take
// any text: a text without an XML declaration is no answer, elements are found by their exact
// names (a price element never matches the longer one that carries the cancellation price),
// and each value is cut to what the dialog shows.

#include <optional>
#include <string>
#include <vector>

#include "platform/CString.h"

// One row of the car list; a value the partner left out reads "-".
struct SRentalCar
{
    CString description;
    CString sippCode;
    CString price;
    CString priceWithCancellation;
    CString promotionPrice;
    CString promotionPriceWithCancellation;

    friend bool operator==(const SRentalCar&, const SRentalCar&) = default;
};

struct SRentalCarList
{
    CString pickup;  // the partner's station, upper case; empty when it named none
    std::vector<SRentalCar> cars;
    CString partnerError;  // the text of an "ERROR" element, when the partner refused the query
};

// How the program writes an amount for the agent: the market's currency affixes around it
// ("189,-", "£189"), and the decimal separator for an amount with cents.
struct SPriceStyle
{
    CString prefix;
    CString suffix;
    wchar_t decimalSeparator = L',';
};

class CCarRentalAnswer
{
public:
    // A partner price ("189.00", "287.50") as the program writes prices: whole amounts with the
    // market's affixes ("189,-"), cents with its decimal separator ("287,50"; the ",-" that
    // stands for no cents is left off then). A text that is no plain amount ("-", "auf Anfrage")
    // stays as it came.
    static CString PriceText(const CString& price, const SPriceStyle& style);

    static constexpr int kMaxPickup = 255;
    static constexpr int kMaxConditionText = 8191;

    // Nothing when the text is no XML answer.
    static std::optional<SRentalCarList> ReadCarList(const std::wstring& answer);
    // The condition type in upper case, an empty line and the condition text; nothing when the
    // text is no XML answer.
    static std::optional<CString> ReadConditions(const std::wstring& answer);

    // The decoded content of the first element of exactly that name in [from, to) of the
    // text; nothing when there is none. `next` (when given) gets the position after it.
    static std::optional<std::wstring> ElementText(const std::wstring& text, const std::wstring& name, std::size_t from,
        std::size_t to, std::size_t* next = nullptr);
};
