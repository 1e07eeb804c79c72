// The texts of export messages with their details, from the shipped string tables.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppStrings.h"
#include "common/StringIds.h"
#include "export/ExportMessageText.h"

namespace {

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
    SetAppLanguage(AppLanguage::German);
    EXPECT_EQ(CExportMessageText::Text(IDS_EXPORT_CLIENT_UNAVAILABLE, L"BUMA"),
        L"Der Client dieses Reservierungssystems (BUMA) ist auf diesem Computer nicht verfügbar. Das Angebot wurde "
        L"nicht übertragen.");
}

}  // namespace
