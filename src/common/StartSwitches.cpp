/*
 * Turns the lines of a start file into bits of two switch words, and two feature words into a
 * readable German list. For the switches, ApplyLine normalises a line and searches kSwitchKeys,
 * and ApplyKey then changes the state that the caller passed in. For the features, FeatureRow
 * looks up one bit, and both the full list and the single-label query go through it. No state is
 * held here between calls, so bits the caller had set beforehand stay set unless a line clears
 * them.
 */
#include "common/StartSwitches.h"

#include <array>
#include <vector>

#include "common/AppPaths.h"
#include "common/AppStrings.h"
#include "common/IniReaders.h"
#include "common/StringIds.h"

namespace {

enum class SwitchAction
{
    Set,
    Clear,
    // Changes no bit but still ends the search, so "showmesse=0" leaves FairMode as it was and
    // does not clear it.
    Nothing,
    Version
};

// One row ties a key text to a bit in one of the two words. For Nothing and Version the word and
// the bit have no effect.
struct SwitchKey
{
    // Must be lower case and free of blanks, because the line is brought into that form before the
    // search.
    const wchar_t* key;
    // 0 selects `switches`, any other value `switches2`.
    int word;
    DWORD bit;
    SwitchAction action;
};

// Tested in this order; the first key found in a line decides it, so the order is part of the
// file's meaning ("showmesse=1" ends the tests before "localbooking=1" is looked at).
constexpr SwitchKey kSwitchKeys[] = {
    {L"vr_scstring=json", 0, Switch0::ScStringJson, SwitchAction::Set},
    {L"vr_scstring=pipe", 0, Switch0::ScStringJson, SwitchAction::Clear},
    {L"vr_gridtoclip=1", 0, Switch0::GridToClipboard, SwitchAction::Set},
    {L"showlanguagemenu=1", 0, Switch0::FullLanguageMenu, SwitchAction::Set},
    {L"showsessiontab=1", 0, Switch0::SessionTab, SwitchAction::Set},
    {L"showmesse=1", 0, Switch0::FairMode, SwitchAction::Set},
    {L"showmesse=0", 0, 0, SwitchAction::Nothing},
    {L"setdebug=1", 0, Switch0::DebugMode, SwitchAction::Set},
    {L"setcopyofferparam=1", 0, Switch0::CopyOfferParams, SwitchAction::Set},
    {L"lokalbooking=1", 1, Switch1::LocalBooking, SwitchAction::Set},
    {L"localbooking=1", 1, Switch1::LocalBooking, SwitchAction::Set},
    {L"lokalbooking=0", 1, Switch1::LocalBooking, SwitchAction::Clear},
    {L"localbooking=0", 1, Switch1::LocalBooking, SwitchAction::Clear},
    {L"allwaysshowvakanz=1", 1, Switch1::AlwaysShowVacancy, SwitchAction::Set},
    {L"alwaysshowvakanz=1", 1, Switch1::AlwaysShowVacancy, SwitchAction::Set},
    {L"webbookingmask_target=test", 1, Switch1::WebBookingMaskTest, SwitchAction::Set},
    {L"webbookingmask_target=production", 1, Switch1::WebBookingMaskTest, SwitchAction::Clear},
    {L"searchtestbooking=1", 1, Switch1::SearchTestBooking, SwitchAction::Set},
    {L"revealpricing=1", 1, Switch1::RevealPricing, SwitchAction::Set},
    {L"vr2_own_irisplus=1", 1, Switch1::OwnIrisPlus, SwitchAction::Set},
    {L"wait_for_html_loaded=1", 1, Switch1::WaitForHtmlLoaded, SwitchAction::Set},
    {L"log_crs_export=1", 1, Switch1::LogCrsExport, SwitchAction::Set},
    {L"use_online_searchengine=1", 1, Switch1::OnlineSearchEngine, SwitchAction::Set},
    {L"ifflogging=1", 1, Switch1::IffLogging, SwitchAction::Set},
    {L"versionnumber=", 0, 0, SwitchAction::Version},
    {L"usp_freitext_rot=1", 1, Switch1::UspFreeTextRed, SwitchAction::Set},
};

// A bit the table has no row for at all (unlike a row without a label, which warns when its bit
// is set): it adds nothing to the list.
constexpr const wchar_t* kNoRow = L"";

// The position of a row is its bit number, so inserting or removing one shifts the labels of all
// higher bits. Bit 3, for example, is null: clear, it is left out of the list; set, it gives the
// warning line.
constexpr std::array<const wchar_t*, 32> kFeatureLabels0 = {
    L"Nutze Premium Hotelinfobox",
    L"Zeige Vollständiges Sprachmenü",
    L"ServiceCenter verfügbar",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    L"Modul FeWo freigegeben",
    L"Logout-Script aufrufen",
    nullptr,
    L"Expediten Kürzel beim Übertrag nicht mit übergeben",
    L"Preissortierung in der Angebotsliste sperren",
    L"Feature Preisvergleich",
    L"Webfrontends anzeigen",
    L"Modul Charter gesperrt",
    L"Preisvergleich mit der gleichen Verpfelgung",
    L"Modul OneWay gesperrt",
    L"Preisvergleich mit Orginal Gewichtung",
    L"Spaltenfilter im Termingrid",
    L"Erweitertes Ausgebuchtmenü",
    L"Vollständiges Logging erlaubt",
    kNoRow,
    L"Kein Paginar Tabs im VR2 Web-Einstellungsbereich",
    L"IRIS-fähige VA wenn möglich nach IRIS",
    L"IRIS-fähige VA bei Masken anbieten (sofern IRIS vorhanden)",
    L"Wenn IRIS und TOMA dann IRIS als default vorauswählen, anstelle von TOMA",
    L"Hotelbewertung mit Smiley anzeigen",
    L"Vollständige Hotelbewertung",
    L"Modul Cruise freigegeben",
    L"Transfer Only Tab anzeigen",
    L"Übertrag in SELL TOMA ohne Reisende und Buchender",
};

// The label for bit 26 consists of two adjacent literals that the compiler joins into one. A comma
// between them would make 33 rows, too many for the array.
constexpr std::array<const wchar_t*, 32> kFeatureLabels1 = {
    L"Modul Nur Hotel sperren",
    L"Freigabe für GiataImage-Clips",
    L"VA-Set Checkboxen verstecken",
    L"Feature Hotelfarbenmenu (Admin)",
    L"Modul Städtereisen freigeben",
    L"Feature XVA-Button",
    L"Feature Volltextsuche im Kundendialog",
    L"Feature Produktvergleich",
    L"Feature Transfer-Suchbar inaktiv",
    L"Feature Hotel-Attribute inaktiv",
    L"Produktvergleich auf den Doppelklick",
    L"VR2 Dashboard inaktiv",
    L"Produktvergleich-Anfragen ohne Berücksichtigung der VA-Sets",
    L"Feature Marketplace inaktiv",
    L"Feature Family",
    L"Feature Family Hotelonly",
    L"Feature Doro-Attribute",
    L"Feature Doro-Kommentare",
    L"Feature Paginar2",
    L"Feature Farewizard inaktiv",
    L"Feature Flight-Tab",
    L"Feature Family-Tab",
    L"VA-Sets sind Agenturgesteuert.",
    L"Feature Ketten-Attribute",
    L"Bei der Suche ist immer das erste VA-Set ausgewählt",
    L"Feature Paginar2 erstellen vorausgewählt",
    L"Hotelliste enthält Weltkarten Eintrag im Kontextmenü für aufruf von Google-Maps mit "
    L"Hotel/Ort Koordinaten.",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Takes `line` by reference because the Version action cuts it down in place; the line is
// ApplyLine's own copy, so the caller's text stays unchanged.
void ApplyKey(const SwitchKey& entry, CString& line, StartSwitchState& state)
{
    DWORD& word = entry.word == 0 ? state.switches : state.switches2;
    switch (entry.action) {
    case SwitchAction::Set:
        word |= entry.bit;
        break;
    case SwitchAction::Clear:
        word &= ~entry.bit;
        break;
    case SwitchAction::Nothing:
        break;
    case SwitchAction::Version:
        // Only the key is cut out and the rest becomes the version. The line is already lowered
        // and without blanks here, so "VersionNumber=7.1 B" is stored as "7.1b".
        line.Replace(entry.key, L"");
        line.Trim();
        state.version = line;
        break;
    }
}

// The table's entry: a label, null for a row without one, or kNoRow.
const wchar_t* FeatureRow(int word, int bit)
{
    // Guards the array index below. An out-of-range word or bit is answered like a bit without a
    // row, so callers need no check of their own.
    if (bit < 0 || bit >= 32 || (word != 0 && word != 1))
        return kNoRow;
    const auto index = static_cast<std::size_t>(bit);
    return word == 0 ? kFeatureLabels0[index] : kFeatureLabels1[index];
}

// Walks the bits from 0 up, so the lines come in bit order. With features = 1 in word 0, bit 0
// gives "Nutze Premium Hotelinfobox (0,0) aktiv." and bit 1 is listed as "inaktiv".
void AppendFeatureLines(CString& text, int word, DWORD features)
{
    for (int bit = 0; bit < 32; ++bit) {
        // The one is a DWORD so that the shift to bit 31 stays within an unsigned type.
        const bool set = (features & (DWORD{1} << bit)) != 0;
        const wchar_t* label = FeatureRow(word, bit);
        // Compares pointers, not text: a row must use kNoRow itself, since another L"" literal
        // need not have the same address.
        if (label == kNoRow)
            continue;
        if (label != nullptr)
            text.AppendFormat(L"\t%s (%u,%u) %s.\n", label, word, bit, set ? L"aktiv" : L"inaktiv");
        else if (set)
            text.AppendFormat(L"\tWarnung: Unbekanntes Feature %u,%u aktiv.\n", word, bit);
    }
}

}  // namespace

void CStartSwitches::ReadStartSwitches(StartSwitchState& state)
{
    const wchar_t* path = CAppPaths::GetInstance().GetVRIniPath();
    if (path != nullptr)
        ReadStartSwitchesFrom(path, state);
}

// Lines are applied in file order, so a later line overrides an earlier one: "localbooking=1"
// followed by "localbooking=0" ends with the bit clear, and the last version line wins.
void CStartSwitches::ReadStartSwitchesFrom(const CString& path, StartSwitchState& state)
{
    std::vector<CString> lines;
    if (!ReadTextFileLines(path, lines))
        return;
    for (const CString& line : lines)
        ApplyLine(line, state);
}

// Works on a copy, since normalising and the Version action both alter the text. A line without a
// known key changes nothing.
void CStartSwitches::ApplyLine(CString line, StartSwitchState& state)
{
    line.MakeLower();
    line.Remove(L' ');
    // A "#" at any position drops the whole line, so a remark after a switch disables that switch
    // too.
    if (line.Find(L'#') >= 0)
        return;
    for (const SwitchKey& entry : kSwitchKeys) {
        if (line.Find(entry.key) >= 0) {
            ApplyKey(entry, line, state);
            // At most one key acts per line; going on would let a second key in the same line
            // change the state as well.
            return;
        }
    }
}

bool CStartSwitches::HasSearchEngineConflict(DWORD switches2)
{
    constexpr DWORD both = Switch1::LocalBooking | Switch1::SearchTestBooking;
    // Compares with the full mask because a test for non-zero would already report a conflict when
    // only one of the two bits is set.
    return (switches2 & both) == both;
}

CString CStartSwitches::SearchEngineConflictText()
{
    CString text;
    LoadAppString(text, IDS_SEARCHENGINE_CONFLICT);
    return text;
}

// Only ever adds the bit. If the path is null or the file does not open, a bit that was already
// set remains.
void CStartSwitches::DetectUrlOverrideFile(DWORD& switches)
{
    const wchar_t* path = CAppPaths::GetInstance().GetUrlsIniPath();
    if (path != nullptr && CanOpenForReading(path))
        switches |= Switch0::UrlOverrideFile;
}

CString CStartSwitches::GetFeatureDescription(DWORD features, DWORD features2)
{
    CString text;
    text.Format(L"Features: %08x, %08x\n", features, features2);
    AppendFeatureLines(text, 0, features);
    AppendFeatureLines(text, 1, features2);
    return text;
}

// Maps kNoRow to null, so the caller cannot tell a bit without a row, a row without a label and an
// out-of-range argument apart.
const wchar_t* CStartSwitches::GetFeatureLabel(int word, int bit)
{
    const wchar_t* label = FeatureRow(word, bit);
    return label == kNoRow ? nullptr : label;
}
