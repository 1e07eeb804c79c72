/*
 * Turns the comparison service's JSON into products, trait categories and window metrics. Parse
 * sanitises both lists, measures the products and writes finished display texts back into them, so
 * later readers find text ready to draw. Products are known by their list position throughout: the
 * base, the column slots and the check cursor all hold such indexes. After Parse, ScrollTo refills
 * the columns, while NextCheckBatch opens a range of products to check. Within it,
 * NextCheckableProduct finds the product and MergeCheckResult or SkipCheck moves the cursor on.
 */
#include "offers/ProductComparisonAnswer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "common/AppStrings.h"
#include "net/JsonText.h"
#include "offers/BoardBit.h"
#include "offers/OffersStringIds.h"
#include "offers/ProductComparisonRequest.h"
#include "platform/CodePage.h"

namespace {

// Height added between two trait groups of one category; MeasureTraits counts one gap fewer than
// there are groups.
constexpr int kGroupGap = 5;
constexpr const char* kNameKey = "KatName";

// Raises a metric and never lowers it, so the order in which products are measured does not matter
// for widths. A fresh start needs a new SComparisonMetrics, as in Parse.
void Widen(int& metric, int value)
{
    metric = std::max(metric, value);
}

bool IsHotelOnly(const SComparisonContext& context)
{
    // Parse then keeps flightBlockHeight at 0, with neither label height nor margin.
    return context.travelType == L"653";
}

CString OperatorName(const SComparisonContext& context, const CString& code)
{
    // Calling an empty std::function throws, so the code itself stands in when the context brings
    // no lookup.
    return context.operatorName ? context.operatorName(code) : code;
}

// Whether asInt reads the value: no text, list or object, and within int.
bool IsIntNumber(const Json::Value& value)
{
    // isDouble also holds for whole numbers. 24.6 passes and is read as 24, while 2147483648 is
    // refused because asInt throws beyond int.
    return value.isNull() || value.isBool() ||
        (value.isDouble() && value.asDouble() >= INT_MIN && value.asDouble() <= INT_MAX);
}

// The categories as every reader of them takes them (names and sub-category names as text, the
// row height as a number): a "KatName" that is no text and a "height" that is no number within
// int count as missing, a sub-category that is no text as an empty name. An answer of another
// form would otherwise end the dialog with a conversion error at the first reading.
Json::Value ReadableCategories(Json::Value categories)
{
    // Handed back unchanged; GetCategoryNames, GetSubCategories and the height sum in Parse test
    // for a list themselves.
    if (!categories.isArray())
        return categories;
    for (Json::Value& category : categories) {
        if (!category.isObject())
            continue;
        // Numbers and booleans convert to text and stay. A category that loses its name here is
        // skipped by MeasureTraits, yet its height still counts in traitsHeight.
        if (category.isMember(kNameKey) && !category[kNameKey].isConvertibleTo(Json::stringValue))
            category.removeMember(kNameKey);
        if (category.isMember("height") && !IsIntNumber(category["height"]))
            category.removeMember("height");
        if (!category.isMember("SubKats") || !category["SubKats"].isArray())
            continue;
        // A bad entry is blanked, not removed, because MeasureTraits multiplies the number of
        // sub-categories by the line height.
        for (Json::Value& sub : category["SubKats"]) {
            if (!sub.isConvertibleTo(Json::stringValue))
                sub = "";
        }
    }
    return categories;
}

// The products with every entry an object: an entry of another kind (a number, a text, a list)
// counts as a product without members, which no column shows and no check asks for. Its place
// stays, so that the others keep the positions the server gave them. Every reader may then ask a
// product for its members.
Json::Value ReadableProducts(Json::Value products)
{
    // ProductCount reports 0 for anything but a list, so Product and the check cycle never index
    // into it.
    if (!products.isArray())
        return products;
    for (Json::Value& product : products) {
        if (!product.isObject())
            product = Json::Value(Json::objectValue);
    }
    return products;
}

// The text must fit 32 bytes with its terminator, otherwise strftime leaves the buffer's contents
// unspecified. The formats used here need 10 characters ("%d.%m.%Y") and 5 ("%H:%M"); a longer one
// needs a larger buffer.
CString FormatTime(const char* format, const std::tm& time)
{
    char buffer[32] = {};
    std::strftime(buffer, sizeof(buffer), format, &time);
    return CString(Utf8ToWide(buffer));
}

}  // namespace

