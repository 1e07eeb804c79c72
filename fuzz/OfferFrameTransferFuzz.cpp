// What an offer page hands the offer frame's transfer: the booking session (GETVELMOVACANCYDATA),
// checked against the frame's offer and then applied with the raw vacancy answer
// (GETVELMORAWVACANCYDATA) to the offer record that joins the vacancy list, as the frame does;
// and the booking id and tour operator a multi-vacancy page names for the parameter text.
//   ./build-fuzz/bin/fuzz_OfferFrameTransferFuzz -max_total_time=60
//
// Input: one byte of options (bit 0: a scheduled flight, travel type 652, else a package 654),
// then the text (FuzzWideInput) of the frame's offer id, the booking session, the raw vacancy
// answer and the record's travellers, separated by U+0001.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzWideInput.h"
#include "export/OfferFrameTransfer.h"
#include "offers/OfferRecord.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<CString> Parts(const std::wstring& text, std::size_t count)
{
    std::vector<CString> parts;
    std::size_t start = 0;
    while (parts.size() + 1 < count) {
        const std::size_t end = text.find(L'\x01', start);
        if (end == std::wstring::npos)
            break;
        parts.emplace_back(text.substr(start, end - start).c_str());
        start = end + 1;
    }
    parts.emplace_back(text.substr(start).c_str());
    parts.resize(count);
    return parts;
}

int Count(const CString& text, wchar_t c)
{
    int count = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        count += text[i] == c ? 1 : 0;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int travelType = (data[0] & 1) != 0 ? COfferFrameTransfer::kScheduledFlightTravelType : 654;
    const std::wstring text = FuzzWideInput(data + 1, size - 1);
    const std::vector<CString> parts = Parts(text, 4);
    const CString& frameOfferId = parts[0];
    const CString& session = parts[1];
    const CString& raw = parts[2];

    CString reason;
    if (!COfferFrameTransfer::CheckVacancyData(session, frameOfferId, reason)) {
        Check(!reason.IsEmpty());
    } else {
        // Only a checked session reaches the record.
        COfferRecord record;
        record.personen = parts[3];
        COfferFrameTransfer::ApplyVacancyData(record, session, raw, travelType);
        // One price per traveller at most, or the page's own list.
        Check(record.prices.unitPrices.size() <= static_cast<std::size_t>(Count(record.personen, L';')) + 1 ||
            record.prices.unitPrices.size() <= static_cast<std::size_t>(Count(session, L',')) + 1);
        static_cast<void>(record.prices.FormatUnitPrices());
    }

    // The multi-vacancy page's values: a plain value cannot add a parameter of its own.
    const CString& bookingId = parts[0];
    const CString& operatorAnswer = parts[3];
    if (COfferFrameTransfer::IsPlainParamValue(bookingId) && COfferFrameTransfer::IsPlainParamValue(operatorAnswer)) {
        const CString params = COfferFrameTransfer::PageOfferParams(bookingId, operatorAnswer, CString());
        Check(Count(params, L'&') == 3 && Count(params, L'=') == 3);
        Check(params.Find(L"&Buchungs_ID=" + bookingId + L"&veranstalter=" + operatorAnswer) == 0);
    }
    const CString code = COfferFrameTransfer::OperatorCode(operatorAnswer);
    Check(code.GetLength() <= operatorAnswer.GetLength() && code.Find(L'-') < 0);
    static_cast<void>(COfferFrameTransfer::ScreenCode(raw));
    return 0;
}
