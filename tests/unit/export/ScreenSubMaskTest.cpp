// The screen sub-mask: the terminal screen, its variables and what a send writes back.

#include <gtest/gtest.h>

#include "export/GridKLDynamic.h"
#include "export/KLVariableField.h"
#include "export/MaskAnswer.h"
#include "export/MaskLayout.h"
#include "export/MaskXmlWriter.h"

namespace {

// Puts the body directly below the root element, where the screen text and the VariableFields
// block are looked up.
CMaskAnswer Answer(const std::wstring& body)
{
    return CMaskAnswer(CString(L"<?xml version='1.0'?><MerlinxResponse>" + body + L"</MerlinxResponse>"));
}

TEST(KLVariableField, VariablesAreCutOutOfTheScreen)
{
    CKLVariableField field;
    field.SetText(L"AB CD\r\nEF");
    EXPECT_EQ(field.GetLineCount(), 2);
    const CMaskAnswer answer = Answer(L"<VariableFields><FieldEntry Row='2' Col='1' Len='2' ROff='0' Dis='0'/>"
                                      L"</VariableFields>");
    // Has to follow SetText, because a variable takes its text from the screen already there. Row
    // and Col count from 1 while ScreenAt counts from 0, so Row 2, Col 1 is ScreenAt(1, 0). The
    // cut-out places turn blank.
    field.ReadVariableFields(*answer.Root());
    ASSERT_EQ(field.GetVariableCount(), 1);
    EXPECT_EQ(field.GetVariable(0)->text, L"EF");
    EXPECT_EQ(field.ScreenAt(1, 0), L' ');
    EXPECT_EQ(field.ScreenAt(1, 1), L' ');
    // Each line comes back filled with blanks to 79 characters, the first as 5 + 74.
    EXPECT_EQ(field.GetText(), L"AB CD" + CString(L' ', 74) + L"\r\n" + CString(L' ', 79) + L"\r\n");
}

TEST(KLVariableField, RowOffsetMissingAttributesAndPlacesOffTheScreen)
{
    CKLVariableField field;
    field.SetText(L"L1\r\nL2 XY\r\nL3");
    const CMaskAnswer answer =
        Answer(L"<VariableFields><FieldEntry Row='3' Col='4' Len='2' ROff='1'/><FieldEntry/>"
               L"<FieldEntry Row='60' Col='1' Len='5'/><FieldEntry Row='1' Col='79' Len='9'/></VariableFields>");
    field.ReadVariableFields(*answer.Root());
    ASSERT_EQ(field.GetVariableCount(), 4);
    EXPECT_EQ(field.GetVariable(0)->text, L"XY");
    EXPECT_EQ(field.GetVariable(1)->row, 0);
    EXPECT_EQ(field.GetVariable(1)->text, L"");
    EXPECT_EQ(field.GetVariable(2)->text, L"");
    EXPECT_EQ(field.GetVariable(3)->text, L"  ") << "cut at the screen's last column";
}

TEST(KLVariableField, ScreenIsCutTo48LinesOf80Columns)
{
    CKLVariableField field;
    std::wstring text;
    for (int i = 0; i < 60; ++i)
        text += std::wstring(100, L'x') + L"\r\n";
    field.SetText(CString(text));
    EXPECT_EQ(field.GetLineCount(), CKLVariableField::kLines);
    EXPECT_EQ(field.ScreenAt(47, 79), L'x');
    // A place outside the screen gives a zero character instead of reading past the lines.
    EXPECT_EQ(field.ScreenAt(48, 0), L'\0');
}

// Loads a two-line screen with three variables, the middle one display-only (Dis='1'). Each
// Zusatzinfo element is one screen line, so the third entry, Row 2, Col 6, covers the eight dots
// after TEL.
class ScreenSubMask : public ::testing::Test
{
protected:
    ScreenSubMask()
    {
        CMaskLayout::BuildSubMask(screen, true);
        const CMaskAnswer answer = Answer(
            L"<jTableInfo><Zusatzinfo>NAME ......   VORNAME ....</Zusatzinfo><Zusatzinfo>TEL  ........</Zusatzinfo>"
            L"</jTableInfo><VariableFields><FieldEntry Row='1' Col='6' Dis='0' Len='6' Mark=''/>"
            L"<FieldEntry Row='1' Col='24' Dis='1' Len='4' Mark=''/><FieldEntry Row='2' Col='6' Dis='0' Len='8'/>"
            L"</VariableFields>");
        screen.ReadXml(answer, 0, true);
    }

    std::wstring Written() const
    {
        CMaskXmlWriter out;
        screen.WriteInputXml(out, 0);
        return out.Text();
    }

    CGridKLDynamic screen{CMaskLayout::kSubMaskRows, CMaskLayout::kSubMaskFirstRow, CMaskLayout::kSubMaskLastRow};
};

TEST_F(ScreenSubMask, WritesEveryVariableAndTheCursorOfTheOneEditedLast)
{
    ASSERT_EQ(screen.VariableCount(), 3);
    EXPECT_EQ(screen.FirstInputVariable(), 0);
    screen.Variable(1)->text = L"M&'S";
    screen.Variable(2)->text = L"0301";
    screen.currentVariable = 2;
    // All variables are sent, display-only ones included. An unedited one sends the text cut from
    // the screen, here the six dots, not the empty Mark of the answer. Apostrophes must be escaped
    // since the attributes stand in single quotes. The cursor is the start of currentVariable.
    EXPECT_EQ(Written(),
        L"<VariableFields>\r\n"
        L"<FieldEntry Row='1' Col='6' Dis='0' Len='6' Mark='......' />\r\n"
        L"<FieldEntry Row='1' Col='24' Dis='1' Len='4' Mark='M&amp;&apos;S' />\r\n"
        L"<FieldEntry Row='2' Col='6' Dis='0' Len='8' Mark='0301' />\r\n"
        L"</VariableFields>\r\n"
        L"<Cursor Col='6' Row='2' />");
}

TEST_F(ScreenSubMask, ArrowsWrapAndReachDisplayOnlyVariables)
{
    screen.currentVariable = 0;
    EXPECT_EQ(screen.StepVariable(false), 1);
    // Still counted from 0, so StepVariable returns the neighbour without moving currentVariable;
    // backwards from the first it wraps to the last.
    EXPECT_EQ(screen.StepVariable(true), 2);
    screen.currentVariable = 2;
    EXPECT_EQ(screen.StepVariable(false), 0);
}

TEST(ScreenSubMaskEmpty, AnswerWithoutVariablesWritesNothing)
{
    CGridKLDynamic screen(CMaskLayout::kSubMaskRows, CMaskLayout::kSubMaskFirstRow, CMaskLayout::kSubMaskLastRow);
    CMaskLayout::BuildSubMask(screen, true);
    screen.ReadXml(Answer(L"<jTableInfo><Zusatzinfo>ONLY TEXT</Zusatzinfo></jTableInfo>"), 0, true);
    EXPECT_EQ(screen.VariableCount(), 0);
    CMaskXmlWriter out;
    screen.WriteInputXml(out, 0);
    // Without variables neither the block tags nor a cursor are written.
    EXPECT_EQ(out.Text(), L"");
}

}  // namespace
