// The requests of the login chain as the server reads them: the credential header, the login
// query, the inventory query and the numbered session values.

#include "net/LoginRequests.h"
#include "common/SwitchBits.h"

#include <gtest/gtest.h>

#include <string>

#include "net/Base64.h"
#include "platform/CodePage.h"

namespace {

// Wide texts in failure messages.
std::string Utf8(const CString& text)
{
    return WideToUtf8(text.Std());
}

std::string DecodedCredential(const CString& line)
{
    // The header is taken apart again: the fixed beginning is compared, and the rest is decoded
    // from Base64 so the tests can state the credential in plain text.
    const CString prefix(L"Authorization: Basic ");
    EXPECT_EQ(line.Left(prefix.GetLength()), prefix);
    std::string bytes;
    EXPECT_TRUE(Base64Decode(WideToUtf8(line.Mid(prefix.GetLength()).Std()), bytes));
    return bytes;
}

TEST(LoginRequestsTest, TheCredentialWritesCharactersBeyondAsciiAsReferences)
{
    EXPECT_EQ(DecodedCredential(CLoginRequests::BasicAuthorizationLine(L"jan.meier", L"Sommer-2024")),
        "jan.meier:Sommer-2024");
    // Each character beyond ASCII becomes a decimal reference, "ż" being &#380;, which leaves
    // plain ASCII bytes to encode. The colon inside the password stays as it is, since in Basic
    // authentication the first colon ends the user name.
    EXPECT_EQ(DecodedCredential(CLoginRequests::BasicAuthorizationLine(L"ewa.nowak", L"Zażółć:1")),
        "ewa.nowak:Za&#380;&#243;&#322;&#263;:1");
    // An empty password still leaves the separating colon at the end.
    EXPECT_EQ(DecodedCredential(CLoginRequests::BasicAuthorizationLine(L"Bäcker", L"")), "B&#228;cker:");
}

// Sets the fields these tests need in common and leaves the others at their defaults, so a test
// shows by its own assignments what it is about.
SLoginQuery BaseQuery()
{
    SLoginQuery query;
    query.path = L"/vr-scripts/api/login.php";
    query.version = L"5.5.9.1937";
    query.agency = L"sonne";
    query.languageName = L"LANG_GERMAN";
    return query;
}

TEST(LoginRequestsTest, TheLoginQueryCarriesTheProfileValuesEncodedAndNoPassword)
{
    SLoginQuery query = BaseQuery();
    // The ampersand has to be encoded as %26, or the server would read " meer" as the start of
    // another parameter.
    query.agency = L"sonne & meer";
    query.updateLevel = L"7b";
    query.rsystemeUser = 393222;
    query.blFerien = L"NW;BY";
    EXPECT_EQ(CLoginRequests::LoginQueryPath(query),
        CString(L"/vr-scripts/api/login.php?version=5.5.9.1937&velmora=1&agent=sonne%20%26%20meer"
                L"&UpdateLevel=7b&lang2=de&rsysteme_user2=393222&bl_ferien2=NW%3BBY&VRtyp=1"
                L"&Accept=application/json"));

    // With the fields unset, rsysteme_user2 is sent as -1 and bl_ferien2 with no value. backend_ip
    // and rolleID behave differently: they are absent from the first path above and appear here
    // because both were set.
    query = BaseQuery();
    query.mergerIp = L"10.0.0.5";
    query.roleId = 12;
    const CString path = CLoginRequests::LoginQueryPath(query);
    EXPECT_NE(path.Find(L"&rsysteme_user2=-1&bl_ferien2=&backend_ip=10.0.0.5&VRtyp=1&rolleID=12&Accept="), -1)
        << Utf8(path);
}

TEST(LoginRequestsTest, TheLanguageGoesAsItsLowerCaseCode)
{
    // English goes as "gb", an empty name falls back to "de", and a name without a code of its own
    // is sent whole in lower case. The "&" on both sides makes sure that the entire value is
    // compared and not just its beginning.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"LANG_GERMAN", L"&lang2=de&"},
        {L"LANG_FRENCH", L"&lang2=fr&"},
        {L"LANG_POLISH", L"&lang2=pl&"},
        {L"LANG_ENGLISH", L"&lang2=gb&"},
        {L"", L"&lang2=de&"},
        {L"LANG_DUTCH", L"&lang2=lang_dutch&"},
    };
    for (const auto& [name, expected] : cases) {
        SLoginQuery query = BaseQuery();
        query.languageName = name;
        EXPECT_NE(CLoginRequests::LoginQueryPath(query).Find(expected), -1) << Utf8(name);
    }
}

