/*
 * Offers one record to a DDE client and returns whether it was taken, with a log line and an agent
 * message on each failure. Availability and encoding are checked before the session opens, so
 * those returns have nothing to undo. Once Initialize has succeeded, control runs through to
 * Uninitialize, whether or not the connection or the poke worked.
 */
#include "export/BumaDdeExport.h"

#include "export/ExportStringIds.h"
#include "export/ExportMessageText.h"
#include "export/ExportType.h"
#include "export/TcpExportChannel.h"

bool CBumaDdeExport::ExportViaDde(
    IDdeClient& client, const CString& record, EAnsiCodePage codePage, IExportFeedback& feedback)
{
    if (!client.IsAvailable()) {
        feedback.Log(L"BUMA export: no DDE client on this computer");
        feedback.Tell(IDS_EXPORT_CLIENT_UNAVAILABLE, CExportMessageText::TargetName(exporttype::kBuma));
        return false;
    }
    const STcpEncoding encoding = CTcpExportChannel::Encode(record, codePage);
    if (!encoding.unrepresentable.empty()) {
        feedback.Log(L"BUMA export: characters the client cannot take: " + CString(encoding.unrepresentable.c_str()));
        feedback.Tell(IDS_EXPORT_UNREPRESENTABLE, CString(encoding.unrepresentable.c_str()));
        return false;
    }
    if (!client.Initialize()) {
        feedback.Log(L"BUMA export: DDE initialisation failed");
        feedback.Tell(IDS_EXPORT_BUMA_FAILED, {});
        return false;
    }
    bool delivered = false;
    if (client.Connect(L"STINET", L"RESERVATION")) {
        std::string data = encoding.bytes;
        // std::string counts the added zero in its size, so 10 bytes of text are poked as 11.
        data += '\0';
        delivered = client.Poke(L"LAMISRECORD", data);
        client.Disconnect();
    }
    client.Uninitialize();
    if (!delivered) {
        feedback.Log(L"BUMA export: the client did not take the record");
        feedback.Tell(IDS_EXPORT_BUMA_FAILED, {});
    }
    return delivered;
}
