// The texts of export messages with their details, from the shipped string tables; each names
// the target by the caption the agent chose it by.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppStrings.h"
#include "export/ExportStringIds.h"
#include "export/ExportMessageText.h"

namespace {

// The first line of the detail may fill a place of its own: in "Bosys\nConnection refused" the
// part before the line break names the client, and the rest goes under "Error:". An empty detail
// leaves no gap or brackets behind.
TEST(ExportMessageTexts, DetailsTakeTheirPlace)
{
    SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
    SetAppLanguage(AppLanguage::English);
    EXPECT_EQ(CExportMessageText::Text(IDS_EXPORT_INTERNAL_ERROR, L"17"),
        L"An internal error occurred during the export.\nPlease try again.\n(17)");
    EXPECT_EQ(CExportMessageText::Text(IDS_EXPORT_CLIENT_NOT_RESPONDING, L"Bosys\nConnection refused"),
        L"Bosys-Client is not responding!\n\nError:\nConnection refused");
    EXPECT_EQ(CExportMessageText::Text(IDS_EXPORT_BUMA_FAILED, L""),
        L"Error:  An error has occurred during the transmission to Buma.");
    // The language is read again for each text, so the switch takes effect without reloading the
    // folder.
    SetAppLanguage(AppLanguage::German);
    EXPECT_EQ(CExportMessageText::Text(IDS_EXPORT_CLIENT_UNAVAILABLE, L"BUMA"),
        L"Der Client dieses Reservierungssystems (BUMA) ist auf diesem Computer nicht verfügbar. Das Angebot wurde "
        L"nicht übertragen.");
}

// The caption can differ from the name sent to the server: type 1 is shown as MySabre+merlin,
// while the export address calls it Merlin-Web. An unknown type keeps its number, as in
// unbekannt42.
TEST(ExportMessageTexts, NameTheTargetTheAgentChose)
{
    SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
    SetAppLanguage(AppLanguage::German);
    // The caption of the menu or combo box; a target without one by the name the server knows.
    const std::pair<int, const wchar_t*> names[] = {
        {1, L"MySabre+merlin"},
        {14, L"MySabre+merlin - IRIS.plus"},
        {23, L"Sabre Shop Holidays"},
        {15, L"Jack Plus"},
        {17, L"JackPlus - IRIS.plus"},
        {22, L"Synccess (Ziel) IRIS.plus"},
        {16, L"TAQ"},
        {42, L"unbekannt42"},
    };
    for (const auto& [type, name] : names)
        EXPECT_EQ(CExportMessageText::TargetName(type), name) << type;

    // Two names meet here: the heading carries the target the agent chose, the sentence below it
    // the client that did not answer, taken from the first line of the detail.
    EXPECT_EQ(CExportMessageText::AboutTarget(
                  L"Sabre Shop Holidays", IDS_EXPORT_CLIENT_NOT_RESPONDING, L"MerlinX\nConnection refused"),
        L"Übergabe an Sabre Shop Holidays:\n\nDer MerlinX-Client antwortet nicht.\n\nFehler:\nConnection refused");
    EXPECT_EQ(CExportMessageText::Delivered(L"Jack Plus"), L"Das Angebot wurde an Jack Plus übergeben.");
    SetAppLanguage(AppLanguage::English);
    // Heading and message are joined by an empty line; without a detail the text from the string
    // table follows unchanged.
    EXPECT_EQ(CExportMessageText::AboutTarget(L"MySabre+merlin", IDS_EXPORT_BUSY, L""),
        L"Hand-over to MySabre+merlin:\n\n" + LoadAppText(IDS_EXPORT_BUSY));
    EXPECT_EQ(CExportMessageText::Delivered(L"MySabre+merlin"), L"The offer was handed over to MySabre+merlin.");
}

}  // namespace
