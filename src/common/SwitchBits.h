#pragma once

// The bits of the application's switch words and of the account's feature words, named once.
// Switch word 0 (m_dwSwitches) and switch word 1 (m_dwSwitches2) come from vr.ini, the login
// and the agent's choices; feature word 0 is the application's copy of the account's first
// feature word (m_dwFeatures), feature word 1 the session's second (GetFeatures2).

#include "platform/WinTypes.h"

namespace Switch0 {
// The search carries the region list of the hotel-attribute filters ("&udfregionen=").
constexpr DWORD AttributeRegionList = 0x1;
// The search names one hotel or starts from a destination record; the result grids clear it.
constexpr DWORD OneHotelSearch = 0x2;
constexpr DWORD ScStringJson = 0x40;
constexpr DWORD UserDefaultsOnNewCustomer = 0x10;
constexpr DWORD UserDefaultsSet = 0x20;
constexpr DWORD BookedOutShown = 0x100;
constexpr DWORD ReloadServiceCenter = 0x200;
constexpr DWORD AddingWorkspace = 0x400;
constexpr DWORD NotepadWidgets = 0x1000;
constexpr DWORD FairMode = 0x2000;
constexpr DWORD GridToClipboard = 0x8000;
constexpr DWORD FullLanguageMenu = 0x10000;
constexpr DWORD WebMaskMode = 0x40000;
constexpr DWORD UrlOverrideFile = 0x80000;
constexpr DWORD FullHitsOnly = 0x100000;
constexpr DWORD DevelopmentServers = 0x200000;
constexpr DWORD CarRental = 0x400000;
constexpr DWORD ExOffers = 0x800000;
constexpr DWORD SessionTab = 0x1000000;
constexpr DWORD DebugMode = 0x2000000;
constexpr DWORD CopyOfferParams = 0x4000000;
// Offers are marked for the ServiceCenter (the offers grid's menu may remove the marks).
constexpr DWORD ServiceCenterMarks = 0x20000;
constexpr DWORD FrenchMarket = 0x80000000;
}  // namespace Switch0

namespace Switch1 {
constexpr DWORD LocalBooking = 0x1;
constexpr DWORD WebBookingMaskTest = 0x2;
constexpr DWORD AlwaysShowVacancy = 0x4;
// The search bar opened the multi-vacancy page: its offer frame asks the page which offer the
// agent chose.
constexpr DWORD MultiVacancyPage = 0x80;
constexpr DWORD SearchTestBooking = 0x8;
// The main bar asks for tour operators by the agent's operator sets, not by free text.
constexpr DWORD OperatorSetMode = 0x20;
constexpr DWORD AgencyOperatorSets = 0x40;
constexpr DWORD RevealPricing = 0x200;
constexpr DWORD OwnIrisPlus = 0x400;
constexpr DWORD MarketFranceOrUk = 0x1000;
constexpr DWORD MarketUk = 0x2000;
constexpr DWORD WaitForHtmlLoaded = 0x4000;
constexpr DWORD LogCrsExport = 0x8000;
constexpr DWORD OnlineSearchEngine = 0x10000;
constexpr DWORD IffLogging = 0x20000;
constexpr DWORD MarketUkOnly = 0x40000;
constexpr DWORD UspFreeTextRed = 0x80000;
constexpr DWORD LargeHotelImages = 0x200000;
// A web booking-mask start arrived.
constexpr DWORD WebMaskStarted = 0x100;
// The next offers request asks for alternative offers ("&action=Alternatives"), once.
constexpr DWORD AlternativeOffersOnce = 0x100000;
}  // namespace Switch1

namespace Feature0 {
constexpr DWORD AllLanguages = 0x2;
constexpr DWORD ServiceCenter = 0x4;
constexpr DWORD ShowBooking = 0x8;
constexpr DWORD AdminTool = 0x400;
constexpr DWORD InfoAndServiceCenter = 0x4000;
constexpr DWORD BookedOutFilters = 0x100000;
constexpr DWORD OwnIrisExport = 0x800000;
constexpr DWORD IrisExports = 0x3000000;
// The offers grid: booking masks of operators with a "-" code, the admin item, the price
// header that does not sort, the price comparison, the header filters, the transfer tab.
constexpr DWORD BookingMaskOperators = 0x10;
constexpr DWORD OfferAdmin = 0x80;
constexpr DWORD PriceSortLocked = 0x1000;
constexpr DWORD PriceComparison = 0x2000;
constexpr DWORD OfferHeaderFilters = 0x80000;
constexpr DWORD TransferOnlyTab = 0x40000000;
}  // namespace Feature0

namespace Feature1 {
constexpr DWORD ImageClips = 0x2;
constexpr DWORD NoOperatorSetDefault = 0x4;
// The main bar offers the xva toggle beside the free-text operators.
constexpr DWORD XvaToggle = 0x20;
constexpr DWORD AgencyDoubleClick = 0x80;
// The same bit as the offers grid reads it: product comparison and the USP panel's "allowPV".
constexpr DWORD ProductComparison = 0x80;
// A double click on an offer opens the product comparison (with the default action).
constexpr DWORD DoubleClickComparison = 0x400;
constexpr DWORD NoMarketPlaceContext = 0x2000;
constexpr DWORD HotelTags = 0x10000;
constexpr DWORD FlightsTab = 0x100000;
constexpr DWORD AgencyOperatorSets = 0x400000;
constexpr DWORD FamilyTab = 0x200000;
constexpr DWORD AttributeCache = 0x830000;  // any of them
constexpr DWORD FirstOperatorSet = 0x1000000;
}  // namespace Feature1

// Sets (on) or clears `bits` in a switch or feature word.
constexpr void SetSwitchBits(DWORD& word, DWORD bits, bool on)
{
    word = on ? (word | bits) : (word & ~bits);
}