TEST(LoginRequestsTest, TheInventoryQueryAsksForEverySectionWithItsStoredVersion)
{
    SInventoryQuery query;
    query.path = L"/vr-scripts/api/inventory.php";
    query.sessionId = L"abc";
    // This piece is taken over as it stands, so it has to be encoded already and bring its own
    // leading "&".
    query.changedAfterQueries = L"&changed_after%5Bhoteltags%5D%5Btags%5D=12";
    // The two sections given a version of their own show that the indices meet the right
    // parameters: Airports comes out as strDLC_MD5U and ImageClips as strGIATAImageClip_MD5U.
    query.versions.fill(L"NULL");
    query.versions[StructSections::Airports] = L"0F0F";
    query.versions[StructSections::ImageClips] = L"1234";
    // The image clips are not asked for yet, so -1 is sent for them although the version 1234 is
    // stored. Switching them on further down sends the stored one.
    const CString withoutClips = CLoginRequests::InventoryPath(query);
    EXPECT_EQ(withoutClips,
        CString(L"/vr-scripts/api/inventory.php?SID=abc&changed_after%5Bhoteltags%5D%5Btags%5D=12"
                L"&strVA_MD5U=NULL&strDLC_MD5U=0F0F&strOWBLack_MD5U=NULL&strHV_MD5U=NULL&strHEMPF_MD5U=NULL"
                L"&strFavHotel_MD5U=NULL&strVAColor_MD5U=NULL&strGIATAImageClip_MD5U=-1&strDataTyp_MD5U=NULL"
                L"&strIRIS_MD5U=NULL&strBASP_MD5U=NULL"));

    query.withImageClips = true;
    // The version is already encoded and must pass through unchanged; encoding it again would turn
    // %2E into %252E.
    query.sellVersion = L"17.2%2E1";
    query.debug = true;
    const CString withClips = CLoginRequests::InventoryPath(query);
    EXPECT_NE(withClips.Find(L"&strGIATAImageClip_MD5U=1234&"), -1);
    // Cutting both sides to 44 characters compares the end of the path: SellVersion and VRModus in
    // full, and before them part of the last section.
    EXPECT_EQ(withClips.Right(44), CString(L"&strBASP_MD5U=NULL&SellVersion=17.2%2E1&VRModus=DEBUG").Right(44));
}

