#pragma once

// The answer of the product comparison service and what the comparison makes of it: the trait
// categories ("StructCount") and the products ("Products", the base offer and its
// alternatives), the display texts written back into the products, the measured metrics of
// the comparison window, the column slots, the check cycle (the first product alone, then
// batches of three) and the merge of a vacancy check's result into its product.
//
// The answer is UTF-8 JSON. Texts are written into a product only where the server sent the
// member; numbers and JSON values are always written.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

#include "offers/ComparisonTextMeasure.h"
#include "offers/NewXmlAvailabilityAndPriceChecker.h"
#include "offers/OfferRecord.h"
#include "platform/CString.h"

struct SComparisonMetrics
{
    int columnWidth = 20;
    int lineHeight = 0;
    int labelWidth = 60;
    int minimumWidth = 0;
    int headlineHeight = 0;
    int headerHeight = 30;
    int infoHeight = 30;
    int productBlockHeight = 0;
    int flightBlockHeight = 0;
    int traitsHeight = 0;
    int margin = 10;
};

// What the comparison knows besides the answer.
struct SComparisonContext
{
    CString title;
    CString baseOfferId;
    CString travelType;  // "653" hotel only: no flight row
    CString market;      // for the board texts
    CString currencyPrefix;
    CString currencySuffix;
    // The long name of an operator code; the code itself when none is given.
    std::function<CString(const CString&)> operatorName;
};

// One vacancy check's outcome as the comparison takes it over.
struct SComparisonCheckResult
{
    CString cautions;
    CString statusText;
    int status = 0;  // 1 available, 2 booked out, 3 on request, 0 unknown
    CString sessionId;
    int totalPrice = 0;
    Json::Value priceInformation;
    Json::Value flights;
    CVacancyFlights segments;
};

class CProductComparisonAnswer
{
public:
    static constexpr int kMaxColumns = 10;
    static constexpr int kEmptyColumn = 1000;
    static constexpr int kBatchSize = 3;

    // False for text that is no JSON object with "StructCount" and "Products"; nothing is kept.
    bool Parse(const CString& answer, const SComparisonContext& context, const IComparisonTextMeasure& measure);

    const Json::Value& Products() const { return m_products; }
    Json::Value& MutableProducts() { return m_products; }
    const Json::Value& Categories() const { return m_categories; }
    int ProductCount() const;
    const SComparisonMetrics& Metrics() const { return m_metrics; }
    SComparisonMetrics& MutableMetrics() { return m_metrics; }
    // -1 without a base product.
    int BaseIndex() const { return m_base; }
    const Json::Value* Product(int index) const;
    Json::Value* MutableProduct(int index);
    const std::array<int, kMaxColumns>& Columns() const { return m_columns; }
    // The alternatives from scroll position `position` on, at most `visible` slots.
    void ScrollTo(int position, int visible);
    bool IsProductShown(int index) const;
    // The product of a slot: 0 the base, k the column k - 1; -1 for none.
    int ProductOfSlot(int slot) const;

    // The check cycle: the first product alone, then up to three more per call.
    void NextCheckBatch();
    int BatchStart() const { return m_batchStart; }
    int BatchEnd() const { return m_batchEnd; }
    int NextCheck() const { return m_nextCheck; }
    // Passes over the products of the batch that have no "KLOfferID" (they cannot be checked)
    // and returns the next product to check; -1 when the batch is done.
    int NextCheckableProduct();
    // Merges the result into the product being checked and moves on to the next; true when a
    // window metric grew.
    bool MergeCheckResult(
        const SComparisonCheckResult& result, const SComparisonContext& context, const IComparisonTextMeasure& measure);
    // Leaves the product being checked as it is (its check failed) and moves on.
    void SkipCheck() { ++m_nextCheck; }
    // Whether the check button may be enabled (it is never disabled here).
    bool CanCheckMore(bool force) const;

    // The offer the ServiceCenter gets for `product`: `offer` with the product's operator,
    // product code and the prices and flights of its check.
    static void FillOfferRecord(const Json::Value& product, COfferRecord& record, const SComparisonContext& context);

    // True when the member's text is not empty; `out` is emptied first.
    static bool GetJsonText(const Json::Value& object, const char* name, CString& out);
    static CString JsonText(const Json::Value& object, const char* name);
    // True when the member existed and now holds `text` (as UTF-8).
    static bool SetJsonText(Json::Value& object, const char* name, const CString& text);
    std::vector<std::string> GetCategoryNames() const;
    void GetSubCategories(std::vector<std::string>& out, const std::string& category) const;
    // A sub-category whose second-to-last character is "_" continues the group before it.
    static bool StartsTraitGroup(const CString& name);
    // "Room, board (BookingCode)": the underlined link line of a product.
    static CString RoomLine(const Json::Value& product, const CString& market);
    // "ProductCode, TravelType, ProgramType" without empty parts.
    static CString ProductLine(const Json::Value& product);
    // The outbound and inbound segments as two lines each, measured.
    static CString FormatFlightSegments(
        const CVacancyFlights& flights, const IComparisonTextMeasure& measure, int& heightSum, int& maxWidth);

private:
    void MeasureProduct(Json::Value& product, int index, const SComparisonContext& context,
        const IComparisonTextMeasure& measure, int& alternativeNumber, int& alternatives);
    void MeasureTraits(
        const Json::Value& product, const SComparisonContext& context, const IComparisonTextMeasure& measure);
    CString Amount(const CString& amount, const SComparisonContext& context) const;

    Json::Value m_products{Json::arrayValue};
    Json::Value m_categories{Json::arrayValue};
    SComparisonMetrics m_metrics;
    int m_base = -1;
    std::array<int, kMaxColumns> m_columns{};
    bool m_firstBatchDone = false;
    int m_batchStart = 0;
    int m_batchEnd = 0;
    int m_nextCheck = 0;
};
