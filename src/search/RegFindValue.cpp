#include "search/RegFindValue.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

CString SectionPath(LPCTSTR key, LPCTSTR subKey)
{
    CString path = key != nullptr ? key : L"";
    if (subKey != nullptr && *subKey != L'\0') {
        path += L"\\";
        path += subKey;
    }
    return path;
}

// The value's data as the registry would hand them out.
std::vector<BYTE> ValueData(const CProfile& profile, const CString& section, const CString& name, DWORD& type)
{
    if (std::optional<std::vector<BYTE>> bytes = profile.GetBinary(section, name)) {
        type = RegType::Binary;
        return *bytes;
    }
    type = RegType::String;
    const CString text = profile.GetString(section, name);
    const auto* first = reinterpret_cast<const BYTE*>(text.GetString());
    return std::vector<BYTE>(first, first + (text.GetLength() + 1) * sizeof(wchar_t));
}

}  // namespace

LONG RegFindValue(const CProfile& profile, LPCTSTR key, LPCTSTR subKey, LPCTSTR valueName, DWORD /*typeFlags*/,
    DWORD* type, void* data, DWORD* dataSize)
{
    const CString section = SectionPath(key, subKey);
    if (!profile.SectionExists(section)) {
        return RegError::FileNotFound;
    }
    const CString wanted = valueName != nullptr ? valueName : L"";
    // Only the wanted value's size matters: a larger value listed before it must not end the
    // search, as it did when the enumeration offered the caller's buffer to every value.
    for (const CString& name : profile.EnumValues(section)) {
        const bool isWanted = wanted.IsEmpty() ? name.IsEmpty() : name.CompareNoCase(wanted) == 0;
        if (!isWanted) {
            continue;
        }
        DWORD valueType = 0;
        const std::vector<BYTE> bytes = ValueData(profile, section, name, valueType);
        const DWORD capacity = dataSize != nullptr ? *dataSize : 0;
        if (type != nullptr) {
            *type = valueType;
        }
        if (dataSize != nullptr) {
            *dataSize = static_cast<DWORD>(bytes.size());
        }
        if (data == nullptr) {
            return RegError::Success;
        }
        if (bytes.size() > capacity) {
            return RegError::MoreData;
        }
        std::memcpy(data, bytes.data(), bytes.size());
        return RegError::Success;
    }
    return RegError::NoMoreItems;
}