TEST(LoginRequestsTest, TheRestoreHeadersNameHostAndLength)
{
    // The lines are separated by a line break, and none follows the last one. The length is
    // written as passed in.
    EXPECT_EQ(CLoginRequests::ServiceCenterHeaders(L"app.velmora.example", 57),
        CString(L"Referer: Korvell_Application\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                L"Host: app.velmora.example\r\nContent-Length: 57"));
}

// Leaves the switches, addresses and client values unset, so the path built from it holds just the
// pairs that are sent without any option.
SSessionValues PlainSessionValues()
{
    SSessionValues values;
    values.path = L"/vr-scripts/api/littlejobs.php";
    values.sessionId = L"S1";
    values.features = 2097157;
    values.irisFlags = L"#CQ;1;2;3#";
    values.bauesp = L"AABT5;652;2024-01-01|CQ;655";
    values.rsKuerzel = L";;;;;;;;;;;;;;;";
    return values;
}

TEST(LoginRequestsTest, SessionValueIndicesCountOnlyThePairsSent)
{
    // Seven pairs are numbered 0 to 6 without a gap. Unset options show here as SID_MESSE 0 and
    // the offer type PIPE, and the merger address is sent even when it is empty. The brackets
    // around the index stay unencoded, whereas ";", "#" and "|" in the values are encoded.
    EXPECT_EQ(CLoginRequests::SessionValuesPath(PlainSessionValues()),
        CString(L"/vr-scripts/api/littlejobs.php?job=set_sessionvalue&SID=S1"
                L"&SIDkey[0]=SID_SpezFunktion&SIDvalue[0]=2097157"
                L"&SIDkey[1]=SID_MESSE&SIDvalue[1]=0"
                L"&SIDkey[2]=SID_CrsIrisSet&SIDvalue[2]=%23CQ%3B1%3B2%3B3%23"
                L"&SIDkey[3]=SID_CrsTomaSperrSet&SIDvalue[3]=AABT5%3B652%3B2024-01-01%7CCQ%3B655"
                L"&SIDkey[4]=SID_RSKuerzel&SIDvalue[4]=%3B%3B%3B%3B%3B%3B%3B%3B%3B%3B%3B%3B%3B%3B%3B"
                L"&SIDkey[5]=SID_scOfferTyp&SIDvalue[5]=PIPE"
                L"&SIDkey[6]=SID_MERGER_IP&SIDvalue[6]="));
}

TEST(LoginRequestsTest, EveryOptionalSessionValueTakesTheNextIndex)
{
    SSessionValues values = PlainSessionValues();
    // The debug switch adds a pair at index 2, which moves SID_CrsIrisSet from 2 to 3 and those
    // behind it along. The other two switches add nothing; they change values, SID_MESSE to 1 and
    // the offer type to JSON.
    values.switches = Switch0::FairMode | Switch0::DebugMode | Switch0::ScStringJson;
    // The bit words are sent as decimal numbers: 0x40 arrives as 64, and 0x10 in the next line as
    // 16.
    values.switches2 = 0x40;
    values.installedClients = 0x10;
    values.bosysName = CString(L"Büro Süd");
    values.paginarUrl = L"http://hotelinfo.example/webservice/paginar/";
    values.serviceCenterUrl = L"http://booking.example/dmc/";
    values.mergerIp = L"10.1.2.3";
    const CString path = CLoginRequests::SessionValuesPath(values);
    const wchar_t* expected[] = {
        L"&SIDkey[0]=SID_SpezFunktion&",
        L"&SIDkey[1]=SID_MESSE&SIDvalue[1]=1&",
        L"&SIDkey[2]=SID_VRModus&SIDvalue[2]=DEBUG&",
        L"&SIDkey[3]=SID_CrsIrisSet&",
        L"&SIDkey[4]=SID_CrsTomaSperrSet&",
        L"&SIDkey[5]=SID_RSKuerzel&",
        L"&SIDkey[6]=SID_KLURL%5BPaginar2%5D&SIDvalue[6]=http:%2F%2Fhotelinfo.example%2Fwebservice%2Fpaginar%2F&",
        L"&SIDkey[7]=SID_KLURL%5BServiceCenter%5D&SIDvalue[7]=http:%2F%2Fbooking.example%2Fdmc%2F&",
        L"&SIDkey[8]=SID_scOfferTyp&SIDvalue[8]=JSON&",
        L"&SIDkey[9]=SID_SettingBit2&SIDvalue[9]=64&",
        L"&SIDkey[10]=SID_MidOfficeIrisBit&SIDvalue[10]=16&",
        L"&SIDkey[11]=SID_BosysName&SIDvalue[11]=B%C3%BCro%20S%C3%BCd&",
    };
    // Each piece must be found behind the one before it, which checks the order along with the
    // content. A piece that is not found gives -1, and that is not greater than even this start
    // value.
    int previous = -1;
    for (const wchar_t* piece : expected) {
        const int at = path.Find(piece);
        EXPECT_GT(at, previous) << Utf8(piece) << " in " << Utf8(path);
        previous = at;
    }
    // The last pair has no "&" behind it and is therefore compared with the end of the path. The
    // 42 characters include the index 12 and the whole address.
    EXPECT_EQ(path.Right(42), CString(L"&SIDkey[12]=SID_MERGER_IP&SIDvalue[12]=10.1.2.3").Right(42));
}

TEST(LoginRequestsTest, SwitchWordOneCountsOnlyWhenPositiveAsASignedNumber)
{
    SSessionValues values = PlainSessionValues();
    // As a signed 32-bit number this is -2147483648. It is not positive, so the pair is left out
    // although a bit is set.
    values.switches2 = 0x80000000;
    EXPECT_EQ(CLoginRequests::SessionValuesPath(values).Find(L"SID_SettingBit2"), -1);
    // The installed clients are still unset here, so this name must not be sent on its own
    // account.
    values.bosysName = CString(L"ignored");
    EXPECT_EQ(CLoginRequests::SessionValuesPath(values).Find(L"SID_BosysName"), -1)
        << "the bosys name follows only the installed-clients pair";
}

}  // namespace
