/*
 * Parses the tooltip line into a map from two keys and a language to a text, and looks texts up in
 * it. Parse checks the leading count, then a character-by-character state machine collects each
 * part in one buffer and hands it on at its separator. The final state decides whether the result
 * is kept. Reader and owner share the text map and the message stream, so texts stored before an
 * error have to be emptied by Parse.
 */
#include "search/TravelTypTooltips.h"

#include <cstdint>

namespace {

constexpr std::size_t kMaxPartLength = 1018;
constexpr wchar_t kMessagePrefix[] = L"TravelTyp-Tooltip Data: ";

// Names the part being collected. Stopped is entered on a bad language id and ends the walk.
enum class State
{
    Stopped,
    Key1,
    Key2,
    Language,
    Text
};

bool IsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}
bool IsLanguageLetter(wchar_t ch)
{
    return ch >= L'a' && ch <= L'z';
}
bool IsEscapable(wchar_t ch)
{
    return ch == L'\\' || ch == L'|' || ch == L'#' || ch == L';';
}

// The walk over the records of one line: the current part is collected in `buffer` until its
// separator hands it to a key, the language id or the text.
class TooltipReader
{
public:
    TooltipReader(std::map<std::wstring, std::wstring>& texts, std::wostringstream& messages)
        : m_texts(texts)
        , m_messages(messages)
    { }

    // Returns the state the line ended in.
    State Read(std::wstring_view text, std::size_t pos)
    {
        for (; pos < text.size() && text[pos] != L'\n' && m_state != State::Stopped; ++pos) {
            if (m_skipping) {
                Skip(text[pos]);
            } else {
                Take(text[pos]);
            }
        }
        return m_state;
    }

    // Moves the buffer into the map; a repeated key and language overwrites the earlier text.
    // Public because the last text has no separator behind it, so Parse stores it.
    void StoreText() { m_texts[m_key1 + L'\\' + m_key2 + L'\\' + m_language] = TakeBuffer(); }

private:
    void Take(wchar_t ch)
    {
        // The escape is resolved before the state is looked at, so an escaped separator is
        // collected as plain text in whichever part it stands.
        if (m_escape) {
            m_escape = false;
            if (!IsEscapable(ch)) {
                m_messages << kMessagePrefix << L"Unknown escape sequence '\\" << ch << L"'.\n";
            }
            Collect(ch);
            return;
        }
        if (ch == L'\\') {
            m_escape = true;
            return;
        }
        switch (m_state) {
        case State::Key1:
            TakeKeyChar(ch, m_key1, State::Key2);
            break;
        case State::Key2:
            TakeKeyChar(ch, m_key2, State::Language);
            break;
        case State::Language:
            TakeLanguageChar(ch);
            break;
        case State::Text:
            TakeTextChar(ch);
            break;
        case State::Stopped:
            break;
        }
    }

    void TakeKeyChar(wchar_t ch, std::wstring& key, State next)
    {
        if (ch == L'|') {
            key = TakeBuffer();
            m_state = next;
        } else {
            Collect(ch);
        }
    }

    void TakeLanguageChar(wchar_t ch)
    {
        if (ch == L':') {
            m_language = TakeBuffer();
            m_state = State::Text;
        } else if (IsLanguageLetter(ch)) {
            Collect(ch);
        } else {
            m_messages << kMessagePrefix << L"Unexpectet char in language id: " << ch;
            m_state = State::Stopped;
        }
    }

    void TakeTextChar(wchar_t ch)
    {
        if (ch == L';' || ch == L'#') {
            StoreText();
            // After ";" both keys stay in force for the next language. In "1#a|b|de:X;en:Y" the
            // ";" stores X under a\b\de, and Y later goes under a\b\en.
            m_state = ch == L';' ? State::Language : State::Key1;
        } else if (ch == L'&') {
            // Tooltips take a single "&" as a mnemonic marker.
            Collect(L'&');
            Collect(L'&');
        } else {
            Collect(ch);
        }
    }

