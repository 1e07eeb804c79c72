#pragma once

// The flight booking form's implementation: opens the form with the session token (0x801),
// hands offers to it (0x802), keeps the debug mode and lets the page take its editing keys.

#include <string>

#include "plugin/PcidssBookingViewImplementation.h"

class CAerofolioHtml;

class CAerofolioImpl : public IPcidssBookingViewImplementation
{
public:
    bool CreateView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) override;

    bool IsDebugMode() const override { return m_debug; }
    std::int32_t HandleCommand(const ViewCommand& command) override;
    bool EnableDebugMode() override;
    const char16_t* GetTitle() const override;
    bool GetGUID(BookingViewGuid& guid) const override;
    void* GetIconHandle() const override { return nullptr; }
    void SetActive() override { }
    std::int32_t HandleKeyStrokes(const BookingViewKeyMessage& message) override;

    CAerofolioHtml* Browser() const { return m_browser; }

private:
    bool OpenForm(const ViewCommand& command);
    bool TransferOffer(const ViewCommand& command);

    CAerofolioHtml* m_browser = nullptr;
    bool m_debug = false;
    std::u16string m_sessionToken;  // of the last 0x801
};
