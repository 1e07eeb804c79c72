// What a page sends through the bridge as a command text (CPageCommand) and every reading of it:
// fields, place lists, page size, ServiceCenter count, full-text search, special offers, export
// requests, and its log line, which never shows the session id.
//   ./build-fuzz/bin/fuzz_PageCommandFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "common/SecretMasking.h"
#include "search/PageCommand.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CPageCommand command{CString(FuzzWideInput(data, size))};
    for (int index = -1; index < 12; ++index)
        static_cast<void>(command.Field(index));
    static_cast<void>(command.Word());
    static_cast<void>(CPageCommand::SubField(command.Text(), static_cast<int>(size % 5), L','));
    static_cast<void>(CPageCommand::ReadNumber(command.Field(1)));
    static_cast<void>(MapPlaceList(command));
    static_cast<void>(ReadPageSize(command.Field(1)));
    static_cast<void>(ReadServiceCenterCount(command.Field(1)));
    static_cast<void>(FullTextSearchOf(command));
    static_cast<void>(SpecialOfferOf(command));
    static_cast<void>(ExportRequestOf(command));
    // The log's redactor hides the session id wherever a page puts it into a command.
    const CString sessionId = L"0123456789abcdefSESSION789abcdef";
    static const bool remembered = (RememberSessionIdForLog(sessionId), true);
    static_cast<void>(remembered);
    Check(MaskSecretsForLog(command.LogLine()).Find(sessionId) < 0);
    return 0;
}
