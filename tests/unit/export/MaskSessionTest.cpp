// The booking mask's conversation with its gateway: request documents, form bodies, log copies
// and what answers do to the mask.

#include <gtest/gtest.h>

#include "common/SecretMasking.h"
#include "export/GridKLDynamic.h"
#include "export/KLVariable.h"
#include "export/GridKLModel.h"
#include "export/MaskAnswer.h"
#include "export/MaskLayout.h"
#include "export/MaskSession.h"
#include "export/MaskXmlWriter.h"

namespace {

// Plays the mask's conversation with its gateway without a network. Login, Gateway and Answer
// supply fixed values and answer texts; a CMaskSession writes the request document and its form
// body, and ApplyAnswer parses an answer, takes over the session's ids and fills the grid. The
// session and the grid keep their state between answers, so in several tests the order of the
// Apply calls is part of what is checked. The last test reads answers through CMaskAnswer alone.
SMaskLogin Login()
{
    SMaskLogin login;
    login.agency = L"REISEBUERO SONNE";
    login.subAgency = L"Filiale 2";
    login.customerName = L"Sonne Reisen";
    login.terminal = L"KLM4711KL";
    login.sessionId = L"s3cr3t-sid";
    login.country = L"DE";
    login.version = L"5.5.9.1937";
    login.kid = 4711;
    return login;
}

SMaskGateway Gateway()
{
    // The password holds "<" and "&", so the documents below show whether it is escaped for XML.
    return SMaskGateway{L"/merlinx/gateway", L"agency-user", L"pa<ss&word"};
}

// Header values go into SystemHeader and mask fields into MERLIN; extra is placed after both,
// directly under the root, where PageCode, jTableInfo and VariableFields are expected.
CString Answer(const std::wstring& header, const std::wstring& merlin, const std::wstring& extra = L"")
{
    return CString(L"<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<MerlinxResponse><SystemHeader>" + header +
        L"</SystemHeader><MERLIN>" + merlin + L"</MERLIN>" + extra + L"</MerlinxResponse>");
}

class MaskSession : public ::testing::Test
{
protected:
    MaskSession() { CMaskLayout::BuildMask(grid); }

    // With complete false the text counts as cut off in transfer, even if it would parse as a
    // whole document.
    SMaskAnswerOutcome Apply(const CString& text, bool complete = true)
    {
        return session.ApplyAnswer(CMaskAnswer(text), complete, grid);
    }

    CMaskSession session;
    CGridKLModel grid{CMaskLayout::kMaskRows, 0, 0};
};

TEST_F(MaskSession, FirstRequestCarriesAnEmptyTerminalAndNoIds)
{
    SMaskLogin login = Login();
    // Without a terminal the element is still sent, empty. ComputerID, KLAgentur, KLAgency and
    // KLBUCHID are left out until an answer has opened the session.
    login.terminal.Empty();
    EXPECT_EQ(session.RequestDocument(L"<Action>BA</Action>\r\n", login, Gateway()),
        L"<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<MerlinxRequest responsetype='html'>\r\n<SystemHeader>\r\n"
        L"<TerminalID></TerminalID>\r\n<User>agency-user</User>\r\n<Password>pa&lt;ss&amp;word</Password>\r\n"
        L"<Agent>REISEBUERO SONNE</Agent>\r\n<subagnr>Filiale 2</subagnr>\r\n</SystemHeader>\r\n"
        L"<MERLIN><Action>BA</Action>\r\n</MERLIN></MerlinxRequest>");
}

TEST_F(MaskSession, OpenSessionSendsItsIdsAndEndsWithCC)
{
    // Blanks around the id are trimmed, and from here on T17 replaces the terminal of the login,
    // KLM4711KL, in the requests.
    Apply(Answer(L"<TerminalID> T17 </TerminalID><ComputerID>42</ComputerID><KLBUCHID>B-9</KLBUCHID>", L""));
    EXPECT_TRUE(session.IsOpen());
    EXPECT_EQ(session.RequestDocument(L"", Login(), Gateway()),
        L"<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<MerlinxRequest responsetype='html'>\r\n<SystemHeader>\r\n"
        L"<TerminalID>T17</TerminalID>\r\n<ComputerID>42</ComputerID><KLAgentur>4711</KLAgentur>\r\n"
        L"<KLAgency>4711</KLAgency>\r\n<KLBUCHID>B-9</KLBUCHID><User>agency-user</User>\r\n"
        L"<Password>pa&lt;ss&amp;word</Password>\r\n<Agent>REISEBUERO SONNE</Agent>\r\n<subagnr>Filiale 2</subagnr>\r\n"
        L"</SystemHeader>\r\n<MERLIN></MERLIN></MerlinxRequest>");
    // The closing request carries only the two session ids, the user and the password, with CC as
    // its action; agency and booking id are left out.
    EXPECT_EQ(session.EndSessionDocument(Gateway()),
        L"<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<MerlinxRequest responsetype='html'>\r\n<SystemHeader>\r\n"
        L"<TerminalID>T17</TerminalID>\r\n<ComputerID>42</ComputerID><User>agency-user</User>\r\n"
        L"<Password>pa&lt;ss&amp;word</Password>\r\n</SystemHeader>\r\n<MERLIN><Action>CC</Action>\r\n</MERLIN>\r\n"
        L"</MerlinxRequest>");
    // Closing forgets the ids, so the computer id is back to 0 and no longer 42.
    session.Close();
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.ComputerId(), 0);
}