    void Collect(wchar_t ch)
    {
        m_buffer.push_back(ch);
        // Tested after the append, so 1018 characters pass and the next one discards the part. A
        // doubled "&" counts as two.
        if (m_buffer.size() > kMaxPartLength) {
            m_messages << kMessagePrefix << L"Data ignored.";
            m_buffer.clear();
            m_skipping = true;
        }
    }

    // Passes over an overlong part: a key to the next record, a language id or text to the next
    // record or the next language.
    void Skip(wchar_t ch)
    {
        // Escapes are followed here too, otherwise an escaped "#" or ";" inside the skipped part
        // would be taken for its end.
        if (m_escape) {
            m_escape = false;
            return;
        }
        if (ch == L'\\') {
            m_escape = true;
        } else if (ch == L'#') {
            m_skipping = false;
            // A ";" is no way out of an overlong key, since it is ordinary there and the languages
            // behind it would lack a valid key.
            m_state = State::Key1;
        } else if (ch == L';' && (m_state == State::Language || m_state == State::Text)) {
            m_skipping = false;
            m_state = State::Language;
        }
    }

    std::wstring TakeBuffer()
    {
        std::wstring part;
        part.swap(m_buffer);
        return part;
    }

    std::map<std::wstring, std::wstring>& m_texts;
    std::wostringstream& m_messages;
    State m_state = State::Key1;
    std::wstring m_buffer;
    std::wstring m_key1;
    std::wstring m_key2;
    std::wstring m_language;
    bool m_escape = false;
    bool m_skipping = false;
};

}  // namespace

void CTravelTypTooltips::Clear()
{
    m_texts.clear();
    // This resets only the stream's error flags; the collected text remains.
    m_messages.clear();
}

bool CTravelTypTooltips::ReadHeader(std::wstring_view text, std::size_t& pos)
{
    if (text.empty() || !IsDigit(text.front())) {
        m_messages << kMessagePrefix << L"Empty or wrong Format.";
        return false;
    }
    std::uint64_t count = 0;
    for (pos = 0; pos < text.size() && IsDigit(text[pos]); ++pos) {
        count = count * 10 + static_cast<std::uint64_t>(text[pos] - L'0');
        // Leaving at the first value above the 32-bit range keeps the 64-bit count from
        // overflowing on a long run of digits.
        if (count > UINT32_MAX) {
            break;
        }
    }
    if (count == 0 || count > UINT32_MAX) {
        m_messages << kMessagePrefix << L"Empty or too many Data.";
        return false;
    }
    // At least one character must follow the "#" on the same line. The count itself is not
    // compared with the number of records read.
    if (pos >= text.size() || text[pos] != L'#' || pos + 1 >= text.size() || text[pos + 1] == L'\n') {
        m_messages << kMessagePrefix << L"Wrong Format expected '#'.";
        return false;
    }
    ++pos;
    return true;
}

// New texts are added to those already held, so call Clear first for a fresh set. A failure
// empties the map completely, including texts from earlier calls.
bool CTravelTypTooltips::Parse(std::wstring_view text)
{
    std::size_t pos = 0;
    if (!ReadHeader(text, pos)) {
        m_texts.clear();
        return false;
    }
    TooltipReader reader(m_texts, m_messages);
    // A line ending in ";" or "#" stops in Language or Key1 and is therefore rejected as
    // incomplete.
    if (reader.Read(text, pos) != State::Text) {
        m_texts.clear();
        return false;
    }
    reader.StoreText();
    return true;
}

std::optional<CString> CTravelTypTooltips::GetText(
    const CString& key1, const CString& key2, const CString& language) const
{
    // The key must be joined exactly as StoreText does it. An entry with an empty text is returned
    // as such; only a missing one gives nullopt.
    const auto found = m_texts.find(key1.Std() + L'\\' + key2.Std() + L'\\' + language.Std());
    if (found == m_texts.end()) {
        return std::nullopt;
    }
    return CString(found->second);
}

CString CTravelTypTooltips::GetMessages() const
{
    return CString(m_messages.str());
}
