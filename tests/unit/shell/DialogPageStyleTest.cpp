// The style sheet that makes a page look like a dialog.
#include "shell/DialogPageStyle.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogPageStyle, NamesTheFontAndTheWindowColourInLowerCaseHex)
{
    EXPECT_EQ(CDialogPageStyle::Build(L"DejaVu Sans", 0xF6, 0x05, 0xAB),
        L"* {margin: 0; padding: 0; font-family: DejaVu Sans, System, MS Shell Dlg, Tahoma, Arial, Verdana; } "
        L"body, p, table, input { font-size: 10pt; } body { background-color: #f605ab; } ");
}

}  // namespace