TEST_F(MaskSession, FormBodiesCodeOnlyTheDocument)
{
    // The umlaut must become the single byte %E4, matching the ISO-8859-1 the request documents
    // declare; UTF-8 would give two bytes. A blank in the document becomes %20, while in the other
    // fields it becomes "+".
    const CString document = L"<A>\u00e4 &amp;%</A>\r\n";
    EXPECT_EQ(CMaskSession::SendForm(document, Login(), L"651"),
        L"xml=%3CA%3E%E4%20%26amp%3B%25%3C%2FA%3E%0D%0A&ADR=merlinx.merlin.MerlinRequest&KID=4711"
        L"&agent=REISEBUERO+SONNE&kundenname=Sonne+Reisen&port=651&country=DE&VERSION=5.5.9.1937"
        L"&terminal=KLM4711KL&SID=s3cr3t-sid");
    // The closing form is shorter than the sending one: KID, agent, country and terminal are not
    // part of it.
    EXPECT_EQ(CMaskSession::EndSessionForm(L"<A/>", Login(), L"651"),
        L"xml=%3CA%2F%3E&ADR=merlinx.merlin.MerlinRequest&kundenname=Sonne+Reisen&port=651&VERSION=5.5.9.1937"
        L"&SID=s3cr3t-sid");
}

TEST_F(MaskSession, FormFieldsFromTheLoginAnswerCannotCutOrAddAField)
{
    SMaskLogin login = Login();
    // Left as they are, "&" would start a new field and "=" would split the value, and the gateway
    // would read other fields than were meant.
    login.agency = L"A&B=C";
    login.customerName = L"Sonne & Meer+Co 100%";
    login.terminal = L"T&SID=other";
    const CString send = CMaskSession::SendForm(L"<A/>", login, L"651");
    // The searched text includes the neighbouring fields, so it matches only if nothing has
    // slipped in between them.
    EXPECT_GE(send.Find(L"&agent=A%26B%3DC&kundenname=Sonne+%26+Meer%2BCo+100%25&port=651&"), 0) << send.Std();
    EXPECT_GE(send.Find(L"&terminal=T%26SID%3Dother&SID=s3cr3t-sid"), 0) << send.Std();
    const CString end = CMaskSession::EndSessionForm(L"<A/>", login, L"651");
    EXPECT_GE(end.Find(L"&kundenname=Sonne+%26+Meer%2BCo+100%25&port=651&"), 0) << end.Std();
}

TEST_F(MaskSession, LogCopiesHideSecretsAndPersonalData)
{
    const CString document =
        session.RequestDocument(L"<Name>MEIER/ANNA</Name>\r\n<LastName>Meier</LastName>\r\n<EMail>a@b.example</"
                                L"EMail>\r\n<Action>BA</Action>\r\n",
            Login(), Gateway());
    const CString logged = CMaskSession::MaskForLog(document);
    // The password is searched for in its escaped form, since that is how the document would hold
    // it.
    for (const wchar_t* secret : {L"pa&lt;ss", L"MEIER", L"Meier", L"a@b.example"})
        EXPECT_LT(logged.Find(secret), 0) << secret;
    EXPECT_GE(logged.Find(L"<Password>***</Password>"), 0);
    // Fields that are neither secret nor personal must stay readable, or the log would be of no
    // use.
    EXPECT_GE(logged.Find(L"<Action>BA</Action>"), 0);

    // What the mask log gets: the form with its document masked, through the log's redactor.
    const CString form =
        MaskSecretsForLog(CMaskSession::MaskFormForLog(document, CMaskSession::SendForm(document, Login(), L"651")));
    EXPECT_LT(form.Find(L"s3cr3t"), 0);
    // The password is coded twice on its way into the form: "<" becomes "&lt;" in the XML and then
    // "%26lt%3B" in the body, so a trace of it would start like this.
    EXPECT_LT(form.Find(L"pa%26lt"), 0);
    EXPECT_GE(form.Find(L"&SID=***"), 0);
}

