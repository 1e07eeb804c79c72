/*
 * Composes the texts an export shows the agent. String-table texts are first merged with their
 * detail in Text, then AboutTarget passes the result on to AboutTargetText, which puts the heading
 * above it. Nothing is stored between calls.
 */
#include "export/ExportMessageText.h"

#include "common/AppStrings.h"
#include "export/ExportStringIds.h"
#include "export/ExportTargetTable.h"
#include "export/ExportType.h"

CString CExportMessageText::Text(UINT stringId, const CString& detail)
{
    CString text = LoadAppText(stringId);
    // A text that takes the detail inline returns here, so the detail is not repeated below it.
    if (text.Find(L"%s") >= 0) {
        CString formatted;
        formatted.Format(text.GetString(), detail);
        return formatted;
    }
    CString below = detail;
    if (stringId == IDS_EXPORT_CLIENT_NOT_RESPONDING) {
        // "Bosys\nTimed out" names Bosys as the client and leaves "Timed out" for below. Without a
        // line break the whole detail is the client's name; an empty first line leaves "MerlinX"
        // standing.
        const int lineEnd = detail.Find(L'\n');
        const CString client = lineEnd < 0 ? detail : detail.Left(lineEnd);
        below = lineEnd < 0 ? CString() : detail.Mid(lineEnd + 1);
        if (!client.IsEmpty())
            text.Replace(L"MerlinX", client);
    }
    if (!below.IsEmpty())
        text += L"\n\n" + LoadAppText(IDS_EXPORT_FAILED_DETAIL) + L"\n" + below;
    return text;
}

CString CExportMessageText::AboutTarget(const CString& target, UINT stringId, const CString& detail)
{
    return AboutTargetText(target, Text(stringId, detail));
}

CString CExportMessageText::AboutTargetText(const CString& target, const CString& text)
{
    CString heading;
    heading.Format(LoadAppText(IDS_EXPORT_TARGET_HEADING).GetString(), target.GetString());
    return heading + L"\n\n" + text;
}

CString CExportMessageText::Delivered(const CString& target)
{
    CString text;
    text.Format(LoadAppText(IDS_EXPORT_DELIVERED).GetString(), target.GetString());
    return text;
}

CString CExportMessageText::TargetName(int exportType)
{
    // A type without a caption id, or whose caption is missing or empty, falls through to the
    // server's name.
    if (const UINT id = CExportTargetTable::CaptionId(exportType); id != 0) {
        CString caption;
        if (LoadAppString(caption, id) && !caption.IsEmpty())
            return caption;
    }
    return ExportTypeName(exportType);
}
