#include "common/ShellExecute.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "common/ApplicationLog.h"

namespace {

IApplicationShell* g_desktop = nullptr;

constexpr int kUnknownResult = 1;  // no text of its own: "Unknown."

struct SResultText
{
    int code;
    const wchar_t* text;
};

constexpr SResultText kResultTexts[] = {
    {0, L"The operating system is out of memory or resources."},
    {2, L"The specified file was not found."},
    {3, L"The specified path was not found."},
    {5, L"The operating system denied access to the specified file."},
    {8, L"There was not enough memory to complete the operation."},
    {11, L"The .exe file is invalid (non-Win32 .exe or error in .exe image)."},
    {26, L"A sharing violation occurred."},
    {27, L"The file name association is incomplete or invalid."},
    {28, L"The DDE transaction could not be completed because the request timed out."},
    {29, L"The DDE transaction failed."},
    {30, L"The DDE transaction could not be completed because other DDE transactions were being processed."},
    {31,
        L"There is no application associated with the given file name extension. This error will also be returned "
        L"if you attempt to print a file that is not printable."},
    {32, L"The specified DLL was not found."},
};

int ResultOfStartError(int errorNumber, bool asProgram)
{
    switch (errorNumber) {
    case ENOENT:
        // A missing xdg-open is no missing file of the caller's.
        return asProgram ? 2 : 0;
    case ENOTDIR:
        return 3;
    case EACCES:
    case EPERM:
        return 5;
    case ENOMEM:
    case E2BIG:
        return 8;
    case ENOEXEC:
        return 11;
    case ETXTBSY:
        return 26;
    default:
        return 0;
    }
}

// xdg-open's exit codes: 1 bad command line, 2 the file does not exist, 3 no tool to open it
// with, 4 the tool failed (the desktop has no handler for it).
int ResultOfXdgOpenExit(int exitCode)
{
    switch (exitCode) {
    case 1:
        return 27;
    case 2:
        return 2;
    case 3:
    case 4:
        return 31;
    default:
        return kUnknownResult;
    }
}

void LogFailure(HWND owner, const CString& verb, const CString& file, const CString& parameters, const CString& folder,
    int showCommand, const SDesktopOpenFailure& failure)
{
    const CString line =
        ShellExecuteFailureLine(owner, verb, file, parameters, folder, showCommand, ShellExecuteResultOf(failure));
    if (failure.kind == SDesktopOpenFailure::EKind::NotStarted && failure.value != 0)
        WriteApplicationLogWithError(line, failure.value);
    else
        WriteApplicationLog(line, false, false);  // errno says nothing about an opener that ended
}

}  // namespace

void SetShellExecuteDesktop(IApplicationShell* shell)
{
    g_desktop = shell;
}

void ShellExecuteAndLog(HWND owner, const CString& verb, const CString& file, const CString& parameters,
    const CString& folder, int showCommand)
{
    auto onFailure = [=](const SDesktopOpenFailure& failure) {
        LogFailure(owner, verb, file, parameters, folder, showCommand, failure);
    };
    if (g_desktop == nullptr) {
        onFailure(SDesktopOpenFailure{SDesktopOpenFailure::EKind::NotStarted, 0, !parameters.IsEmpty()});
        return;
    }
    g_desktop->OpenWithDesktop(SDesktopOpen{file, parameters, folder}, onFailure);
}

int ShellExecuteResultOf(const SDesktopOpenFailure& failure)
{
    switch (failure.kind) {
    case SDesktopOpenFailure::EKind::NotStarted:
        return ResultOfStartError(failure.value, failure.asProgram);
    case SDesktopOpenFailure::EKind::Exited:
        return failure.asProgram ? kUnknownResult : ResultOfXdgOpenExit(failure.value);
    case SDesktopOpenFailure::EKind::Signalled:
        return kUnknownResult;
    }
    return kUnknownResult;
}

const wchar_t* ShellExecuteErrorText(int resultCode)
{
    for (const SResultText& entry : kResultTexts) {
        if (entry.code == resultCode)
            return entry.text;
    }
    return L"Unknown.";
}

CString ShellExecuteFailureLine(HWND owner, const CString& verb, const CString& file, const CString& parameters,
    const CString& folder, int showCommand, int resultCode)
{
    CString line;
    line.Format(L"ShellExecute( %08x, '%s', '%s', '%s', '%s', %u ) failed.\n\tError #%d: %s",
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(owner)), verb, MaskSecretsForLog(file),
        MaskSecretsForLog(parameters), folder, static_cast<unsigned>(showCommand), resultCode,
        ShellExecuteErrorText(resultCode));
    return line;
}

std::vector<std::wstring> SplitCommandLine(const CString& parameters)
{
    const std::wstring& text = parameters.Std();
    std::vector<std::wstring> arguments;
    std::wstring current;
    bool inArgument = false;
    bool quoted = false;
    for (size_t i = 0; i < text.size();) {
        const wchar_t ch = text[i];
        if (ch == L'\\') {
            size_t backslashes = 0;
            while (i < text.size() && text[i] == L'\\') {
                ++backslashes;
                ++i;
            }
            inArgument = true;
            if (i < text.size() && text[i] == L'"') {
                current.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    current += L'"';
                    ++i;
                }
            } else {
                current.append(backslashes, L'\\');
            }
            continue;
        }
        if (ch == L'"') {
            inArgument = true;
            if (quoted && i + 1 < text.size() && text[i + 1] == L'"') {
                current += L'"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        if ((ch == L' ' || ch == L'\t') && !quoted) {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        current += ch;
        inArgument = true;
        ++i;
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}
