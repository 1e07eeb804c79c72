/*
 * Describes the booking mask and its sub-mask to a CGridKLModel cell by cell, through small
 * helpers that wrap AddField. Visible cells go into numbered rows from left to right, while
 * structure entries carry only XML names, mostly in pairs of a name and its slash form around the
 * cells between them. The order of the calls is therefore part of the layout. FieldLabel reads the
 * same header table as BuildMask.
 */
#include "export/MaskLayout.h"

#include "common/AppStrings.h"
#include "export/ExportStringIds.h"
#include "export/GridKLModel.h"

namespace {

constexpr int kLabel = CKLField::kLabel;
constexpr int kStructure = CKLField::kStructure;
constexpr int kFixed = CKLField::kFixedWidth;
constexpr int kLabelChildren = 18;

struct SLabel
{
    UINT text;
    int width;
};

struct SInput
{
    int flags;
    int width;
    const wchar_t* name;
    int maxLength;
};

// The two header lines: each input of line 1 under its label of line 0, as wide as it.
struct SHeaderColumn
{
    UINT label;
    SInput input;
};

// Flags combine CKLField's bits: 0x2202 is input, mandatory and header group, 0x502 a read-only
// input written even when empty. The entry with label 0 still gets an empty label cell of its
// width, which keeps the later labels over their inputs.
constexpr SHeaderColumn kHeaderColumns[] = {
    {IDS_MASK_EXP, {0x2, 50, L"ExpCode", 2}},
    {IDS_MASK_ACTION, {0x202, 80, L"Action", 2}},
    // Five characters: the longest tour-operator codes (e.g. "AABT5") must arrive whole.
    {IDS_MASK_TOUR_OPERATOR, {0x2202, 120, L"TourOperator", 5}},
    {IDS_MASK_TRAVEL_TYPE, {0x2, 80, L"TravelType", 4}},
    {IDS_MASK_PERSONS, {0x2, 60, L"NumberOfPersons", 3}},
    {IDS_MASK_AGENCY, {0x502, 210, L"AgencyTourOperator", 9}},
    {IDS_MASK_PROCESS, {0x2002, 90, L"ProcessNo", 9}},
    {0, {0x2, 30, L"ProcessNo2", 2}},
    {IDS_MASK_CONSULTANT, {0x2, 90, L"Consultant", 6}},
    {IDS_MASK_CURRENCY, {0x102, 90, L"CurrencyCode", 3}},
    {IDS_MASK_RETURN_CODE, {0x2102, 100, L"MessageCode", 3}},
};

void Label(CGridKLModel& grid, int row, UINT text, int width, int flags = kLabel)
{
    // After the text come width, command id, XML name, index, child count and length limit; the
    // helpers below fill the same places.
    grid.AddField(row, flags, text != 0 ? LoadAppText(text) : CString(), width, 0, CString(), 0, kLabelChildren, 0);
}

void Input(CGridKLModel& grid, int row, const SInput& input)
{
    grid.AddField(row, input.flags, CString(), input.width, 0, CString(input.name), 0, 1, input.maxLength);
}

void Structure(CGridKLModel& grid, const wchar_t* name, int index = 0, int flags = kStructure)
{
    grid.AddField(0, flags, CString(), 0, 0, CString(name), index, 1, 0);
}

void Fixed(CGridKLModel& grid, int row, int pixels)
{
    grid.AddField(row, kFixed, CString(), pixels, 0, CString(), 0, kLabelChildren, 0);
}

void Button(CGridKLModel& grid, int row, const CString& text, int width, int command)
{
    grid.AddField(row, CKLField::kButton, text, width, command, CString(), 0, kLabelChildren, 0);
}

void Labels(CGridKLModel& grid, int row, std::initializer_list<SLabel> labels)
{
    for (const SLabel& label : labels)
        Label(grid, row, label.text, label.width);
}

void Inputs(CGridKLModel& grid, int row, std::initializer_list<SInput> inputs)
{
    for (const SInput& input : inputs)
        Input(grid, row, input);
}

}  // namespace

