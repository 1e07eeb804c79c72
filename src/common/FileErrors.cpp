/*
 * Turns a system error number into a small cause number, and a cause number into an English text.
 * Chained, ENOSPC becomes 13, which reads "The disk is full."
 */
#include "common/FileErrors.h"

#include <array>
#include <cerrno>
#include <cstddef>

int FileExceptionCauseOf(int errorNumber)
{
    switch (errorNumber) {
    case 0:
        return 0;
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5;
    case EBADF:
        return 6;
    case EIO:
        return 10;
    case EBUSY:
    case ETXTBSY:
        return 11;
    case ENOLCK:
        return 12;
    case ENOSPC:
    case EDQUOT:
        return 13;
    // Takes every number not listed above, so an unknown error still gets a text.
    default:
        return 1;
    }
}

const wchar_t* FileExceptionCauseText(int cause)
{
    // The position is the cause, so the order must match the numbers returned above; 7, 8, 9 and
    // 14 have a text although no error number maps to them.
    static constexpr std::array<const wchar_t*, 15> kTexts = {
        L"No error occurred.",
        L"An unspecified error occurred.",
        L"The file could not be located.",
        L"All or part of the path is invalid.",
        L"The permitted number of open files was exceeded.",
        L"The file could not be accessed.",
        L"There was an attempt to use an invalid file handle.",
        L"The current working directory cannot be removed.",
        L"There are no more directory entries.",
        L"There was an error trying to set the file pointer.",
        L"There was a hardware error.",
        L"SHARE.EXE was not loaded, or a shared region was locked.",
        L"There was an attempt to lock a region that was already locked.",
        L"The disk is full.",
        L"The end of file was reached.",
    };
    // The range is checked before the cast, which would turn a negative cause into a huge index.
    return cause >= 0 && cause < static_cast<int>(kTexts.size()) ? kTexts[static_cast<std::size_t>(cause)] : L"";
}
