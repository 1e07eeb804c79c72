#pragma once

// One agency comment on a hotel: who wrote it, the text, when, its category and the comment
// service's id. The record reads itself from a load answer and writes the members of an add
// request; as an item of the comment list it keeps the layout it was last measured for, so
// that repaints and hit tests of an unchanged width cost no text measuring.
//
// Item layout (pixels; m = 2 above the first item, 8 above every other):
//   row 1 (at least 18 high): author, one line with an end ellipsis; the delete icon at the
//          right (x = width - 18)
//   row 2 (at least 18 high): the category icon at x = 2; the time "%d.%m.%y %H:%M" right-aligned
//   4 pixels, then the message broken at word boundaries, then 4 pixels.
// Every item but the first has a grey separator line along its top.

#include <cstdint>
#include <string>

#include <json/json.h>

// The comment's category; the value is also the index into the caption strings and icons.
enum HotelCommentCategory : int
{
    CustomerReport = 0,
    InfoTravel = 1,
    OwnTravelExperience = 2
};

// Measures texts for the item layout in the fonts of the comment list (a window's device
// context in the program, a fixed metric in tests).
class ICommentTextMeasure
{
public:
    enum class EFont
    {
        Author,
        Message,
        Timestamp
    };
    virtual ~ICommentTextMeasure() = default;
    // Height of the text as one line.
    virtual int LineHeight(EFont font, const std::wstring& text) = 0;
    // Height of the text broken into lines at word boundaries to fit `width`.
    virtual int WrappedHeight(EFont font, const std::wstring& text, int width) = 0;
};

class CHotelComment
{
public:
    static constexpr int IconSize = 16;
    static constexpr int MinRowHeight = 18;
    static constexpr int DeleteHit = 3;
    static constexpr int NoHit = -1;

    struct SSize
    {
        int cx = 0;
        int cy = 0;
    };

    CHotelComment() = default;
    // Leading blanks, tabs and line breaks of author and message are dropped.
    CHotelComment(int category, std::wstring author, std::wstring message, std::int64_t timestamp);

    // The category's name on the wire; null for a value outside the table.
    static const char* WireName(int category);
    // The category of a wire name (compared exactly); -1 when there is none.
    static int CategoryOfWireName(const std::string& name);

    std::uint32_t GetId() const { return m_id; }
    void SetId(std::uint32_t id) { m_id = id; }
    std::int64_t GetTimestamp() const { return m_timestamp; }
    void SetTimestamp(std::int64_t timestamp) { m_timestamp = timestamp; }
    int GetCategory() const { return m_category; }
    const std::wstring& GetAuthor() const { return m_author; }
    const std::wstring& GetMessage() const { return m_message; }

    // One comment object of a load answer; false (the record's texts undefined) when a member
    // is missing, has the wrong type or range, or the category is none of the table.
    bool FromJson(const Json::Value& value);
    // Adds "id" (when not 0), "author", "message" and "category" to an object (null becomes
    // one); false when the target is no object or the category is none of the table.
    bool ToJson(Json::Value& object) const;

    // The time as the list shows it, in local time: "05.03.12 14:07".
    std::wstring FormatTimestamp() const;

    // Lays the item out for `width` (answered from the kept layout while the width stays);
    // returns the width and the height with the top margin.
    SSize Measure(ICommentTextMeasure& measure, int width, bool first);
    // Top margin + the kept layout height.
    int GetHeight(bool first) const;
    int GetLayoutWidth() const { return m_layoutWidth; }
    static int TopMargin(bool first) { return first ? 2 : 8; }
    // What lies at (x, y) for an item whose top is `top` (same coordinates): DeleteHit on the
    // delete icon, the category on the category icon, NoHit elsewhere.
    int HitTest(int x, int y, int top, bool first) const;

private:
    std::wstring m_author;
    std::wstring m_message;
    std::int64_t m_timestamp = 0;
    int m_category = InfoTravel;
    std::uint32_t m_id = 0;
    int m_layoutWidth = 0;
    int m_layoutHeight = 0;
};