TEST_F(MaskSession, AnswersThatAreNoDocumentChangeNothing)
{
    // The grid holds BA while three of the answers carry XX, so a value taken over from a refused
    // answer would show at once.
    grid.SetFieldText(L"Action", L"BA");
    struct SCase
    {
        CString text;
        bool complete;
        SMaskAnswerOutcome::EProblem problem;
    };
    // The order of the checks matters: the cut answer is well formed and is refused only because
    // complete is false. The rejected one parses and brings a terminal id, yet must neither open
    // the session nor touch the mask.
    for (const SCase& c : {SCase{L"  \r\n", true, SMaskAnswerOutcome::EProblem::Empty},
             SCase{L"<html>502 Bad Gateway</html>", true, SMaskAnswerOutcome::EProblem::NotXml},
             SCase{L"<?xml version='1.0'?><MERLIN><Action>XX</Action>", true, SMaskAnswerOutcome::EProblem::Unreadable},
             SCase{Answer(L"", L"<Action>XX</Action>"), false, SMaskAnswerOutcome::EProblem::Cut},
             SCase{Answer(L"<TerminalID>T1</TerminalID>", L"<Rejection>no</Rejection><Action>XX</Action>"), true,
                 SMaskAnswerOutcome::EProblem::Rejected}}) {
        EXPECT_EQ(Apply(c.text, c.complete).problem, c.problem) << c.text.Std().size();
        EXPECT_EQ(grid.GetFieldText(L"Action"), L"BA");
        EXPECT_FALSE(session.IsOpen());
    }
}

TEST_F(MaskSession, HeaderValuesReachTheStatusAndTheDocument)
{
    const SMaskAnswerOutcome outcome =
        Apply(Answer(L"<TerminalID>T1</TerminalID><RSystemName>MERLIN</RSystemName><KLBUCHID>77</KLBUCHID>"
                     L"<DRDocument>https://docs.example/voucher.pdf</DRDocument>",
            L"<Action>BA</Action>"));
    EXPECT_EQ(outcome.problem, SMaskAnswerOutcome::EProblem::None);
    EXPECT_EQ(outcome.systemName.value_or(L"-"), L"MERLIN");
    EXPECT_EQ(outcome.bookingId, L"77");
    EXPECT_EQ(outcome.documentUrl.value_or(L"-"), L"https://docs.example/voucher.pdf");
    EXPECT_EQ(grid.GetFieldText(L"Action"), L"BA");

    // The second answer has only the terminal id. The booking id becomes empty text, while the
    // system name has no value at all, so a caller can tell a missing name from an empty one.
    const SMaskAnswerOutcome next = Apply(Answer(L"<TerminalID>T1</TerminalID>", L""));
    EXPECT_EQ(next.bookingId, L"") << "a booking id the answer lacks is gone";
    EXPECT_FALSE(next.systemName.has_value());
}

TEST_F(MaskSession, ClearFalseKeepsWhatTheAnswerLacks)
{
    grid.SetFieldText(L"Remark", L"KEEP");
    // The answer has no Remark. With clear='false' the old text stays; with 'true' the same gap
    // empties the field.
    Apply(Answer(L"", L"<MerlinSentence clear='false'/><Action>BA</Action>"));
    EXPECT_EQ(grid.GetFieldText(L"Remark"), L"KEEP");
    Apply(Answer(L"", L"<MerlinSentence clear='true'/><Action>BA</Action>"));
    EXPECT_EQ(grid.GetFieldText(L"Remark"), L"");
}

TEST_F(MaskSession, PageCodeSetsThePagingButtons)
{
    // Code 2 allows paging forward only. The next answer has no PageCode, and that switches the
    // button off again rather than keeping the last state.
    Apply(Answer(L"", L"<Action>BA</Action>", L"<PageCode>2</PageCode>"));
    EXPECT_FALSE(grid.CanPageBack());
    EXPECT_TRUE(grid.CanPageForward());
    Apply(Answer(L"", L"<Action>BA</Action>"));
    EXPECT_FALSE(grid.CanPageForward());
}

