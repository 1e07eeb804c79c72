// Meal-plan and room bits against the shipped string tables of all five languages: the codes
// read back into bits, the British market's bit 64, and the room codes of each language.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/AppStrings.h"
#include "offers/BoardBit.h"
#include "offers/RoomBit.h"

namespace fs = std::filesystem;

namespace {

// Switches the global string folder and interface language to the shipped tables for the length of
// a scope. The constructor remembers both settings before it changes them and the destructor puts
// them back, so a test that ends early on a failed ASSERT does not pass its language on to the
// next.
class ShippedStrings
{
public:
    explicit ShippedStrings(AppLanguage language)
        : m_folder(GetAppStringFolder())
        , m_language(GetAppLanguage())
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(language);
    }
    ~ShippedStrings()
    {
        SetAppStringFolder(m_folder);
        SetAppLanguage(m_language);
    }

private:
    fs::path m_folder;
    AppLanguage m_language;
};

constexpr AppLanguage kDe = AppLanguage::German;
constexpr AppLanguage kEn = AppLanguage::English;
constexpr AppLanguage kFr = AppLanguage::French;
constexpr AppLanguage kPl = AppLanguage::Polish;
constexpr AppLanguage kNl = AppLanguage::Dutch;

// One lookup: the code is read under the given interface language and market, and value is what
// m_nValue must hold afterwards, which is 0 where found is false.
struct SFromCodeCase
{
    const char* name;
    AppLanguage language;
    const wchar_t* code;
    const wchar_t* market;
    bool found;
    int value;
};

TEST(BoardBit, FromCodeReadsTheCodesOfTheInterfaceLanguage)
{
    // A value is a single bit, for example 4 for half board, and codes match in any case. Bit 64
    // has two English codes: SC when the market is gb, HB+ elsewhere. Each is valid in its own
    // place, so HB+ with gb finds nothing.
    const SFromCodeCase cases[] = {
        {"German half board, small letters", kDe, L"hp", L"de", true, 4},
        {"German room only with umlaut, other case", kDe, L"ü", L"de", true, 1},
        {"German breakfast", kDe, L"ÜF", L"de", true, 2},
        {"German code in English is not half board", kEn, L"HP", L"de", false, 0},
        {"English half board", kEn, L"hb", L"de", true, 4},
        {"HB+ outside the British market is bit 64", kEn, L"HB+", L"de", true, 64},
        {"hb+ in small letters too", kEn, L"hb+", L"at", true, 64},
        {"HB+ in the British market is no code", kEn, L"HB+", L"gb", false, 0},
        {"HB+ in the British market, any case", kEn, L"HB+", L"GB", false, 0},
        {"SC in the British market", kEn, L"SC", L"gb", true, 64},
        {"HB+ in German is no code", kDe, L"HB+", L"de", false, 0},
        {"as per programme is not among the eight", kDe, L"LP", L"de", false, 0},
        {"empty filter text", kDe, L"", L"de", false, 0},
        {"no code at all", kFr, L"XYZ", L"fr", false, 0},
        {"French all inclusive plus", kFr, L"tc+", L"fr", true, 128},
        {"French SP is room only first", kFr, L"SP", L"fr", true, 1},
        {"Polish breakfast with accent, other case", kPl, L"NŚ", L"pl", true, 2},
        {"Polish all inclusive", kPl, L"All", L"pl", true, 16},
        {"Dutch VP is full board first", kNl, L"VP", L"nl", true, 8},
        {"Dutch breakfast", kNl, L"oo", L"nl", true, 2},
    };
    for (const SFromCodeCase& c : cases) {
        // Built anew in each pass, so the earlier settings are back before the next language is
        // set.
        ShippedStrings strings(c.language);
        CBoardBit board;
        // The odd start value shows that a failed lookup also writes, setting the value to 0.
        board.m_nValue = 99;
        EXPECT_EQ(board.FromCode(c.code, c.market), c.found) << c.name;
        EXPECT_EQ(board.m_nValue, c.value) << c.name;
    }
}

struct STextCase
{
    const char* name;
    AppLanguage language;
    int value;
    const wchar_t* market;
    const wchar_t* shortText;
    const wchar_t* longText;
};

TEST(BoardBit, TextsFollowTheLanguageAndTheBritishMarket)
{
    // The value is cut to its low 16 bits and must then be exactly one known bit. 0x10004 leaves
    // 4, half board, whereas 0, 3 and -1 leave no bit or several and fall back to the text for as
    // per programme. The British wording of bit 64 belongs to the English interface alone: German
    // shows H+ even for gb.
    const STextCase cases[] = {
        {"English bit 64 in the British market", kEn, 64, L"GB", L"SC", L"Self Catering"},
        {"English bit 64 elsewhere", kEn, 64, L"at", L"HB+", L"Half Board Plus"},
        {"English bit 64 with market de", kEn, 64, L"de", L"HB+", L"Half Board Plus"},
        {"German bit 64 in any market", kDe, 64, L"gb", L"H+", L"Halbpension plus"},
        {"German half board", kDe, 4, L"de", L"HP", L"Halbpension"},
        {"only the low 16 bits count", kDe, 0x10004, L"de", L"HP", L"Halbpension"},
        {"German 0 is as per programme", kDe, 0, L"de", L"LP", L"Laut Programm"},
        {"German -1 is as per programme", kDe, -1, L"de", L"LP", L"Laut Programm"},
        {"German 3 (two bits) is as per programme", kDe, 3, L"de", L"LP", L"Laut Programm"},
        {"English 0 is according to programme", kEn, 0, L"gb", L"AA", L"According to programme"},
        {"French full board plus", kFr, 32, L"fr", L"PC+", L"Pension complète +"},
        {"Polish as per programme", kPl, 3, L"pl", L"Jp", L"Zgodnie z Programem"},
        {"Dutch breakfast", kNl, 2, L"nl", L"OO", L"Onvernachting met ontbijt"},
    };
    for (const STextCase& c : cases) {
        ShippedStrings strings(c.language);
        CBoardBit board;
        board.m_nValue = c.value;
        EXPECT_EQ(board.GetShortText(c.market), CString(c.shortText)) << c.name;
        EXPECT_EQ(board.GetLongText(c.market), CString(c.longText)) << c.name;
    }
}

