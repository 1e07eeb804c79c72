#pragma once

// Looks a value of the profile up by name, the way the program looks up registry values whose
// name it knows only up to case (the URL-protocol registration check). `key` is a profile
// section path, `subKey` a path below it (empty: the key itself); an empty `valueName` asks for
// the section's default value (the value with the empty name).
//
// Data come as the registry gives them: a text value as its wide characters with the
// terminating zero (type REG_SZ), a byte value as its bytes (REG_BINARY). `dataSize` holds the
// buffer's size in bytes and receives the value's size; a null `data` only asks for the size.
// The type-restriction flags are accepted and not evaluated.
//
// Result: RegError::Success, RegError::FileNotFound (no such section), RegError::NoMoreItems
// (no such value) or RegError::MoreData (the value's data do not fit; `dataSize` holds the
// size needed).

#include "platform/Profile.h"
#include "platform/WinTypes.h"

namespace RegError {
constexpr LONG Success = 0;
constexpr LONG FileNotFound = 2;
constexpr LONG MoreData = 234;
constexpr LONG NoMoreItems = 259;
}  // namespace RegError

namespace RegType {
constexpr DWORD String = 1;  // REG_SZ
constexpr DWORD Binary = 3;  // REG_BINARY
}  // namespace RegType

LONG RegFindValue(const CProfile& profile, LPCTSTR key, LPCTSTR subKey, LPCTSTR valueName, DWORD typeFlags, DWORD* type,
    void* data, DWORD* dataSize);
