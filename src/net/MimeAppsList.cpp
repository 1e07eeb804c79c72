#include "net/MimeAppsList.h"

#include <sstream>

namespace {

constexpr std::string_view kDefaultGroup = "[Default Applications]";

std::string Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

bool IsGroupHeader(const std::string& line)
{
    const std::string trimmed = Trimmed(line);
    return !trimmed.empty() && trimmed.front() == '[';
}

}  // namespace

CMimeAppsList::CMimeAppsList(const std::string& text)
{
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        m_lines.push_back(line);
}

CMimeAppsList::SKeyPosition CMimeAppsList::Find(std::string_view mimeType) const
{
    SKeyPosition position;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (IsGroupHeader(m_lines[i])) {
            if (position.group)
                break;
            if (Trimmed(m_lines[i]) == kDefaultGroup)
                position.group = i;
            continue;
        }
        const std::size_t equals = m_lines[i].find('=');
        if (position.group && equals != std::string::npos &&
            Trimmed(std::string_view(m_lines[i]).substr(0, equals)) == mimeType)
            return {position.group, i};
    }
    return position;
}

std::string CMimeAppsList::DefaultFor(std::string_view mimeType) const
{
    const SKeyPosition position = Find(mimeType);
    if (!position.key)
        return {};
    const std::string& line = m_lines[*position.key];
    std::istringstream entries(line.substr(line.find('=') + 1));
    for (std::string entry; std::getline(entries, entry, ';');) {
        entry = Trimmed(entry);
        if (!entry.empty())
            return entry;
    }
    return {};
}

void CMimeAppsList::SetDefault(std::string_view mimeType, std::string_view desktopFile)
{
    const std::string keyLine = std::string(mimeType) + "=" + std::string(desktopFile) + ";";
    const SKeyPosition position = Find(mimeType);
    if (position.key) {
        m_lines[*position.key] = keyLine;
    } else if (position.group) {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(*position.group + 1), keyLine);
    } else {
        if (!m_lines.empty() && !Trimmed(m_lines.back()).empty())
            m_lines.emplace_back();
        m_lines.emplace_back(kDefaultGroup);
        m_lines.push_back(keyLine);
    }
}

void CMimeAppsList::RemoveDefault(std::string_view mimeType)
{
    const SKeyPosition position = Find(mimeType);
    if (position.key)
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*position.key));
}

std::string CMimeAppsList::Text() const
{
    std::string text;
    for (const std::string& line : m_lines) {
        text += line;
        text += '\n';
    }
    return text;
}
