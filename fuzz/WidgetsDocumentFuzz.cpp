// The widgets XML of a widget workspace, as a server may send it: read it, lay its widgets out
// in every way the frame does (sizes, closing, folding, the side bar) and check that what was
// read stays within what the text holds.
//   ./build-fuzz/bin/fuzz_WidgetsDocumentFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "shell/WidgetColumns.h"
#include "shell/WidgetFlags.h"
#include "shell/WidgetsDocument.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

int Count(const std::wstring& text, const std::wstring& what)
{
    int count = 0;
    // The search restarts one character after each hit, so overlapping matches count too.
    for (std::size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text = FuzzWideInput(data, size);
    SWidgetsReadContext context;
    // The answer depends only on the input size and the length of the index, so a run can be
    // repeated. A length divisible by three, zero included, gives flags cut to 25 bits, which are
    // never negative and so never look like the -1 given otherwise.
    context.storedFlags = [size](const CString&, const CString& index) {
        return index.GetLength() % 3 == 0 ? static_cast<int>(size * 2654435761U & 0x1FFFFFF) : -1;
    };
    context.replacePlaceholders = [](CString& url) { url.Replace(L"%KL_SESSION%", L"SID=x"); };
    const SWidgetsDocument doc = CWidgetsDocument::Read(CString(text), context);

    // An upper bound only: the count also takes in longer names such as "<widgets".
    Check(static_cast<int>(doc.widgets.size()) <= Count(text, L"<widget"));
    int lastNumber = 0;
    for (const SWidgetEntry& widget : doc.widgets) {
        // Numbers start at 1 or above and rise strictly; gaps are allowed, repeats are not.
        Check(widget.controlNumber > lastNumber);
        lastNumber = widget.controlNumber;
        Check(widget.index.GetLength() <= CWidgetsDocument::kValueLimit);
        Check(widget.label.GetLength() <= CWidgetsDocument::kValueLimit);
        for (const CGGTabChildSettings& tab : widget.tabs)
            Check((tab.flags & (WidgetFlag::Browser | WidgetFlag::VacancyList)) != 0);
    }

    CWidgetColumns columns(doc.frameFlags, doc.frameType);
    // Runs from 0 to 1999, so a client area without any width is laid out as well.
    const int width = static_cast<int>(size % 2000);
    columns.SetClientSize(width, 700);
    for (const SWidgetEntry& widget : doc.widgets)
        columns.Add(widget.flags | WidgetFlag::CreationBits(widget.flags), widget.controlNumber, widget.height);
    columns.LayOutCreated();
    columns.Resize(width, static_cast<int>(size % 900));
    for (int number = 0; number < static_cast<int>(columns.Boxes().size()); ++number) {
        // The toggle folds an open widget and opens a folded one; the side bar closes on even
        // numbers and opens on odd ones.
        columns.Boxes()[static_cast<std::size_t>(number)].flags ^= WidgetFlag::Collapsed;
        columns.RelayoutWidget(number);
        columns.SetSideBarCollapsed(number % 2 == 0, number);
    }
    // A sum, so a widget may stand in both columns.
    Check(columns.LeftColumn().size() + columns.RightColumn().size() >= columns.Boxes().size());
    return 0;
}
