// The forms of the export service's answer and the log line of its numbered error.
#include <gtest/gtest.h>

#include "export/ExportReply.h"

namespace {

TEST(ExportReplyForms, RecordErrorAndEmpty)
{
    using K = SExportReply::EKind;
    const struct
    {
        const wchar_t* reply;
        K kind;
        int number;
        const wchar_t* text;
    } cases[] = {
        {L"ERROR #17: Kein Angebot", K::Error, 17, L"Kein Angebot"},
        {L"ERROR #3:\tZeitüberschreitung\r\nrest", K::Error, 3, L"Zeitüberschreitung"},
        {L"KLEXPORT\r\nERROR #5: zweite Zeile", K::Error, 5, L"zweite Zeile"},
        {L"ERROR #99999999999999: gross", K::Error, 2147483647, L"gross"},
        {L"ERROR #: ohne Nummer", K::Record, 0, L""},
        {L"ERROR #12:kein Blank", K::Record, 0, L""},
        {L"ERROR #12: ", K::Record, 0, L""},
        {L" ERROR #1: eingerückt", K::Record, 0, L""},
        {L"ERROR:0001", K::Record, 0, L""},
        {L"<OFFER/>", K::Record, 0, L""},
        {L"", K::Empty, 0, L""},
        {L" \r\n\t", K::Empty, 0, L""},
    };
    for (const auto& c : cases) {
        const SExportReply reply = CExportReply::Read(c.reply);
        EXPECT_EQ(reply.kind, c.kind) << c.reply;
        EXPECT_EQ(reply.errorNumber, c.number) << c.reply;
        EXPECT_EQ(reply.errorText, c.text) << c.reply;
    }
}

TEST(ExportReplyForms, ErrorLogLineNamesTheTarget)
{
    const SExportReply reply = CExportReply::Read(L"ERROR #17: Kein Angebot");
    EXPECT_EQ(CExportReply::ErrorLogLine(1, reply), L"Export to Merlin-Web failed. (#17, Kein Angebot)");
}

}  // namespace
