// Feeds arbitrary text to the booking mask as a gateway answer: the reader, the answer's
// application to the mask (sub-masks and the screen included) and the next request document
// built from what the answer left in the mask.
#include <cstddef>
#include <cstdint>
#include <string>

#include "export/GridKLModel.h"
#include "export/MaskAnswer.h"
#include "export/MaskLayout.h"
#include "export/MaskSession.h"
#include "export/MaskXmlWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One character per byte keeps the markup under the fuzzer's control; a fixed prefix gets it
    // past the declaration test.
    std::wstring text = L"<?xml version='1.0'?>";
    text.append(data, data + size);
    CGridKLModel grid(CMaskLayout::kMaskRows, 0, 0);
    CMaskLayout::BuildMask(grid);
    grid.Layout(1000, 800);
    CMaskSession session;
    const CMaskAnswer answer{CString(text)};
    session.ApplyAnswer(answer, true, grid);
    CMaskXmlWriter body;
    grid.WriteInputXml(body, 0);
    const CString document = session.RequestDocument(body.Document(), SMaskLogin{}, SMaskGateway{});
    // Whatever the answer held, the document the mask sends back must read as XML.
    const CMaskAnswer again(document);
    if (!again.IsDocument())
        __builtin_trap();
    return 0;
}
