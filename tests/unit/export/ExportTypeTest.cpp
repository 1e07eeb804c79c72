// Export type names, channels, and the Merlin targets of the Polish market.
#include <gtest/gtest.h>

#include <string>

#include "export/ExportTracker.h"
#include "export/ExportType.h"

namespace {

// Checks the fixed tables behind an export type: the name written into a request, the channel that
// delivers it, the type that takes its place in the Polish market, and the screen and origin codes
// of the tracker. Each test walks a table of numbers, including some that have no entry, so that
// the fallback results are held as firmly as the known ones. The functions depend only on their
// arguments or on the tracker's two numbers, so the order of the cases does not matter.
TEST(ExportTypeNames, NameOfEveryTypeTheServerKnows)
{
    // A number without a name becomes "unbekannt" plus the number, sign included, so -1 gives
    // unbekannt-1. Type 26 takes this form too, although the target choice can offer it.
    const struct
    {
        int type;
        const wchar_t* name;
    } cases[] = {
        {0, L"Merlin+Office"},
        {1, L"Merlin-Web"},
        {3, L"Amadeus+Vista"},
        {6, L"tessup_de"},
        {7, L"lorvin_de"},
        {9, L"BUMA"},
        {10, L"Amadeus+Vista-IRIS"},
        {11, L"MerlinPL"},
        {12, L"Airob"},
        {13, L"CETS"},
        {14, L"MySabre+merlin+IRIS"},
        {15, L"JackPlus"},
        {16, L"TAQ"},
        {17, L"JACKPLUS+IRIS"},
        {20, L"bosys"},
        {21, L"bosys+IRIS"},
        {22, L"Synccess+IRIS"},
        {23, L"Sabre_Shop_Holiday"},
        {24, L"Sabre_Shop_Holiday_IRIS"},
        {26, L"unbekannt26"},
        {27, L"CETS-IRIS"},
        {100, L"KL-Buchungsmaske"},
        {42, L"unbekannt42"},
        {-1, L"unbekannt-1"},
    };
    for (const auto& c : cases) {
        // Starting with "x" shows that the function appends: the old text stays, then come the
        // prefix and the name.
        std::wstring out = L"x";
        AppendExportTypeName(out, c.type, L"&crs=");
        EXPECT_EQ(out, std::wstring(L"x&crs=") + c.name) << c.type;
    }
}

TEST(ExportTypeChannels, EachTargetHasItsChannel)
{
    // An IRIS type shares the channel of its plain type, as 14 does with 1 and 21 with 20. None
    // marks types that have a name or a place in the choice but no channel here, such as 0, 6, 11
    // and 26.
    const struct
    {
        int type;
        EExportChannel channel;
    } cases[] = {
        {0, EExportChannel::None},
        {1, EExportChannel::TcpSabre},
        {14, EExportChannel::TcpSabre},
        {3, EExportChannel::SellingPlatform},
        {10, EExportChannel::SellingPlatform},
        {9, EExportChannel::Dde},
        {11, EExportChannel::None},
        {12, EExportChannel::AirobPage},
        {13, EExportChannel::Cets},
        {27, EExportChannel::Cets},
        {15, EExportChannel::JackPlus},
        {17, EExportChannel::JackPlus},
        {16, EExportChannel::TaqMask},
        {20, EExportChannel::TcpBosys},
        {21, EExportChannel::TcpBosys},
        {22, EExportChannel::TcpSynccess},
        {23, EExportChannel::TcpSabreHoliday},
        {24, EExportChannel::TcpSabreHoliday},
        {100, EExportChannel::OwnBookingMask},
        {6, EExportChannel::None},
        {26, EExportChannel::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportChannelOf(c.type), c.channel) << c.type;
}

TEST(ExportTypeChannels, PolishMerlinTargetsCannotBeDelivered)
{
    // In the Polish market types 0, 1 and 11 all become 11, whose channel is None in the test
    // above. The country is given in small and in capital letters, so case must not matter.
    for (int type : {0, 1, 11}) {
        EXPECT_EQ(EffectiveExportType(type, L"pl"), 11) << type;
        EXPECT_FALSE(CanDeliverExport(type, L"PL")) << type;
    }
    EXPECT_TRUE(CanDeliverExport(1, L"DE"));
    EXPECT_EQ(EffectiveExportType(1, L"DE"), 1);
    // Being Polish does not block delivery as such: type 20 still goes out.
    EXPECT_TRUE(CanDeliverExport(20, L"PL"));
}

TEST(ExportTrackerCodes, ScreenAndOriginTexts)
{
    // Screens 1 to 7 have a code and 8 falls back to "---". Origins 1 to 4 have one; 0, 5 and -1
    // give "1--", which keeps the leading 1.
    const struct
    {
        int screen;
        int origin;
        const wchar_t* tracker1;
        const wchar_t* tracker2;
    } cases[] = {
        {1, 1, L"PV", L"1BE"},
        {2, 2, L"PSV", L"1MP"},
        {3, 3, L"BA", L"1FA"},
        {4, 4, L"MBA", L"1FL"},
        {5, 0, L"SC", L"1--"},
        {6, 5, L"VL", L"1--"},
        {7, -1, L"MW", L"1--"},
        {8, 0, L"---", L"1--"},
    };
    for (const auto& c : cases) {
        // The tracker takes the origin first and the screen second, the reverse of the columns
        // above; both are int, so a swap would compile.
        ExportTracker tracker{c.origin, c.screen};
        CString screen;
        CString origin;
        EXPECT_EQ(tracker.GetScreenCode(screen), c.tracker1);
        EXPECT_EQ(tracker.GetOriginCode(origin), c.tracker2);
    }
}

}  // namespace