// A number is read as its digits, so 653 gives "653". A missing member, an empty text, a list and
// an object all give false.
bool CProductComparisonAnswer::GetJsonText(const Json::Value& object, const char* name, CString& out)
{
    // Lets callers reuse one variable for several members, as DateListParams does, without
    // carrying over the previous text.
    out.Empty();
    if (object.isObject() && object.isMember(name) && object[name].isConvertibleTo(Json::stringValue))
        out = CString(Utf8ToWide(object[name].asString()));
    return !out.IsEmpty();
}

// A missing member and an empty one look alike here; callers that must tell them apart ask
// isMember first.
CString CProductComparisonAnswer::JsonText(const Json::Value& object, const char* name)
{
    CString text;
    GetJsonText(object, name, text);
    return text;
}

// Overwrites but never creates: a product sent without "TotalPrice" gets none from a check either.
// The old value's kind does not matter, so a numeric price becomes text.
bool CProductComparisonAnswer::SetJsonText(Json::Value& object, const char* name, const CString& text)
{
    if (!object.isObject() || !object.isMember(name))
        return false;
    object[name] = WideToUtf8(text.Std());
    return true;
}

// "Pool_a" has "_" at index 4 of 6 characters and continues a group; "Pool" starts one. The length
// test keeps the index from going negative, so names shorter than two characters start a group as
// well.
bool CProductComparisonAnswer::StartsTraitGroup(const CString& name)
{
    return !(name.GetLength() >= 2 && name[name.GetLength() - 2] == L'_');
}

// Names come in the server's order. Unnamed categories are left out, so a position in this list
// need not be a position in Categories().
std::vector<std::string> CProductComparisonAnswer::GetCategoryNames() const
{
    std::vector<std::string> names;
    if (!m_categories.isArray())
        return names;
    for (const Json::Value& category : m_categories)
        if (category.isObject() && category.isMember(kNameKey))
            names.push_back(JsonTextOf(category[kNameKey]));
    return names;
}

// Appends to `out` without clearing it. Only the first category of that name counts, since the
// search ends there even when it has no list of sub-categories.
void CProductComparisonAnswer::GetSubCategories(std::vector<std::string>& out, const std::string& category) const
{
    if (!m_categories.isArray())
        return;
    for (const Json::Value& entry : m_categories) {
        if (!entry.isObject() || JsonStringOr(entry, kNameKey) != category)
            continue;
        const Json::Value& subs = entry["SubKats"];
        if (subs.isArray())
            for (const Json::Value& sub : subs)
                out.push_back(JsonTextOf(sub));
        return;
    }
}

// Room "DZ", board text "HP" and booking code "A1" give "DZ, HP (A1)". Without a room the board is
// left out too, and only the booking code can appear.
CString CProductComparisonAnswer::RoomLine(const Json::Value& product, const CString& market)
{
    CString line;
    const CString room = JsonText(product, "Room");
    if (!room.IsEmpty()) {
        CBoardBit board;
        const CString boardText = JsonText(product, "BoardBit");
        // atoi yields 0 for text that does not begin with a number.
        board.m_nValue = boardText.IsEmpty() ? 0 : std::atoi(WideToUtf8(boardText.Std()).c_str());
        line = room + L", " + (boardText.IsEmpty() ? CString() : board.GetShortText(market));
    }
    const CString bookingCode = JsonText(product, "BookingCode");
    if (!bookingCode.IsEmpty())
        line += L" (" + bookingCode + L")";
    return line;
}

// "AB12" with travel type "HOT" and no program type gives "AB12, HOT". MeasureProduct stores the
// line as "ProductCode_DISPLAY", leaving the bare "ProductCode" for requests and offer records.
CString CProductComparisonAnswer::ProductLine(const Json::Value& product)
{
    CString line = JsonText(product, "ProductCode");
    for (const char* name : {"TravelType", "ProgramType"}) {
        const CString part = JsonText(product, name);
        if (!part.IsEmpty())
            line += L", " + part;
    }
    return line;
}

CString CProductComparisonAnswer::Amount(const CString& amount, const SComparisonContext& context) const
{
    // No space is inserted; the prefix and suffix must bring their own.
    return context.currencyPrefix + amount + context.currencySuffix;
}

namespace {

// An amount in the text of the string table that says what it is ("%s p.P.").
CString Labelled(UINT textId, const CString& amount)
{
    // The loaded text serves as the format string, so it must hold exactly one "%s" and no other
    // placeholder.
    CString text;
    text.Format(LoadAppText(textId).GetString(), amount.GetString());
    return text;
}

}  // namespace

