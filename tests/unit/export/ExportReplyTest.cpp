// The forms of the export service's answer and the log line of its numbered error. Only text is
// a record: random bytes under status 200 are no client's record.
#include <gtest/gtest.h>

#include <vector>

#include "export/ExportReply.h"

namespace {

// Feeds literal answers to CExportReply::Read and compares the kind, error number and error text
// it makes of them. Text that counts as a record can then go to EmptyFields, which names the
// fields without a value, and a reply of the error kind goes to ErrorLogLine for its log text. The
// calls work only on the text and values passed in, so the cases need no fixture and no order.
TEST(ExportReplyForms, RecordErrorEmptyAndUnreadable)
{
    using K = SExportReply::EKind;
    // An error needs "ERROR #", digits, a colon, a blank or tab and some text, at the start of a
    // line; a near miss counts as a record. An error line is found behind other lines too, and
    // wins even when control characters precede it.
    const struct
    {
        const wchar_t* reply;
        K kind;
        // A number too large for int is held at 2147483647, as 99999999999999 shows; replies that
        // are no error leave 0.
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
        {L"KLEXPORT Merlin-Web TOMA\r\nPREIS=499 \u20AC\r\nORT=M\u00E1laga\r\n", K::Record, 0, L""},
        {L"KLEXPORT\x01\x02TOMA", K::Unreadable, 0, L""},
        {L"VA=T\uFFFDI", K::Unreadable, 0, L""},
        {L"VA=\u0085TUI", K::Unreadable, 0, L""},
        {L"VA=TUI\x7F", K::Unreadable, 0, L""},
        {L"\x1B\r\nERROR #4: nach Bytes", K::Error, 4, L"nach Bytes"},
    };
    for (const auto& c : cases) {
        const SExportReply reply = CExportReply::Read(c.reply);
        EXPECT_EQ(reply.kind, c.kind) << c.reply;
        EXPECT_EQ(reply.errorNumber, c.number) << c.reply;
        EXPECT_EQ(reply.errorText, c.text) << c.reply;
    }
}

// The fields a record leaves empty, in the forms the clients take: lines, a query, XML.
TEST(ExportReplyForms, EmptyFieldsOfARecord)
{
    const struct
    {
        const wchar_t* record;
        // Names come in the order and spelling of the record. A value of blanks counts as empty,
        // XML gives no names even where its text ends in "=", and neither "a b" nor an empty name
        // counts as a field.
        std::vector<CString> empty;
    } cases[] = {
        {L"KLEXPORT Merlin-Web \r\nVA=\r\nBID=\r\nPORT=\r\nPERSONEN=\r\n", {L"VA", L"BID", L"PORT", L"PERSONEN"}},
        {L"KLEXPORT Merlin-Web TOMA\r\nVA=TUI\r\nBID=B77\r\nPORT=654\r\nPERSONEN=25;25\r\n", {}},
        {L"KLEXPORT Merlin-Web TOMA\r\nVA=TUI\r\nBID= \r\nORT=Rock & Roll\r\n", {L"BID"}},
        {L"VA=TUI\nBID=", {L"BID"}},
        {L"fill=1&ziel=TOMA&va=&bid=B77&personen=", {L"va", L"personen"}},
        {L"fill=1&ziel=TOMA&va=TUI&bid=B77&personen=25;25", {}},
        {L"xml=<OFFER Lang=\"DE\"><VA>TUI</VA><ORT>A &amp; B=</ORT></OFFER>", {}},
        {L"<?xml version='1.0'?><TourOperator>HOLI</TourOperator>", {}},
        {L"KLEXPORT ohne Felder", {}},
        {L"a b=\r\n=\r\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CExportReply::EmptyFields(c.record), c.empty) << c.record;
}

TEST(ExportReplyForms, ErrorLogLineNamesTheTarget)
{
    const SExportReply reply = CExportReply::Read(L"ERROR #17: Kein Angebot");
    // The first argument is an export type, written as its name (1 gives Merlin-Web); number and
    // text come from the reply.
    EXPECT_EQ(CExportReply::ErrorLogLine(1, reply), L"Export to Merlin-Web failed. (#17, Kein Angebot)");
}

}  // namespace
