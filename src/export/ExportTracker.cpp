/*
 * Keeps the origin and screen of the current export in one file-level object and turns each number
 * into its short code.
 */
#include "export/ExportTracker.h"

namespace {

ExportTracker g_current;

}  // namespace

void ExportTracker::SetCurrent(int origin, int screen)
{
    g_current = {origin, screen};
}

ExportTracker ExportTracker::Current()
{
    return g_current;
}

CString& ExportTracker::GetScreenCode(CString& out) const
{
    static const wchar_t* const kScreens[] = {L"PV", L"PSV", L"BA", L"MBA", L"SC", L"VL", L"MW"};
    // Numbers start at 1 but the array at 0: screen 6 reads kScreens[5], "VL".
    out = screen >= 1 && screen <= 7 ? kScreens[screen - 1] : L"---";
    return out;
}

CString& ExportTracker::GetOriginCode(CString& out) const
{
    static const wchar_t* const kOrigins[] = {L"BE", L"MP", L"FA", L"FL"};
    out = L"1";
    out += origin >= 1 && origin <= 4 ? kOrigins[origin - 1] : L"--";
    return out;
}