bool CProductComparisonAnswer::Parse(
    const CString& answer, const SComparisonContext& context, const IComparisonTextMeasure& measure)
{
    // The service answers in UTF-8; the request service has decoded it to wide text already.
    const std::string bytes = WideToUtf8(answer.Std());
    Json::Value root;
    std::string errors;
    // Tested before any member is assigned, so after false the previous answer is still complete
    // and in use.
    if (!ParseJsonText(bytes, root, errors) || !root.isObject() || !root.isMember("StructCount") ||
        !root.isMember("Products"))
        return false;

    m_categories = ReadableCategories(root["StructCount"]);
    m_products = ReadableProducts(root["Products"]);
    // Back to the defaults first, because measuring can only widen and an earlier answer's widths
    // would otherwise remain.
    m_metrics = SComparisonMetrics();
    m_base = -1;
    // kEmptyColumn lies past the end of any list of up to 1000 products, which is how
    // ProductOfSlot recognises a free column.
    m_columns.fill(kEmptyColumn);
    m_firstBatchDone = false;
    m_batchStart = m_batchEnd = m_nextCheck = 0;

    // Two counters, because headline numbers run on through all alternatives while `alternatives`
    // stops at kMaxColumns.
    int alternativeNumber = 1;
    int alternatives = 0;
    if (m_products.isArray()) {
        for (Json::ArrayIndex j = 0; j < m_products.size(); ++j) {
            Json::Value& product = m_products[j];
            // MeasureProduct goes first: MeasureTraits uses the line height it has widened and
            // replaces flightBlockHeight only while that is still 0.
            if (product.isObject() && product.isMember("KLOfferID"))
                MeasureProduct(product, static_cast<int>(j), context, measure, alternativeNumber, alternatives);
            if (product.isObject() && product.isMember("ProductTraits"))
                MeasureTraits(product, context, measure);
        }
    }

    SComparisonMetrics& m = m_metrics;
    // Summed only now, since each product may have raised the height of a category.
    m.traitsHeight = 0;
    if (m_categories.isArray())
        for (const Json::Value& category : m_categories)
            if (category.isObject())
                m.traitsHeight += JsonIntOr(category, "height");
    // Padding is added once, after the loop, because the metrics so far hold bare text sizes. A
    // widest text of 140 with margin 10 gives a column of 160. MergeCheckResult therefore adds the
    // margins itself before comparing.
    m.headlineHeight += 9;
    m.labelWidth += 2 * m.margin;
    m.columnWidth += 2 * m.margin;
    m.productBlockHeight += 2 * m.margin;
    if (!IsHotelOnly(context))
        m.flightBlockHeight += 2 * m.margin;
    return true;
}

