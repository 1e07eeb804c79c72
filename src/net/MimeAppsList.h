#pragma once

// The user's choice of default applications in a mimeapps.list ("[Default Applications]",
// "<mime type>=<desktop file>;..."), read and changed as text, so that everything else in the
// file (comments, other groups, other keys, their order) stays as it was.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CMimeAppsList
{
public:
    explicit CMimeAppsList(const std::string& text);

    // The first desktop file the group names for `mimeType`; empty when none.
    std::string DefaultFor(std::string_view mimeType) const;
    // Makes `desktopFile` the one default of `mimeType`: its line is replaced, or added at the
    // top of the group, or the group is added at the end of the file.
    void SetDefault(std::string_view mimeType, std::string_view desktopFile);

    // Removes the line of `mimeType` from the group; nothing else changes.
    void RemoveDefault(std::string_view mimeType);

    std::string Text() const;

private:
    // Where the group and the key stand among the lines.
    struct SKeyPosition
    {
        std::optional<std::size_t> group;
        std::optional<std::size_t> key;
    };

    SKeyPosition Find(std::string_view mimeType) const;

    std::vector<std::string> m_lines;
};