TEST_F(MaskSession, SubMasksOpenAndClose)
{
    grid.SetFieldText(L"Remark", L"KEEP");
    grid.SetFieldText(L"TourOperator", L"OLD");
    // The field entry at row 1, column 1 with length 3 cuts its text out of the screen text, so
    // SCREEN yields SCR. In append mode the main mask keeps its Remark, but TourOperator is
    // emptied because it belongs to the header lines.
    Apply(Answer(L"", L"<ProcessNo>1</ProcessNo>",
        L"<jTableInfo mode='append'><Zusatzinfo>SCREEN</Zusatzinfo></jTableInfo>"
        L"<VariableFields><FieldEntry Row='1' Col='1' Len='3'/></VariableFields>"));
    ASSERT_NE(grid.SubMask(), nullptr);
    EXPECT_TRUE(grid.SubMask()->IsScreen());
    EXPECT_TRUE(grid.ClicksBlocked());
    EXPECT_EQ(static_cast<CGridKLDynamic*>(grid.SubMask())->Variable(0)->text, L"SCR");
    EXPECT_EQ(grid.GetFieldText(L"Remark"), L"KEEP") << "append fills only the header lines";
    EXPECT_EQ(grid.GetFieldText(L"TourOperator"), L"");

    // The same marker table without append or variable fields, together with sentence 50, replaces
    // the screen by a sub-mask whose text is read as an ordinary field.
    Apply(Answer(
        L"", L"<Action>BA</Action><MerlinSentence_50/>", L"<jTableInfo><Zusatzinfo>STATIC</Zusatzinfo></jTableInfo>"));
    ASSERT_NE(grid.SubMask(), nullptr);
    EXPECT_FALSE(grid.SubMask()->IsScreen());
    EXPECT_EQ(grid.SubMask()->GetFieldText(L"Zusatzinfo"), L"STATIC");

    // The action comes from the mask, not from the answer. Sentence 50 is in the answer and would
    // otherwise keep a sub-mask open; DI with code 350 takes precedence.
    grid.SetFieldText(L"Action", L"DI");
    Apply(Answer(L"", L"<MessageCode>350</MessageCode><MerlinSentence_50/>"));
    EXPECT_EQ(grid.SubMask(), nullptr) << "DI with 350 ends the sub-mask";

    // Opens a sub-mask again, so that the next answer can show the second way of closing one.
    Apply(Answer(L"", L"<Action>BA</Action><MerlinSentence_50/>"));
    ASSERT_NE(grid.SubMask(), nullptr);
    Apply(Answer(L"", L"<Action>BA</Action>"));
    EXPECT_EQ(grid.SubMask(), nullptr) << "an answer without sub-mask markers closes it";
}

TEST_F(MaskSession, SentenceMarkersChooseTheReadMask)
{
    grid.SetFieldText(L"Remark", L"KEEP");
    grid.SetFieldText(L"InfoBlock", L"OLD");
    // Sentence 51 reads only the information block: the Remark in the same answer is passed over.
    Apply(Answer(L"", L"<MerlinSentence_51/><Information><InfoBlock>NEW</InfoBlock></Information><Remark>X</Remark>"));
    EXPECT_EQ(grid.GetFieldText(L"InfoBlock"), L"NEW");
    EXPECT_EQ(grid.GetFieldText(L"Remark"), L"KEEP");

    // Sentence 56 does read Remark, but the information block is missing from this answer and
    // keeps the NEW of the step before.
    Apply(Answer(L"", L"<MerlinSentence_56/><Remark>X</Remark>"));
    EXPECT_EQ(grid.GetFieldText(L"Remark"), L"X");
    EXPECT_EQ(grid.GetFieldText(L"InfoBlock"), L"NEW") << "56 keeps what the answer lacks";
}

TEST(MaskAnswer, ReaderRefusesWhatItCannotTrust)
{
    std::wstring deep = L"<?xml version='1.0'?>";
    // A hundred elements are opened and none is closed; the reader must report this as unreadable
    // and not hand out a partial tree.
    for (int i = 0; i < 100; ++i)
        deep += L"<a>";
    EXPECT_EQ(CMaskAnswer(CString(deep)).Form(), CMaskAnswer::EForm::Unreadable);
    const CMaskAnswer external(
        L"<?xml version='1.0'?><!DOCTYPE r [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><r>&x;</r>");
    // Only the outcome that matters is fixed: text with an external entity must not count as a
    // document, whichever other form it gets.
    EXPECT_NE(external.Form(), CMaskAnswer::EForm::Document);
    // The text is already wide characters, so the declared encoding must not decode it again: ü
    // stays as it is, and the reference 228 becomes ä.
    const CMaskAnswer latin(L"<?xml version='1.0' encoding='ISO-8859-1'?><r a='1'>M\u00fcller &#228;</r>");
    ASSERT_TRUE(latin.IsDocument()) << latin.Error();
    EXPECT_EQ(latin.Root()->text, L"M\u00fcller \u00e4");
    EXPECT_EQ(latin.Root()->Attribute(L"a"), L"1");
}

}  // namespace