// Holds as long as the eight meal codes of a language differ from each other. A string table that
// gave two bits the same short text would fail here, because one text can lead back to one bit
// only.
TEST(BoardBit, EveryBitReadsBackFromItsOwnCodeInEveryLanguage)
{
    for (AppLanguage language : {kDe, kEn, kFr, kPl, kNl}) {
        ShippedStrings strings(language);
        // Doubling the bit from 1 to 128 visits the eight meal plans.
        for (int bit = 1; bit <= 128; bit <<= 1) {
            CBoardBit shown;
            shown.m_nValue = bit;
            CBoardBit read;
            ASSERT_TRUE(read.FromCode(shown.GetShortText(L"de"), L"de")) << AppLanguageFileCode(language) << " " << bit;
            EXPECT_EQ(read.m_nValue, bit) << AppLanguageFileCode(language);
        }
    }
}

TEST(RoomBit, EveryRoomCodeReadsBackAsItsBitInBitOrder)
{
    // The first bit whose text matches wins: Polish gives "Ap" to both the apartment and the
    // holiday flat, so "Ap" reads as the apartment there.
    for (AppLanguage language : {kDe, kEn, kFr, kPl, kNl}) {
        ShippedStrings strings(language);
        // Runs through the sixteen room bits, 1 to 0x8000.
        for (DWORD bit = 1; bit <= 0x8000; bit <<= 1) {
            const CString code = CRoomBit::GetShortText(bit);
            ASSERT_FALSE(code.IsEmpty()) << AppLanguageFileCode(language) << " " << bit;
            CRoomBit room;
            ASSERT_TRUE(room.FromCode(code)) << AppLanguageFileCode(language) << " " << bit;
            // The texts are compared and not the bits, because a code shared by two bits reads
            // back as the first of them.
            EXPECT_EQ(CRoomBit::GetShortText(room.m_dwValue), code) << AppLanguageFileCode(language) << " " << bit;
        }
    }
    ShippedStrings polish(kPl);
    CRoomBit room;
    ASSERT_TRUE(room.FromCode(L"Ap"));
    EXPECT_EQ(room.m_dwValue, 0x80u);
}

TEST(RoomBit, CodesSeaViewsAndUnknownCodes)
{
    ShippedStrings strings(kDe);
    // A short text needs exactly one room bit. 0x44 is 0x40 plus 4 and falls back to LP, while
    // 0x100040 keeps DZ because the bit above the sixteen room bits is left out. Bit 1 has LP as
    // its own text too, so LP by itself does not tell it from 0.
    struct
    {
        DWORD bits;
        const wchar_t* text;
    } const shortTexts[] = {
        {0, L"LP"},
        {0x40, L"DZ"},
        {0x44, L"LP"},      // two room bits
        {0x100040, L"DZ"},  // the sea view stands beside
        {0x1, L"LP"},
        {0x8000, L"DL"},
        {CRoomBit::kSeaView, L"LP"},
    };
    for (const auto& c : shortTexts)
        EXPECT_EQ(CRoomBit::GetShortText(c.bits), CString(c.text)) << c.bits;

    CRoomBit room;
    ASSERT_TRUE(room.FromCode(L"DZ"));
    EXPECT_EQ(room.m_dwValue, 0x40u);
    // A leftover value shows that a failed lookup clears the bits. Unlike the meal codes, room
    // codes must match in case as well.
    room.m_dwValue = 7;
    EXPECT_FALSE(room.FromCode(L"dz")) << "codes compare exactly";
    EXPECT_EQ(room.m_dwValue, 0u);
    EXPECT_FALSE(room.FromCode(L"QQ"));
    EXPECT_FALSE(room.FromCode(L""));

    // The sea view text looks at the sea view bits alone, so a room bit beside them changes
    // nothing. It needs exactly one of them: with none or several the text is empty, with no
    // fallback such as LP.
    struct
    {
        DWORD bits;
        const wchar_t* text;
    } const seaViews[] = {
        {CRoomBit::kSeaView | 0x40, L"MB"},
        {CRoomBit::kSideSeaView, L"SB"},
        {CRoomBit::kPartSeaView | 0x1, L"MSB"},
        {CRoomBit::kSeaView | CRoomBit::kSideSeaView, L""},  // several
        {0x40, L""},
        {0, L""},
    };
    for (const auto& c : seaViews)
        EXPECT_EQ(CRoomBit::GetSeaViewText(c.bits), CString(c.text)) << c.bits;

    // This object is created while the German one is still alive. It remembers German, is
    // destroyed first and restores it, after which the outer object brings back the settings from
    // before the test.
    ShippedStrings english(kEn);
    // The same bits now give English texts, so the language is looked up at each call and not kept
    // from the first one.
    EXPECT_EQ(CRoomBit::GetSeaViewText(CRoomBit::kSeaView), CString(L"SV"));
    EXPECT_EQ(CRoomBit::GetShortText(0x40), CString(L"DR"));
}

}  // namespace
