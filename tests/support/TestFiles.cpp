/*
 * Reads and writes whole files for tests, on top of the platform's byte-level read and write
 * functions. The readers differ in how they treat failure: plain reads give an empty result,
 * ReadFixture records a test failure and goes on, and ReadJsonFixture throws. Text and line
 * reading build on the plain byte read and share its leniency.
 */
#include "support/TestFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/CodePage.h"
#include "platform/PosixFile.h"

namespace fs = std::filesystem;

namespace vel::test {

std::string ReadFileBytes(const fs::path& file)
{
    return ReadAllBytes(file).value_or(std::string());
}

std::wstring ReadFileText(const fs::path& file)
{
    return Utf8ToWide(ReadFileBytes(file));
}

std::vector<std::string> ReadFileLines(const fs::path& file, char separator)
{
    const std::string bytes = ReadFileBytes(file);
    std::vector<std::string> lines;
    // A separator ends a piece rather than starting a new one: "a\n\nb\n" gives "a", "" and "b",
    // with no empty piece after the last separator. An empty file gives no lines.
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find(separator, start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void WriteFileBytes(const fs::path& file, std::string_view bytes)
{
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const bool written = fd >= 0 && WriteAllBytes(fd, bytes);
    // errno is saved before close, which may overwrite it; the message below needs the error from
    // open or the write.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!written)
        ADD_FAILURE() << "cannot write " << file << ": " << std::strerror(error);
}

fs::path TestDataFile(std::string_view relative)
{
    return fs::path(VEL_TEST_DATA_DIR) / relative;
}

fs::path ServerDataFile(std::string_view relative)
{
    return fs::path(VEL_SOURCE_DIR) / "server" / "data" / relative;
}

std::string ReadFixture(const fs::path& file)
{
    std::optional<std::string> bytes = ReadAllBytes(file);
    if (!bytes) {
        // ADD_FAILURE does not stop the test, so the caller carries on with an empty string.
        ADD_FAILURE() << "cannot read the fixture " << file << ": " << std::strerror(errno);
        return {};
    }
    return std::move(*bytes);
}

Json::Value ReadJsonFixture(const fs::path& file)
{
    const std::optional<std::string> text = ReadAllBytes(file);
    if (!text)
        throw std::runtime_error("cannot read the fixture " + file.string());
    std::istringstream stream(*text);
    Json::Value value;
    std::string errors;
    if (!Json::parseFromStream(Json::CharReaderBuilder(), stream, &value, &errors))
        throw std::runtime_error("the fixture " + file.string() + " does not parse: " + errors);
    return value;
}

}  // namespace vel::test
