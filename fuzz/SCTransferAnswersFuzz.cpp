// What the ServiceCenter transfer reads: the answers of "addSCOFFER" and of the remove-all, the
// item text of the transfer dialog and its '|' fields. A limit is only ever read from an answer
// that carries one; at most five rows come from any item text.
//   ./build-fuzz/bin/fuzz_SCTransferAnswersFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "common/SecretMasking.h"
#include "offers/OfferRecord.h"
#include "offers/SCTransferItems.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString text(FuzzWideInput(data, size));
    const CSCTransferItems::SAnswer answer = CSCTransferItems::ReadTransferAnswer(text);
    Check(answer.kind == CSCTransferItems::EAnswer::Limit || answer.limitText.IsEmpty());
    static_cast<void>(CSCTransferItems::ReadRemoveAllAnswer(text));
    static_cast<void>(CSCTransferItems::SplitFields(text));
    CString iffList;
    const COfferRecord templ;
    const int mode = size % 2 == 0 ? CSCTransferItems::kModeHotels : CSCTransferItems::kModeOffers;
    const std::vector<SCTransferRow> rows = CSCTransferItems::Parse(text, templ, mode, iffList);
    static_cast<void>(CSCTransferItems::IsAcceptable(rows.size(), static_cast<int>(size % 7)));
    // The body of a log line never shows the session id that went into it.
    RememberSessionIdForLog(L"SECRETSESSION0123456789abcdef012");
    const CString body = CSCTransferItems::TransferBody(4711, {text}, L"SECRETSESSION0123456789abcdef012", L"5", L"");
    Check(MaskSecretsForLog(body).Find(L"SECRETSESSION0123456789abcdef012") < 0);
    return 0;
}
