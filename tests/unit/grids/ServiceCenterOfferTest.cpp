// The rows an offers grid hands to the ServiceCenter transfer dialog: each offer's record travels
// whole under its label, whatever characters its texts hold.
#include "grids/ServiceCenterOffer.h"

#include <gtest/gtest.h>

#include "common/AppStrings.h"

namespace {

class ServiceCenterOffer : public ::testing::Test
{
protected:
    ServiceCenterOffer()
    {
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
    }
};

TEST_F(ServiceCenterOffer, EveryTextOfTheOfferReachesTheDialogAsItWas)
{
    // The separators of the former item text ('#' between rows, '~' between label, code and data,
    // '|' between fields) and the characters a label or a page treats specially.
    const struct
    {
        const char* what;
        const wchar_t* text;
    } cases[] = {
        {"row separator", L"Zimmer #2 mit Balkon"},
        {"part separator", L"Reisen ~ Meer"},
        {"field separator", L"Bad|WC"},
        {"escape character", L"C:\\Reise\\"},
        {"mnemonic mark", L"Sun & Fun"},
        {"all of them", L"#~|\\&#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        COfferRecord offer;
        offer.OfferID = L"4001";
        offer.vera = L"TUI";
        offer.veralang = c.text;
        offer.zimmerlang = c.text;
        offer.Zusatzleistungen = c.text;
        offer.leistung = c.text;
        offer.kunde = L"1: Meier";
        offer.personen = L"25;25";
        offer.prices.price = 999;
        offer.prices.currency = L"EUR";
        const SServiceCenterOfferCells cells{c.text, L"01.06.26", L"FRA", L"999,-"};
        const SCTransferRow row = ServiceCenterOfferRow(3, cells, offer, true);
        EXPECT_EQ(L"4001", row.code.Std());
        EXPECT_EQ(offer.veralang, row.record.veralang);
        EXPECT_EQ(offer.zimmerlang, row.record.zimmerlang);
        EXPECT_EQ(offer.Zusatzleistungen, row.record.Zusatzleistungen);
        EXPECT_EQ(offer.leistung, row.record.leistung);
        EXPECT_EQ(L"1: Meier", row.record.kunde.Std()) << "the session's part stays with the offer";
        EXPECT_EQ(999, row.record.prices.price);
        CString label = ServiceCenterOfferLabel(3, cells, true);
        EXPECT_EQ(0, label.Find(L"3) ")) << label.Std().size();
        // The dialog's label shows '&' as itself.
        label.Replace(L"&", L"&&");
        EXPECT_EQ(label, row.name);
    }
}

TEST_F(ServiceCenterOffer, TheLabelNamesTheAirportOnlyWhenAsked)
{
    const SServiceCenterOfferCells cells{L"TUI", L"01.06.26", L"FRA", L"999,-"};
    EXPECT_EQ(L"1) TUI am 01.06.26 ab FRA für 999,-", ServiceCenterOfferLabel(1, cells, true).Std());
    EXPECT_EQ(L"2) TUI am 01.06.26 für 999,-", ServiceCenterOfferLabel(2, cells, false).Std());
}

}  // namespace