void CMaskLayout::BuildMask(CGridKLModel& grid)
{
    // Both loops walk one table, so a new column gets its label and its input at the same place in
    // each line.
    for (const SHeaderColumn& column : kHeaderColumns)
        Label(grid, 0, column.label, column.input.width);
    for (const SHeaderColumn& column : kHeaderColumns)
        Input(grid, 1, column.input);
    Structure(grid, CGridKLModel::kPagingParam);

    Label(grid, 3, IDS_MASK_OPERATOR_MESSAGE, 50);
    Input(grid, 3, {0x2102, 850, L"MessageTourOperator", 75});
    // 50 + 850 + 10 puts the paging buttons at 910; row 5 uses the same widths, so its 100-wide
    // paging label lines up with the two 50-wide buttons.
    Fixed(grid, 3, 10);
    Button(grid, 3, L"<", 50, kCmdPageBack);
    Button(grid, 3, L">", 50, kCmdPageForward);

    Label(grid, 5, IDS_MASK_MULTI_FUNCTION, 50);
    Input(grid, 5, {0x2002, 850, L"MultiFunctionLine", 47});
    Fixed(grid, 5, 10);
    Label(grid, 5, IDS_MASK_PAGING, 100);

    Labels(grid, 7,
        {{IDS_MASK_POSITION, 50}, {IDS_MASK_MARK, 25}, {IDS_MASK_REQUEST, 60}, {IDS_MASK_SERVICE, 200},
            {IDS_MASK_UNDER, 60}, {IDS_MASK_V, 30}, {IDS_MASK_OCCUPANCY, 40}, {IDS_MASK_COUNT, 40},
            {IDS_MASK_FROM, 100}, {IDS_MASK_TO, 100}, {IDS_MASK_ASSIGNMENT, 105}, {IDS_MASK_STATUS, 80},
            {IDS_MASK_PRICE, 105}});
    Structure(grid, L"ServicesBlock");
    Structure(grid, L"Data");
    for (int i = 0; i < kServiceRows; ++i) {
        const int row = 8 + i;
        Structure(grid, L"Row", i);
        CString number;
        // The zero is literal: i = 0 gives "01", but a tenth row would read "010", so two digits
        // hold for nine rows only.
        number.Format(L"0%d", i + 1);
        // 35 for the number and 15 for the icon make up the 50 of the position label in row 7, so
        // the inputs start under their own headings.
        grid.AddField(row, 0x1001, number, 35, 0, CString(), 0, kLabelChildren, 0);
        grid.AddField(row, CKLField::kIcon, L"\u2022", 15, kServiceIcon, CString(), 0, kLabelChildren, 0);
        // 0x8002 is an input of the service group; 0x8102 adds read-only, and 0x9102 bold as well.
        // The widths must repeat those of row 7 from the mark on.
        Inputs(grid, row,
            {{0x8002, 25, L"Mark", 1}, {0x8002, 60, L"Request", 3}, {0x8002, 200, L"Service", 17},
                {0x8002, 60, L"Accomodation", 5}, {0x8002, 30, L"+", 1}, {0x8002, 40, L"Allocation", 2},
                {0x8002, 40, L"Count", 3}, {0x8002, 100, L"DateOfDeparture", 6}, {0x8002, 100, L"DateOfReturn", 6},
                {0x8002, 105, L"Assignment", 16}, {0x8102, 80, L"Cancellation", 2}, {0x9102, 105, L"ServicePrice", 7}});
        Structure(grid, L"/Row", i);
    }
    Structure(grid, L"/Data");
    Structure(grid, L"/ServicesBlock");

    grid.Row(kInfoRow).heightUnits = 8;
    // 0x4140 joins structure, read-only and the info group, the same group as the InfoBlock field
    // it encloses.
    Structure(grid, L"Information", 0, 0x4140);
    grid.AddField(kInfoRow, 0x4102, CString(), 1000, 0, L"InfoBlock", 0, 12, 960);
    Structure(grid, L"/Information", 0, 0x4140);

    Label(grid, 19, IDS_MASK_REMARK, 75);
    Input(grid, 19, {0x2, 715, L"Remark", 150});
    Label(grid, 19, IDS_MASK_TOTAL, 80);
    Input(grid, 19, {0x1102, 80, L"TotalAmount", 8});

    Labels(grid, 21,
        {{IDS_MASK_TRAVELLER, 40}, {IDS_MASK_ADDRESS, 30}, {IDS_MASK_TRAVELLER_NAME, 250}, {IDS_MASK_AGE, 70},
            {IDS_MASK_PRICE, 110}});
    // The traveller cells add up to 500, here and in each row of the loop below; this gap of 20
    // then lets the customer cells start at 520.
    Fixed(grid, 21, 20);
    Structure(grid, L"PersonBlock");
    Structure(grid, L"Data");
    for (int j = 0; j < kPersonRows; ++j) {
        const int row = 22 + j;
        Structure(grid, L"Row", j);
        CString number;
        number.Format(L"0%d", j + 1);
        grid.AddField(row, 0x1001, number, 40, 0, CString(), 0, kLabelChildren, 0);
        Inputs(grid, row,
            {{0x2, 30, L"Address", 1}, {0x2, 250, L"Name", 20}, {0x2, 70, L"Age", 6}, {0x1102, 110, L"Price", 6}});
        Fixed(grid, row, 20);
        Structure(grid, L"/Row", j);
    }
    Structure(grid, L"/Data");
    Structure(grid, L"/PersonBlock");

    // The customer shares rows 21 to 29 with the travellers, to their right. The customer
    // number and e-mail take one element each, limited to 6 and 60 characters.
    Structure(grid, L"Customer");
    // Each customer row adds up to 500: here 60 + 60 + 80 + 300, in row 26 120 + 80 + 300.
    // Widening one cell means narrowing another in that row.
    Label(grid, 21, IDS_MASK_CUSTOMER_NO, 60);
    Input(grid, 21, {0x2, 60, L"KDNR", 6});
    Label(grid, 21, IDS_MASK_EMAIL, 80);
    Input(grid, 21, {0x2, 300, L"EMail", 60});
    const UINT customerLabels[] = {IDS_MASK_FIRST_NAME, IDS_MASK_LAST_NAME, IDS_MASK_STREET, IDS_MASK_ADDITION};
    const wchar_t* customerNames[] = {L"FirstName", L"LastName", L"Street", L"LocationAdditional"};
    // The two arrays run in parallel, and k = 0 to 3 fills rows 22 to 25, just before the ZIP row.
    for (int k = 0; k < 4; ++k) {
        Label(grid, 22 + k, customerLabels[k], 120);
        Input(grid, 22 + k, {0x2, 380, customerNames[k], 30});
    }
    Label(grid, 26, IDS_MASK_ZIP_CITY, 120);
    Inputs(grid, 26, {{0x2, 80, L"ZipCode", 9}, {0x2, 300, L"Location", 20}});
    Label(grid, 27, IDS_MASK_PHONE, 120);
    Input(grid, 27, {0x2, 270, L"Telephone", 16});
    Label(grid, 27, IDS_MASK_PHONE_FLAG, 80);
    Input(grid, 27, {0x2, 30, L"TelephoneFlag", 1});
    Structure(grid, L"/Customer");

    Label(grid, 28, 0, 500, CKLField::kBlank);
    // A blank of 200 and three buttons of 100 fill the same 500 as the customer rows above.
    Label(grid, 29, 0, 200, CKLField::kBlank);
    Button(grid, 29, LoadAppText(IDS_MASK_CLOSE), 100, kCmdClose);
    Button(grid, 29, LoadAppText(IDS_MASK_CLEAR), 100, kCmdClear);
    Button(grid, 29, LoadAppText(IDS_MASK_SEND), 100, kCmdSend);
}

CString CMaskLayout::FieldLabel(const CString& name)
{
    for (const SHeaderColumn& column : kHeaderColumns) {
        // Only header inputs are known here; a name such as "Remark", or "ProcessNo2" with its
        // label 0, comes back unchanged.
        if (column.label != 0 && name == column.input.name) {
            CString label = LoadAppText(column.label);
            label.Trim();
            return label;
        }
    }
    return name;
}

void CMaskLayout::BuildSubMask(CGridKLModel& subMask, bool screen)
{
    subMask.Row(0).heightUnits = 17;
    Structure(subMask, L"jTableInfo");
    // screen changes only the child count, 20 in place of 18; rows, names and buttons are the same
    // for both kinds of sub-mask.
    subMask.AddField(0, 0x102, CString(), 1000, 0, L"Zusatzinfo", 0, screen ? 20 : 18, 0);
    Structure(subMask, L"/jTableInfo");
    Label(subMask, 2, 0, 700, CKLField::kBlank);
    Button(subMask, 2, LoadAppText(IDS_MASK_HIDE), 100, kCmdHide);
    Button(subMask, 2, LoadAppText(IDS_MASK_SEND), 100, kCmdSend);
}
