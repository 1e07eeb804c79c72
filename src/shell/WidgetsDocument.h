#pragma once

// The widgets XML of a widget workspace, read into what the frame builds: the frame's type and
// flags, and per "widget" element its name, caption, icon, height, flag word, URL and sub-tabs.
//
// The document is the program's own (the web booking mask) or comes from a server, so it is
// read leniently and never trusted: elements are read as written (a value is the text of a
// direct child element, cut to 2047 characters, without trailing blanks), unknown elements and
// attributes are ignored with a line in `problems`, and a document that breaks off (a missing
// closing tag, a broken tag) keeps every widget that was whole before the break.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "shell/GGTabChildSettings.h"

struct SWidgetEntry
{
    int controlNumber = 0;  // position among the "widget" elements, from 1 (skipped ones count)
    CString index;
    CString label;
    CString iconPath;
    int height = 150;
    DWORD flags = 0;  // as read, stored state applied, before the widget's own creation bits
    CString url;
    std::vector<CGGTabChildSettings> tabs;
};

struct SWidgetsDocument
{
    static constexpr DWORD ResizeChilds = 0x1;
    static constexpr DWORD SideBar = 0x2;

    bool readable = false;  // an XML document with a "widgets" element
    CString frameType;
    DWORD frameFlags = 0;
    std::vector<SWidgetEntry> widgets;  // the activated ones, in document order
    std::vector<CString> problems;      // log lines: unknown names, dropped sub-tabs, the break
};

struct SWidgetsReadContext
{
    // The stored flag word of a widget, -1 when none is stored.
    std::function<int(const CString& frameType, const CString& index)> storedFlags;
    // Fills the session placeholders of a URL in place.
    std::function<void(CString& url)> replacePlaceholders;
};

class CWidgetsDocument
{
public:
    static constexpr int kValueLimit = 2047;

    static SWidgetsDocument Read(const CString& xml, const SWidgetsReadContext& context);
    // A document as it comes over the wire: UTF-8, a byte that is no UTF-8 becomes U+FFFD.
    static CString FromUtf8(std::string_view bytes);
    // Profile section of a widget's stored state.
    static CString StateSection(const CString& userName, const CString& frameType, const CString& index);
};