// Stacks the heights of the product's lines in `height`, and the tallest stack becomes
// productBlockHeight. Run it once per parsed product: it replaces "Price" and "TotalPrice" by
// labelled texts, and a second run would label those again.
void CProductComparisonAnswer::MeasureProduct(Json::Value& product, int index, const SComparisonContext& context,
    const IComparisonTextMeasure& measure, int& alternativeNumber, int& alternatives)
{
    SComparisonMetrics& m = m_metrics;
    int height = 0;
    // Carries its own margins, as Parse adds none to minimumWidth: a title 200 wide with margin 10
    // needs 200 + 20 + 60 = 280.
    if (!context.title.IsEmpty())
        Widen(m.minimumWidth, measure.Measure(EComparisonFont::Title, context.title).cx + 2 * m.margin + 60);

    if (product.isMember("TourOperator")) {
        const CString code = CProductComparisonRequest::OperatorCode(JsonText(product, "TourOperator"));
        const SIZE name = measure.Measure(EComparisonFont::Bold, OperatorName(context, code));
        Widen(m.columnWidth, name.cx);
        height += name.cy + 6;
        // The row label is the same for every product, so plain assignment of its height suffices.
        // Its width counts for hotel-only trips too.
        const SIZE flights = measure.Measure(EComparisonFont::Bold, L"Flugzeiten");
        if (!IsHotelOnly(context))
            m.flightBlockHeight = flights.cy;
        Widen(m.labelWidth, flights.cx);
    }

    const auto measureLine = [&](EComparisonFont font, const CString& text) {
        const SIZE size = measure.Measure(font, text);
        Widen(m.columnWidth, size.cx);
        return size;
    };
    const CString room = RoomLine(product, context.market);
    if (!room.IsEmpty()) {
        const SIZE size = measureLine(EComparisonFont::Normal, room);
        Widen(m.lineHeight, size.cy);
        height += size.cy;
    }
    const CString productLine = ProductLine(product);
    if (!productLine.IsEmpty()) {
        const SIZE size = measureLine(EComparisonFont::Normal, productLine);
        Widen(m.lineHeight, size.cy);
        height += size.cy;
        SetJsonText(product, "ProductCode_DISPLAY", productLine);
    }
    if (product.isMember("Price")) {
        // Read and formatted before the member is overwritten: "899" with suffix " €" and the text
        // "%s p.P." becomes "899 € p.P.".
        const CString price = Labelled(IDS_COMPARISON_PRICE_PER_PERSON, Amount(JsonText(product, "Price"), context));
        height += measureLine(EComparisonFont::Bold, price).cy;
        SetJsonText(product, "Price", price);
    }
    if (product.isMember("TotalPrice")) {
        const CString total = Labelled(IDS_COMPARISON_TOTAL_PRICE, Amount(JsonText(product, "TotalPrice"), context));
        SetJsonText(product, "TotalPrice", total);
        height += measureLine(EComparisonFont::Bold, total).cy + 4;
    }
    Widen(m.productBlockHeight, height);

    CString headline;
    // If several products carry the base id, the last one becomes the base. If none does, m_base
    // stays -1.
    if (JsonText(product, "KLOfferID") == context.baseOfferId) {
        m_base = index;
        headline = L"Basis - Angebot";
    } else {
        // Later alternatives still get their number, but no column until ScrollTo reaches them.
        if (alternatives < kMaxColumns)
            m_columns[static_cast<std::size_t>(alternatives++)] = index;
        headline.Format(L"%d. Alternativ-Angebot", alternativeNumber++);
    }
    const SIZE size = measureLine(EComparisonFont::Normal, headline);
    Widen(m.headlineHeight, size.cy);
    SetJsonText(product, "OfferHeadline", headline);
}

// Fits each category's row to its label and sub-categories. Heights are kept in the category
// itself and only grow, so one row height serves all products.
void CProductComparisonAnswer::MeasureTraits(
    const Json::Value& product, const SComparisonContext& context, const IComparisonTextMeasure& measure)
{
    SComparisonMetrics& m = m_metrics;
    const Json::Value& traits = product["ProductTraits"];
    for (Json::Value& category : m_categories) {
        if (!category.isObject() || !category.isMember(kNameKey))
            continue;
        const std::string name = JsonTextOf(category[kNameKey]);
        const SIZE nameSize = measure.Measure(EComparisonFont::Bold, CString(Utf8ToWide(name)));
        Widen(m.labelWidth, nameSize.cx);
        // Fallback for products without "TourOperator", where MeasureProduct set no height.
        if (m.flightBlockHeight == 0 && !IsHotelOnly(context))
            m.flightBlockHeight = nameSize.cy;
        // A height sent by the server is kept as a minimum; 0 is replaced by the label's height
        // with margins.
        if (JsonIntOr(category, "height") == 0)
            category["height"] = nameSize.cy + 2 * m.margin;
        if (!traits.isObject() || !traits.isMember(name))
            continue;
        const Json::Value& own = traits[name];
        std::vector<std::string> subs;
        GetSubCategories(subs, name);
        int groups = 0;
        for (const std::string& sub : subs) {
            const CString subName(Utf8ToWide(sub));
            // Counted even when this product lacks the trait, because its line is reserved in the
            // row all the same.
            if (StartsTraitGroup(subName))
                ++groups;
            if (own.isObject() && own.isMember(sub)) {
                const SIZE size = measure.Measure(EComparisonFont::Normal, JsonText(own, sub.c_str()));
                Widen(m.columnWidth, size.cx);
                Widen(m.lineHeight, size.cy);
            }
        }
        // Five sub-categories in two groups, line height 16 and margin 10 need 5 * 16 + 20 + 1 * 5
        // = 105. Without any group the gap count must stay 0 and not become -1.
        const int gaps = groups > 0 ? groups - 1 : 0;
        const int needed = static_cast<int>(subs.size()) * m.lineHeight + 2 * m.margin + gaps * kGroupGap;
        if (JsonIntOr(category, "height") < needed)
            category["height"] = needed;
    }
}

