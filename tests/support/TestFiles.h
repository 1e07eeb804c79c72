#pragma once

// Whole files for tests: reading what the code under test wrote, writing what it is to read,
// and the fixtures of the source tree (tests/data/ and the test server's server/data/).

#include <json/json.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vel::test {

// The file's bytes as they are on disk; a file that is missing or cannot be read reads as "",
// so a test compares it with what it expects either way.
std::string ReadFileBytes(const std::filesystem::path& file);

// The file decoded from UTF-8 (bad bytes become U+FFFD).
std::wstring ReadFileText(const std::filesystem::path& file);

// The file's lines without their '\n' (a '\r' stays), split as std::getline splits them; with
// another separator the pieces between those ('\0' for /proc/<pid>/cmdline).
std::vector<std::string> ReadFileLines(const std::filesystem::path& file, char separator = '\n');

// Creates or replaces `file` with exactly `bytes`, making missing parent folders first; a file
// that cannot be written fails the test.
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

// tests/data/<relative> in the source tree.
std::filesystem::path TestDataFile(std::string_view relative);

// The test server's fixtures, server/data/<relative> in the source tree.
std::filesystem::path ServerDataFile(std::string_view relative);

// A fixture's bytes; one that cannot be read fails the test.
std::string ReadFixture(const std::filesystem::path& file);

// A JSON fixture; one that cannot be read or parsed throws, so the test stops there.
Json::Value ReadJsonFixture(const std::filesystem::path& file);

}  // namespace vel::test
