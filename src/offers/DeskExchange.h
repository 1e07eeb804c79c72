#pragma once

// The desk exchange: the search packages that colleagues provided for this agent through the
// desk application, kept by the server's desk script. Three GET requests (the package list,
// one package, delete all) and the reading of their answers. One package fills a fresh
// search-form record; a date or number in it that does not read, and a missing or blank travel
// type ("port"), are reported with their member names, and then nothing of the package reaches
// the form.

#include <optional>
#include <vector>

#include <json/json.h>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/ODDLGDATA.h"

struct SDeskPackage
{
    DWORD offerId = 0;
    CString packageType;
    CString userName;
    CString name;  // "Bezeichner"

    friend bool operator==(const SDeskPackage&, const SDeskPackage&) = default;
};

struct SDeskPackageList
{
    enum class EStatus
    {
        Listed,       // packages (possibly none)
        ServerError,  // the script answered "ERROR..."
        Unreadable    // no JSON
    };
    EStatus status = EStatus::Unreadable;
    std::vector<SDeskPackage> packages;
    CString serverText;  // the server's error text
};

struct SDeskOffer
{
    enum class EStatus
    {
        Loaded,
        InvalidFields,
        ServerError,
        Unreadable
    };
    EStatus status = EStatus::Unreadable;
    ODDLGDATA form;
    std::vector<CString> invalidFields;  // member names whose value does not read
    CString serverText;
};

class CDeskExchange
{
public:
    static CString OfferListPath(int userId);
    static CString OfferPath(int userId, DWORD offerId);
    static CString RemovePath(int userId);

    // Rows are numbered in hexadecimal from 1: "1." ... "9.", "a.", ...
    static CString RowNumber(int index);

    static SDeskPackageList ReadOfferList(const CString& answer);
    static SDeskOffer ReadOffer(const CString& answer);
    // Fills `form` (a fresh record) from the members of one package that are present.
    static void ApplyOffer(const Json::Value& offer, ODDLGDATA& form, std::vector<CString>& invalidFields);
    // Seconds since 1970 (UTC) as "DDMMYY" in local time; nothing when the text is no number.
    static std::optional<CString> DateText(const CString& seconds);
};