int CProductComparisonAnswer::ProductCount() const
{
    return m_products.isArray() ? static_cast<int>(m_products.size()) : 0;
}

// Null for every index out of range, including the -1 of a missing base. The pointer leads into
// m_products and must not be kept across another Parse.
const Json::Value* CProductComparisonAnswer::Product(int index) const
{
    if (index < 0 || index >= ProductCount())
        return nullptr;
    return &m_products[static_cast<Json::ArrayIndex>(index)];
}

Json::Value* CProductComparisonAnswer::MutableProduct(int index)
{
    // MergeCheckResult relies on this null once the cursor has passed the last product.
    if (index < 0 || index >= ProductCount())
        return nullptr;
    return &m_products[static_cast<Json::ArrayIndex>(index)];
}

// With the base at 0, position 2 and visible 4, there are three slots and the search starts at 3,
// so products 3, 4 and 5 fill the columns. With visible 1 or less they all stay empty.
void CProductComparisonAnswer::ScrollTo(int position, int visible)
{
    m_columns.fill(kEmptyColumn);
    const CString baseId = m_base >= 0 ? JsonText(*Product(m_base), "KLOfferID") : CString();
    // The base slot is one of the visible columns.
    const int slots = std::min(kMaxColumns, visible - 1);
    int filled = 0;
    // Without a scroll bar the window may report a negative position: it means the start.
    const int first = std::max(position, 0) + (m_base == 0 ? 1 : 0);
    for (int j = first; j < ProductCount() && filled < slots; ++j) {
        const Json::Value& product = *Product(j);
        // Compared by id, so a base in the middle of the list is passed over, as is any second
        // product with its id.
        if (product.isMember("KLOfferID") && JsonText(product, "KLOfferID") != baseId)
            m_columns[static_cast<std::size_t>(filled++)] = j;
    }
}

bool CProductComparisonAnswer::IsProductShown(int index) const
{
    // The base counts as shown at every scroll position.
    return index == m_base || std::find(m_columns.begin(), m_columns.end(), index) != m_columns.end();
}

int CProductComparisonAnswer::ProductOfSlot(int slot) const
{
    if (slot == 0)
        return m_base;
    if (slot < 1 || slot > kMaxColumns)
        return -1;
    // Slot 1 is m_columns[0], as slot 0 belongs to the base.
    const int index = m_columns[static_cast<std::size_t>(slot - 1)];
    return Product(index) != nullptr ? index : -1;
}

// Six products give the ranges 0-1, 1-4 and 4-6, the end exclusive. The next range starts at the
// old end, not at the cursor, so calling this early leaves the rest of a batch unchecked.
void CProductComparisonAnswer::NextCheckBatch()
{
    if (!m_firstBatchDone) {
        m_batchStart = 0;
        m_batchEnd = 1;
        m_firstBatchDone = true;
    } else {
        m_batchStart = m_batchEnd;
        m_batchEnd = std::min(m_batchEnd + kBatchSize, ProductCount());
    }
    m_nextCheck = m_batchStart;
}

int CProductComparisonAnswer::NextCheckableProduct()
{
    // The first batch ends at 1 even for an empty list, hence the second bound.
    const int end = std::min(m_batchEnd, ProductCount());
    // A product without an id cannot be checked; the ones after it still can.
    while (m_nextCheck < end && JsonText(*Product(m_nextCheck), "KLOfferID").IsEmpty())
        ++m_nextCheck;
    // The product found is not consumed: the same index comes back until MergeCheckResult or
    // SkipCheck advances the cursor.
    return m_nextCheck < end ? m_nextCheck : -1;
}

bool CProductComparisonAnswer::CanCheckMore(bool force) const
{
    const int count = ProductCount();
    // With six products and batch 1-4, cursor 2 gives true only with `force`; cursor 4 gives true
    // either way, because the batch is done and products remain.
    return (force && m_nextCheck < count - 1) || (m_nextCheck < count && m_nextCheck == m_batchEnd);
}

