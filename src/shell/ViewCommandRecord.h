#pragma once

// A ViewCommand with its texts: the record keeps the UTF-16 copies the plug-in reads, so the
// command stays valid for as long as the record lives. A text never set is passed as null.

#include <optional>
#include <string>
#include <utility>

#include "platform/CString.h"
#include "shell/BookingViewAbi.h"

class CViewCommandRecord
{
public:
    explicit CViewCommandRecord(std::int32_t id = 0) { m_command.id = id; }

    std::int32_t Id() const { return m_command.id; }
    void SetTextA(const CString& text) { m_textA = Utf16(text); }
    void SetTextB(const CString& text) { m_textB = Utf16(text); }
    void SetTextC(const CString& text) { m_textC = Utf16(text); }
    void SetShowPriceDetails(std::int32_t value) { m_command.showPriceDetails = value; }
    void SetShowInvoicePriceDetails(std::int32_t value) { m_command.showInvoicePriceDetails = value; }
    void SetXmlModus(std::int32_t value) { m_command.xmlModus = value; }
    std::int32_t XmlModus() const { return m_command.xmlModus; }
    std::int32_t ShowPriceDetails() const { return m_command.showPriceDetails; }
    std::int32_t ShowInvoicePriceDetails() const { return m_command.showInvoicePriceDetails; }
    // The text as set (empty when never set).
    CString TextA() const { return Wide(m_textA); }
    CString TextB() const { return Wide(m_textB); }
    CString TextC() const { return Wide(m_textC); }
    // The texts as the plug-in reads them; nothing for a text never set (passed as null).
    const std::optional<std::u16string>& Utf16TextA() const { return m_textA; }
    const std::optional<std::u16string>& Utf16TextB() const { return m_textB; }
    const std::optional<std::u16string>& Utf16TextC() const { return m_textC; }
    void SetUtf16Texts(
        std::optional<std::u16string> a, std::optional<std::u16string> b, std::optional<std::u16string> c)
    {
        m_textA = std::move(a);
        m_textB = std::move(b);
        m_textC = std::move(c);
    }

    // The record for the plug-in; its text pointers are valid until the next change of this object.
    const ViewCommand* Get()
    {
        m_command.textA = m_textA ? m_textA->c_str() : nullptr;
        m_command.textB = m_textB ? m_textB->c_str() : nullptr;
        m_command.textC = m_textC ? m_textC->c_str() : nullptr;
        return &m_command;
    }

private:
    static std::u16string Utf16(const CString& text);
    static CString Wide(const std::optional<std::u16string>& text);

    ViewCommand m_command{};
    std::optional<std::u16string> m_textA;
    std::optional<std::u16string> m_textB;
    std::optional<std::u16string> m_textC;
};
