// The identification and application records of the web booking mask as XML fragments.
#include "net/ODR_Application.h"
#include "net/ODR_Identification.h"
#include "net/XmlSequence.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlSequenceTest, EscapesTheAmpersandFirstSoNoEntityIsEscapedTwice)
{
    // The input already contains &amp;, which is taken as plain text and becomes &amp;amp;. Were
    // the ampersand replaced last, the &lt; made from < would turn into &amp;lt;.
    EXPECT_EQ(CXmlSequence::EscapeXml(L"a&b <c> \"d\" 'e' &amp;"),
        CString(L"a&amp;b &lt;c&gt; &quot;d&quot; &#039;e&#039; &amp;amp;"));
    EXPECT_EQ(CXmlSequence::EscapeXml(L"Łódź"), CString(L"Łódź"));
}

TEST(XmlSequenceTest, IdentificationWritesSevenElementsAlwaysAndTwoWhenFilled)
{
    CODR_Identification identification;
    // The old text must be gone from the result, since ToXml replaces the string and does not
    // append to it.
    CString xml(L"left over");
    EXPECT_EQ(identification.ToXml(xml),
        CString(L"<AgencyID></AgencyID><OfficeID></OfficeID><ComputerID></ComputerID><TerminalID></TerminalID>"
                L"<TravelAgentID></TravelAgentID><KLKID></KLKID><KLCID></KLCID>"));
    // Even with its fields empty the record counts as having content, in line with the seven
    // elements just written.
    EXPECT_TRUE(identification.HasContent());

    identification.m_strAgencyID = L"A<1>";
    identification.m_strTerminalID = L"T01";
    // KLUSERID and Username were absent from the empty record; once filled they follow the seven
    // fixed elements.
    identification.m_strKLUSERID = L"77";
    identification.m_strUsername = L"O'Neil";
    EXPECT_EQ(identification.ToXml(xml),
        CString(L"<AgencyID>A&lt;1&gt;</AgencyID><OfficeID></OfficeID><ComputerID></ComputerID>"
                L"<TerminalID>T01</TerminalID><TravelAgentID></TravelAgentID><KLKID></KLKID><KLCID></KLCID>"
                L"<KLUSERID>77</KLUSERID><Username>O&#039;Neil</Username>"));

    identification.Clear();
    EXPECT_EQ(identification.m_strTerminalID, CString());
    EXPECT_EQ(identification.m_strUsername, CString());
}

TEST(XmlSequenceTest, ApplicationWritesDomainAndTarget)
{
    CODR_Application application;
    application.m_strDomain = L"reisen";
    application.m_strTarget = L"a&b";
    CString xml;
    EXPECT_EQ(application.ToXml(xml), CString(L"<Domain>reisen</Domain><Target>a&amp;b</Target>"));
    application.Clear();
    // After Clear both elements are still written, now empty, unlike the two optional ones of the
    // identification.
    EXPECT_EQ(application.ToXml(xml), CString(L"<Domain></Domain><Target></Target>"));
}

}  // namespace
