// The export service's answer and the local clients' files read from arbitrary text: the reply's
// form, the port files' first lines and "Bosys_Port=", the JackPlus services file, and the
// record's bytes in the clients' code pages. Each check holds for any input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzWideInput.h"
#include "common/SecretMasking.h"
#include "export/ExportPortFiles.h"
#include "export/ExportReply.h"
#include "export/JackPlusChannel.h"
#include "export/TcpExportChannel.h"
#include "platform/CodePage.h"

namespace {

void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString text(FuzzWideInput(data, size).c_str());

    const SExportReply reply = CExportReply::Read(text);
    if (reply.kind == SExportReply::EKind::Error) {
        Check(reply.errorNumber >= 0 && !reply.errorText.IsEmpty() && reply.errorText.Find(L'\n') < 0);
        Check(CExportReply::ErrorLogLine(1, reply).Find(L"Export to Merlin-Web failed.") == 0);
    }

    const SExportPort sabre = CExportPortFiles::SabrePort(text, std::nullopt);
    Check(
        !sabre.valid || (sabre.port >= CExportPortFiles::kSabreDefault && sabre.port <= CExportPortFiles::kSabreLast));
    const SExportPort holiday = CExportPortFiles::SabreHolidayPort(text);
    Check(!holiday.valid ||
        (holiday.port >= CExportPortFiles::kSabreHolidayDefault &&
            holiday.port <= CExportPortFiles::kSabreHolidayLast));
    const SExportPort bosys = CExportPortFiles::BosysPort(text);
    Check(!bosys.valid || (bosys.port >= 1 && bosys.port <= 65535));

    const CString uri = CJackPlusChannel::UriFromServices(text);
    Check(uri.Find(L"http://") == 0 && uri.Right(1) == L"/");

    for (EAnsiCodePage codePage : {EAnsiCodePage::Windows1252, EAnsiCodePage::Windows1250}) {
        const STcpEncoding encoding = CTcpExportChannel::Encode(text, codePage);
        if (encoding.unrepresentable.empty())
            Check(CodePageToWide(encoding.bytes, codePage) == text.Std());
    }
    // The export log's redactor: a masked value ("***") grows by at most two for every four
    // characters it needs around it.
    Check(MaskSecretsForLog(text).GetLength() <= text.GetLength() + 3 * (text.GetLength() / 4 + 1));
    return 0;
}
