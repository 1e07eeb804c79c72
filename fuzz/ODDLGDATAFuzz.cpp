// The search-form record from its clipboard JSON, as anything may have put it there: a
// refused text leaves the record as it was, fixed-width fields keep their widths, and a record
// read once comes back unchanged through toJSON and fromJSON.
//   ./build-fuzz/bin/fuzz_ODDLGDATAFuzz -max_total_time=60

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzHome.h"
#include "search/ODDLGDATA.h"
#include "net/JsonText.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool ParseJson(const std::string& text, Json::Value& root)
{
    std::string errors;
    return ParseJsonText(text, root, errors);
}

// A record that differs from the default in every field kind.
ODDLGDATA Filled()
{
    ODDLGDATA record;
    record.nStars = 2;
    record.nVABit = -1;
    record.SetVA(L"ABC;DEF");
    record.strVRort = L"651";
    record.erwHotelSuche.nBewertung = 40;
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhome::DataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Json::Value value;
    if (!ParseJson(std::string(reinterpret_cast<const char*>(data), size), value))
        value = Json::Value(std::string(reinterpret_cast<const char*>(data), size));

    const ODDLGDATA before = Filled();
    ODDLGDATA record = before;
    const bool read = record.fromJSON(value);
    if (read)
        Check(value.isObject() && value.isMember("isODDLGDATA"));
    if (!read) {
        Check(record == before);
        fuzzhome::TrimApplicationLog();
        return 0;
    }
    Check(record.erwHotelSuche == before.erwHotelSuche);
    Check(record.strVA.GetLength() <= 63 && record.strPreis.GetLength() <= 7 && record.strDLC2.GetLength() <= 3);
    Check(record.strDateHin.GetLength() <= 15 && record.strDateRue.GetLength() <= 15);

    Json::Value written;
    record.toJSON(written);
    Check(written["isODDLGDATA"].asBool());
    ODDLGDATA again;
    Check(again.fromJSON(written));
    again.erwHotelSuche = record.erwHotelSuche;  // not part of the JSON form
    Check(again == record);

    // And through the text the clipboard holds.
    Json::Value reread;
    Check(ParseJson(Json::writeString(Json::StreamWriterBuilder(), written), reread));
    ODDLGDATA third;
    Check(third.fromJSON(reread));
    third.erwHotelSuche = record.erwHotelSuche;
    Check(third == record);
    return 0;
}
