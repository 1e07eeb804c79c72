#pragma once

// The agency's two hotel colour groups: which hotels (IFF numbers) carry which group colour, the
// local export file of the groups, and the request that keeps them on the server.
//
// The colours are the application's four group colours: 0 no group (white), 1 group 1,
// 2 group 2, 3 both groups. The map is the application's, shared by every grid; this class only
// changes and reads it.
//
// Export file, two lines, each list entry "<IFF>," (so every list ends with a comma):
//   hC1=<hotels in both groups><hotels in group 1>
//   hC2=<hotels in both groups><hotels in group 2>
// Reading it back gives the same map: a hotel that is in both lines is in both groups.

#include <filesystem>
#include <map>
#include <optional>

#include "platform/CString.h"
#include "platform/WinTypes.h"

// What the server made of a save of the groups.
enum class EHotelColorSave
{
    Saved,       // a positive answer
    Refused,     // an answer starting with "ERROR"
    NoAnswer,    // the request went through but the answer was empty
    Unreachable  // the request failed (no connection, an error page, cancelled)
};

class CHotelColorGroups
{
public:
    static constexpr int NoGroup = 0;
    static constexpr int Group1 = 1;
    static constexpr int Group2 = 2;
    static constexpr int BothGroups = 3;

    using ColorMap = std::map<UINT, COLORREF>;

    CHotelColorGroups(ColorMap& colors, const COLORREF (&groupColors)[4]);

    // Puts a hotel into group 1 or 2; one that is in the other group already ends in both.
    // Returns the hotel's new colour.
    COLORREF AddToGroup(UINT hotel, int group);
    COLORREF AddToBothGroups(UINT hotel);
    // Takes the hotel out of every group; returns the colour of no group.
    COLORREF Remove(UINT hotel);
    // The colour a hotel shows, the colour of no group when it is in none.
    COLORREF ColorOf(UINT hotel) const;

    // The hotels whose colour is the group's, each written "<IFF>,", in ascending order.
    CString ListOf(int group) const;
    // The text of the export file (see above), each line ended by a line feed.
    CString FormatExport() const;
    // The form body that saves the groups on the server (the session id and version escaped).
    CString FormatSaveBody(const CString& sessionId, const CString& version) const;

    // Whether a save went through: `requestDone` is the request's own outcome, `answer` the
    // answer it brought. Only a non-empty answer that is no error counts as saved.
    static EHotelColorSave CheckSaveAnswer(bool requestDone, const CString& answer);

    // Writes the export text (UTF-8); false when the file could not be written.
    static bool WriteExportFile(const std::filesystem::path& file, const CString& text);
    // The lines of an import file, each followed by a line feed (carriage returns dropped);
    // nothing when the file cannot be read.
    static std::optional<CString> ReadImportFile(const std::filesystem::path& file);

private:
    ColorMap& m_colors;
    const COLORREF (&m_groupColors)[4];
};
