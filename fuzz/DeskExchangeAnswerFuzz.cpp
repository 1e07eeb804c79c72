// Feeds arbitrary text to the desk exchange's readers: the package list and one package with
// its mapping onto the search form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "offers/DeskExchange.h"
#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString text(Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size)));
    (void)CDeskExchange::ReadOfferList(text);
    const SDeskOffer offer = CDeskExchange::ReadOffer(text);
    // A package that does not read leaves the form as it was made.
    if (offer.status != SDeskOffer::EStatus::Loaded && !(offer.form == ODDLGDATA()))
        __builtin_trap();
    (void)CDeskExchange::DateText(text.Left(24));
    return 0;
}