bool CProductComparisonAnswer::MergeCheckResult(
    const SComparisonCheckResult& result, const SComparisonContext& context, const IComparisonTextMeasure& measure)
{
    // The result goes to the product at the cursor, so NextCheckableProduct must have placed it
    // there first.
    Json::Value* found = MutableProduct(m_nextCheck);
    if (found == nullptr)
        return false;
    Json::Value& product = *found;
    // Advanced before the early returns below, so a booked-out result or one without flights also
    // ends this product's turn.
    ++m_nextCheck;
    SetJsonText(product, "BA_WeitereMitteilungen", result.cautions);
    SetJsonText(product, "BA_Meldung", result.statusText);
    // Assigned directly and thus created if absent, unlike the texts around it.
    product["VakanzStatus"] = result.status;
    SetJsonText(product, "XmlVakanzSessionId", result.sessionId);
    if (result.status == 2) {
        SetJsonText(product, "FlightTimes", CString());
        SetJsonText(product, "TotalPrice", LoadAppText(IDS_COMPARISON_BOOKED_OUT));
        return false;
    }
    // Without a total from the check, the text written by Parse stays.
    if (result.totalPrice > 0) {
        CString amount;
        amount.Format(L"%d", result.totalPrice);
        SetJsonText(product, "TotalPrice",
            Labelled(result.status == 3 ? IDS_COMPARISON_TOTAL_ON_REQUEST : IDS_COMPARISON_TOTAL_PRICE,
                Amount(amount, context)));
    }
    // Kept for FillOfferRecord, which hands both to the offer record.
    product["FlightTimeObject"] = result.flights;
    product["VacancyPriceObject"] = result.priceInformation;
    if (result.segments.IsEmpty()) {
        SetJsonText(product, "FlightTimes", CString());
        return false;
    }
    int heightSum = 0;
    int maxWidth = 0;
    SetJsonText(product, "FlightTimes", FormatFlightSegments(result.segments, measure, heightSum, maxWidth));
    SComparisonMetrics& m = m_metrics;
    // The old sizes are remembered so that the result tells the caller whether the layout changed.
    // Four lines of 15 with margin 10 ask for a block of 80.
    const int flightBlock = m.flightBlockHeight;
    const int columnWidth = m.columnWidth;
    Widen(m.flightBlockHeight, heightSum + 2 * m.margin);
    Widen(m.columnWidth, maxWidth + 2 * m.margin);
    return m.flightBlockHeight != flightBlock || m.columnWidth != columnWidth;
}

// Adds to heightSum and raises maxWidth, so the caller must start both at 0. Each segment gives a
// flight line and a route line, all ending in a line break, the last one too.
CString CProductComparisonAnswer::FormatFlightSegments(
    const CVacancyFlights& flights, const IComparisonTextMeasure& measure, int& heightSum, int& maxWidth)
{
    CString text;
    const auto append = [&](const CString& line) {
        const SIZE size = measure.Measure(EComparisonFont::Normal, line);
        heightSum += size.cy;
        Widen(maxWidth, size.cx);
        text += line + L"\n";
    };
    for (const std::vector<CFlightSegment>* list : {&flights.outbound, &flights.inbound}) {
        for (const CFlightSegment& segment : *list) {
            CString flight;
            flight.Format(L"%s - %s%s", segment.airlineName.GetString(), segment.carrierCode.GetString(),
                segment.flightNumber.GetString());
            append(flight);
            CString route;
            // The temporary strings live until the whole call ends, so their GetString pointers
            // stay valid for Format. Only the departure date appears; the arrival shows its time
            // alone.
            route.Format(L"%s - %s, %s %s - %s", segment.departureIata.GetString(), segment.destinationIata.GetString(),
                FormatTime("%d.%m.%Y", segment.start).GetString(), FormatTime("%H:%M", segment.start).GetString(),
                FormatTime("%H:%M", segment.end).GetString());
            append(route);
        }
    }
    return text;
}

// Changes only the fields assigned here and leaves the record untouched when `product` is no
// object.
void CProductComparisonAnswer::FillOfferRecord(
    const Json::Value& product, COfferRecord& record, const SComparisonContext& context)
{
    if (!product.isObject())
        return;
    record.vera = CProductComparisonRequest::OperatorCode(JsonText(product, "TourOperator"));
    record.veralang = OperatorName(context, record.vera);
    const CString productCode = JsonText(product, "ProductCode");
    record.leistung = productCode;
    // The third field is always empty: code "AB1", type "653" and booking code "X" give
    // "AB1;653;;X".
    record.BaString = productCode + L";" + JsonText(product, "TravelType") + L";;" + JsonText(product, "BookingCode");
    // The travellers are counted from the record itself, so the caller must have filled them in
    // beforehand. An unchecked product passes a null value.
    record.prices.FromVacancyJson(product.get("VacancyPriceObject", Json::Value()), record.CountTravellers());
    record.FlightTimes = product.get("FlightTimeObject", Json::Value());
}
