/*
 * Holds one hotel comment, converts it from and to the service's JSON, and computes its place in
 * the list. Category numbers index the wire names and also serve as hit results. Measure must run
 * before GetHeight and HitTest, which work from the layout it stored; FromJson discards that
 * layout because the texts may change.
 */
#include "tags/HotelComment.h"

#include <algorithm>
#include <ctime>

#include "platform/CodePage.h"

namespace {

// Indexed by HotelCommentCategory, so the order must follow the enum.
constexpr const char* kWireNames[] = {"customer_report", "info_travel", "own_travel_experience"};

std::wstring WithoutLeadingBlanks(std::wstring text)
{
    // For blanks alone the search gives npos, cut here to the length, so the whole text goes.
    text.erase(0, std::min(text.find_first_not_of(L" \t\r\n"), text.size()));
    return text;
}

// A JSON integer from 0 to 2^31 - 1 (no real, no text).
bool ReadNumber(const Json::Value& value, std::int64_t& out)
{
    if (value.type() != Json::intValue && value.type() != Json::uintValue)
        return false;
    if (!value.isInt() || value.asInt() < 0)
        return false;
    out = value.asInt();
    return true;
}

bool ReadText(const Json::Value& value, std::wstring& out)
{
    if (!value.isString())
        return false;
    const std::string utf8 = value.asString();
    if (!IsValidUtf8(utf8))
        return false;
    out = Utf8ToWide(utf8);
    return true;
}

bool Inside(int x, int y, int left, int top, int right, int bottom)
{
    // Right and bottom edges are exclusive: a 16 pixel icon at x = 2 covers 2 to 17.
    return x >= left && x < right && y >= top && y < bottom;
}

}  // namespace

// The category is taken unchecked; ToJson refuses one outside the table.
CHotelComment::CHotelComment(int category, std::wstring author, std::wstring message, std::int64_t timestamp)
    : m_author(WithoutLeadingBlanks(std::move(author)))
    , m_message(WithoutLeadingBlanks(std::move(message)))
    , m_timestamp(timestamp)
    , m_category(category)
{ }

const char* CHotelComment::WireName(int category)
{
    if (category < 0 || category > OwnTravelExperience)
        return nullptr;
    return kWireNames[category];
}

int CHotelComment::CategoryOfWireName(const std::string& name)
{
    for (int category = CustomerReport; category <= OwnTravelExperience; ++category) {
        if (name == kWireNames[category])
            return category;
    }
    return -1;
}

bool CHotelComment::FromJson(const Json::Value& value)
{
    m_layoutWidth = m_layoutHeight = 0;
    if (!value.isObject())
        return false;
    std::int64_t id = 0;
    std::int64_t timestamp = 0;
    std::wstring author;
    std::wstring message;
    // Values go to locals first, so a rejected object leaves the stored id, texts, time and
    // category as they were.
    if (!ReadNumber(value["id"], id) || !ReadNumber(value["timestamp"], timestamp) ||
        !ReadText(value["author"], author) || !ReadText(value["message"], message) || !value["category"].isString())
        return false;
    const int category = CategoryOfWireName(value["category"].asString());
    if (category < 0)
        return false;
    m_id = static_cast<std::uint32_t>(id);
    m_timestamp = timestamp;
    m_author = std::move(author);
    m_message = std::move(message);
    m_category = category;
    return true;
}

bool CHotelComment::ToJson(Json::Value& object) const
{
    if (object.isNull())
        object = Json::Value(Json::objectValue);
    if (!object.isObject())
        return false;
    const char* wireName = WireName(m_category);
    // Tested before any member is written, so a bad category adds none to the object.
    if (wireName == nullptr)
        return false;
    // Id 0 stands for a comment that has no id yet.
    if (m_id != 0)
        object["id"] = m_id;
    object["author"] = WideToUtf8(m_author);
    object["message"] = WideToUtf8(m_message);
    object["category"] = wireName;
    return true;
}

std::wstring CHotelComment::FormatTimestamp() const
{
    const std::time_t time = static_cast<std::time_t>(m_timestamp);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return {};
    wchar_t text[32] = {};
    const std::size_t length = std::wcsftime(text, std::size(text), L"%d.%m.%y %H:%M", &local);
    return std::wstring(text, length);
}

CHotelComment::SSize CHotelComment::Measure(ICommentTextMeasure& measure, int width, bool first)
{
    // Layout width 0 means not measured. The top margin stays out of the kept height, so an item
    // that becomes first needs no new measuring.
    if (width != m_layoutWidth || m_layoutWidth == 0) {
        using EFont = ICommentTextMeasure::EFont;
        const int textWidth = std::max(width - 4, 1);
        const int timestampHeight = measure.LineHeight(EFont::Timestamp, FormatTimestamp());
        const int authorHeight = measure.LineHeight(EFont::Author, m_author);
        const int messageHeight = measure.WrappedHeight(EFont::Message, m_message, textWidth);
        // With heights of 14 for the time, 20 for the author and 30 for the message: 18 + 20 + 4 +
        // 30 + 4 = 76, returned as 78 for the first item and 84 for others.
        m_layoutHeight =
            std::max(timestampHeight, MinRowHeight) + std::max(authorHeight, MinRowHeight) + 4 + messageHeight + 4;
        m_layoutWidth = width;
    }
    return {m_layoutWidth, m_layoutHeight + TopMargin(first)};
}

int CHotelComment::GetHeight(bool first) const
{
    return TopMargin(first) + m_layoutHeight;
}

int CHotelComment::HitTest(int x, int y, int top, bool first) const
{
    const int m = TopMargin(first);
    const int w = m_layoutWidth;
    // At width 200 and top 0 the first item's delete icon covers x 182 to 197, y 2 to 17.
    if (Inside(x, y, w - 18, top + m, w - 2, top + m + IconSize))
        return DeleteHit;
    // The category icon starts a fixed 18 pixels below the margin, here y 20 to 35. Table
    // categories 0 to 2 can't be confused with DeleteHit (3) or NoHit (-1).
    if (Inside(x, y, 2, top + m + MinRowHeight, 2 + IconSize, top + m + MinRowHeight + IconSize))
        return m_category;
    return NoHit;
}
