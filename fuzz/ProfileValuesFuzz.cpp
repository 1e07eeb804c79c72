// Values of the profile as another program or a damaged file may leave them, read back by the
// program: the user defaults, the main window's placement, the grids' column shares and the
// login dialog's fields. A placement always shows on a work area; column widths stay within
// the grid.
//   ./build-fuzz/bin/fuzz_ProfileValuesFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <span>
#include <vector>

#include "FuzzHome.h"
#include "FuzzWideInput.h"
#include "application/FramePlacement.h"
#include "common/UserDefaults.h"
#include "grids/ColumnShares.h"
#include "net/LoginFields.h"
#include "net/LoginProfile.h"
#include "platform/Profile.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The input as up to eight values, split at "\x01".
std::vector<CString> Values(const std::wstring& text)
{
    std::vector<CString> values;
    std::size_t start = 0;
    while (values.size() < 8) {
        const std::size_t end = text.find(L'\x01', start);
        values.emplace_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    values.resize(8);
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CProfile::OpenFile(fuzzhome::Root() / "profile.sqlite");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<CString> values = Values(FuzzWideInput(data, size));
    CProfile& profile = CProfile::Instance();

    // The user defaults: every value of the user's section holds the input.
    const wchar_t* const names[] = {
        L"DEFAULTCHECKBOXEN", L"ANZAHLERW", L"ANZAHLKIND", L"ALTER1", L"DAUER", L"ABFLUG", L"ZIEL", L"REISEART"};
    for (int i = 0; i < 8; ++i)
        profile.WriteString(L"jan", names[i], values[static_cast<std::size_t>(i)]);
    SUserDefaults defaults;
    DWORD switches = 0;
    defaults.Load(profile, L"jan", switches, size % 2 == 0, 1920);

    const RECT workAreas[] = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
    const SFramePlacement placement = CFramePlacement::FromProfileText(values[0], std::span<const RECT>(workAreas));
    // Centred when it lies mostly outside, its size kept: it always shows on a work area.
    bool shown = false;
    for (const RECT& area : workAreas) {
        shown = shown ||
            (placement.rect.left < area.right && placement.rect.right > area.left && placement.rect.top < area.bottom &&
                placement.rect.bottom > area.top);
    }
    Check(shown);

    std::vector<float> shares = {0, 0.15F, 0.15F, 0.15F, 0.15F, 1.0F};
    NormaliseColumnShares(shares, values, {false, false, true, false, false, false});
    for (const int width : ColumnPixelWidths(shares, 1000))
        Check(width >= -1 && width <= 1000);

    profile.WriteString(CLoginProfile::SaveSection, L"NAME", values[1]);
    profile.WriteString(CLoginProfile::SaveSection, L"AGENT", values[2]);
    profile.WriteString(CLoginProfile::SaveSection, L"SAVE", values[3]);
    SLoginFields fields;
    CLoginProfile(size % 3 == 0).LoadFields(fields);
    return 0;
}
