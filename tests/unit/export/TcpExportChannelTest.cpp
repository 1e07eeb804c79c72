// The TCP record's bytes: one byte per character in the client's code page; characters the code
// page cannot hold are found, never replaced silently.
#include <gtest/gtest.h>

#include "export/TcpExportChannel.h"

namespace {

TEST(TcpExportEncoding, BytesInTheClientsCodePage)
{
    const struct
    {
        const wchar_t* text;
        EAnsiCodePage codePage;
        std::string bytes;
        std::wstring unrepresentable;
    } cases[] = {
        {L"Zürich", EAnsiCodePage::Windows1252, "Z\xFCrich", L""},
        {L"ä", EAnsiCodePage::Windows1252, "\xE4", L""},
        {L"1299 €", EAnsiCodePage::Windows1252, "1299 \x80", L""},
        {L"€", EAnsiCodePage::Windows1250, "\x80", L""},
        {L"a\r\nb", EAnsiCodePage::Windows1252, "a\r\nb", L""},
        {L"Łódź", EAnsiCodePage::Windows1250,
            "\xA3\xF3"
            "d\x9F",
            L""},
        {L"Łódź ł", EAnsiCodePage::Windows1252,
            "?\xF3"
            "d? ?",
            L"Łźł"},
        {L"日本", EAnsiCodePage::Windows1252, "??", L"日本"},
        {L"\x0081", EAnsiCodePage::Windows1252, "\x81", L""},
    };
    for (const auto& c : cases) {
        const STcpEncoding encoding = CTcpExportChannel::Encode(c.text, c.codePage);
        EXPECT_EQ(encoding.bytes, c.bytes) << c.text;
        EXPECT_EQ(encoding.unrepresentable, c.unrepresentable) << c.text;
    }
}

TEST(TcpExportEncoding, NothingListenedConnectFails)
{
    // Port 1 on the loopback: nobody listens there in a test run.
    const STcpExportResult result = CTcpExportChannel::Send(1, "x", std::chrono::milliseconds(500));
    EXPECT_EQ(result.status, STcpExportResult::EStatus::ConnectFailed);
    EXPECT_NE(result.systemError, 0);
    EXPECT_EQ(CTcpExportChannel::Send(0, "x", std::chrono::milliseconds(500)).status,
        STcpExportResult::EStatus::ConnectFailed);
}

}  // namespace
