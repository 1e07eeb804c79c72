// Compiles the first line of the input as a path and resolves it with every getter on the JSON
// of the remaining lines. Only the getters' own std::logic_error kinds may leave them; an
// exception of JsonCpp's (a member lookup on an array, asInt out of range) is a finding.
#include "net/JsonPath.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include "net/JsonText.h"

namespace {

bool ParseJson(const std::string& text, Json::Value& root)
{
    std::string errors;
    return ParseJsonText(text, root, errors);
}

template <class Call> void Guarded(Call call)
{
    try {
        call();
    } catch (const std::logic_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string path = input.substr(0, lineEnd);
    Json::Value root;
    if (lineEnd == std::string::npos || !ParseJson(input.substr(lineEnd + 1), root)) {
        root = Json::Value(input);
    }
    const JsonPathArgument index(size % 4);
    const JsonPathArgument key(path.substr(0, 2));

    Guarded([&] { JsonPathValue(root, path, index, key, index); });
    Guarded([&] { JsonPathValueOr(root, Json::Value(1), path, key, index); });
    Guarded([&] { JsonPathInt(root, 7, path, index); });
    Guarded([&] { JsonPathIntStrict(root, path, index); });
    Guarded([&] { JsonPathUInt(root, 7, path, index); });
    Guarded([&] { JsonPathUIntStrict(root, path, key); });
    Guarded([&] { JsonPathDoubleStrict(root, path); });
    Guarded([&] { JsonPathWString(root, L"", path, index); });
    Guarded([&] { JsonPathWStringStrict(root, path, index, index); });
    Guarded([&] { JsonPathBoolStrict(root, path); });
    Guarded([&] { JsonPathIsNull(root, path); });
    Guarded([&] { JsonPathIsNullOr(root, true, path, key); });
    JsonMemberToInt(root, path.c_str());
    CString text;
    JsonMemberToString(root, path.c_str(), text);
    return 0;
}
