#include "offers/OfferRecord.h"

namespace {

template <typename Count> int CountParts(const CString& list, Count counts)
{
    int n = 0;
    int start = 0;
    const int length = list.GetLength();
    while (start <= length) {
        int end = list.Find(L';', start);
        if (end < 0)
            end = length;
        const CString part = list.Mid(start, end - start);
        if (counts(part))
            ++n;
        start = end + 1;
    }
    return n;
}

}  // namespace

int COfferRecord::CountTravellers() const
{
    return CountParts(personen, [](const CString& part) { return !part.IsEmpty(); });
}

int COfferRecord::CountAdults() const
{
    return CountParts(personen, [](const CString& part) { return part == L"25"; });
}
