#pragma once

// The X tools the gui tests drive windows and take pictures with (xdotool, ImageMagick's import).
//
// Header only, like the rest of the gui support.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "support/ChildProcess.h"
#include "support/Patience.h"

namespace vel::test {

inline bool BindTypedLetters(const std::vector<std::string>& arguments);

// xdotool's own pauses ("sleep 0.3") give the windows time to catch up, as Settle does: they
// last as long again for every step of the patience factor.
inline void StretchPauses(std::vector<std::string>& arguments)
{
    if (PatienceFactor() == 1)
        return;
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] != "sleep")
            continue;
        // Read and written as xdotool reads it, whatever locale the test set.
        const std::string& pause = arguments[i + 1];
        double seconds = 0;
        const auto read = std::from_chars(pause.data(), pause.data() + pause.size(), seconds);
        if (read.ec != std::errc() || read.ptr != pause.data() + pause.size())
            continue;
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, seconds * static_cast<double>(PatienceFactor()));
        arguments[i + 1].assign(text, written.ptr);
    }
}

// Runs an X tool to its end: its output, or nothing when it cannot start, fails or hangs. The
// letters beyond ASCII that xdotool is to type are keys of their own first (TypedLetterKeys).
inline std::optional<std::string> RunTool(const std::string& program, std::vector<std::string> arguments,
    std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    if (program == "xdotool") {
        BindTypedLetters(arguments);
        StretchPauses(arguments);
    }
    try {
        ChildProcess tool(program, {.arguments = std::move(arguments), .captureStdout = true});
        std::string output = tool.ReadStdoutToEnd(patience);
        const std::optional<int> exitCode = tool.Wait(std::chrono::seconds(1));
        if (!exitCode || *exitCode != 0)
            return std::nullopt;
        return output;
    } catch (const std::runtime_error&) {
        return std::nullopt;  // the tool cannot be started
    }
}

// A picture of the whole screen as <name>.png in VEL_SCREENSHOT_DIR, for a person to look at;
// nothing when that is unset or import is missing.
inline void Screenshot(const std::string& name)
{
    const char* folder = std::getenv("VEL_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0' || !ChildProcess::FindInPath("import"))
        return;
    std::filesystem::create_directories(folder);
    RunTool("import", {"-window", "root", (std::filesystem::path(folder) / (name + ".png")).string()});
}

// The code points of a UTF-8 text from U+0080 up, each once.
inline std::set<char32_t> NonAsciiCharacters(const std::string& utf8)
{
    std::set<char32_t> characters;
    for (const wchar_t character : Utf8ToWide(utf8))
        if (static_cast<char32_t>(character) >= 0x80)
            characters.insert(static_cast<char32_t>(character));
    return characters;
}

// Letters the X server's keyboard map lacks (everything beyond ASCII), each bound to a spare
// keycode of its own (xmodmap) from the first time a test types it until the test program ends.
// xdotool types such a letter through a keycode that it binds for that one key and unbinds right
// after; a program that looks the key up after the unbinding reads no letter, so typed texts lost
// their umlauts now and then, more often the busier the machine. A letter bound here is an
// ordinary key of the map: xdotool finds it there and binds nothing.
class TypedLetterKeys
{
public:
    static TypedLetterKeys& Instance()
    {
        static TypedLetterKeys keys;
        return keys;
    }

    // Binds the letters of `utf8` that are not bound yet; false when that failed (xmodmap is
    // missing, or the map has no spare keycode left), and xdotool then types them its own way.
    bool Bind(const std::string& utf8)
    {
        std::vector<std::string> arguments;
        for (const char32_t letter : NonAsciiCharacters(utf8)) {
            if (m_bound.count(letter) != 0)
                continue;
            if (!m_spareRead) {
                m_spare = SpareKeycodes();
                m_spareRead = true;
            }
            if (m_spare.empty())
                return false;
            char keysym[16];
            std::snprintf(keysym, sizeof keysym, "U%04X", static_cast<unsigned>(letter));
            const int keycode = m_spare.back();
            m_spare.pop_back();
            m_bound[letter] = keycode;
            arguments.insert(arguments.end(), {"-e", Binding(keycode, std::string(keysym) + " " + keysym)});
        }
        return arguments.empty() || RunTool("xmodmap", arguments).has_value();
    }

    TypedLetterKeys(const TypedLetterKeys&) = delete;
    TypedLetterKeys& operator=(const TypedLetterKeys&) = delete;

private:
    TypedLetterKeys() = default;
    // The keycodes go back to the map's spare ones, so that a display a person uses is as before.
    ~TypedLetterKeys()
    {
        std::vector<std::string> arguments;
        for (const auto& [letter, keycode] : m_bound)
            arguments.insert(arguments.end(), {"-e", Binding(keycode, "")});
        if (arguments.empty())
            return;
        try {
            RunTool("xmodmap", arguments);
        } catch (...) {
            // The program ends either way.
        }
    }

    static std::string Binding(int keycode, const std::string& keysyms)
    {
        return "keycode " + std::to_string(keycode) + " = " + keysyms;
    }

    // Keycodes of the map without a key symbol ("keycode 8 ="), lowest first.
    static std::vector<int> SpareKeycodes()
    {
        std::vector<int> spare;
        std::istringstream lines(RunTool("xmodmap", {"-pke"}).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            int keycode = 0;
            char rest[8] = {};
            if (std::sscanf(line.c_str(), "keycode %d =%7s", &keycode, rest) == 1)
                spare.push_back(keycode);
        }
        return spare;
    }

    std::map<char32_t, int> m_bound;
    std::vector<int> m_spare;
    bool m_spareRead = false;
};

inline bool BindTypedLetters(const std::vector<std::string>& arguments)
{
    std::string letters;
    for (const std::string& argument : arguments)
        letters += argument;
    return TypedLetterKeys::Instance().Bind(letters);
}

}  // namespace vel::test
