/*
 * Turns calls to the Selling Platform into dispatch calls on an IAutomationClient, each with one
 * text argument except GetErrorInfo, and hands the client's result back unchanged. It neither
 * connects nor releases: Create must have succeeded on the client before the first call, and
 * Release stays with the caller.
 */
#pragma once

// The Selling Platform's automation interface ("Spice.ApplAccess") by dispatch id.

#include <string>

#include "export/AutomationClient.h"

class CApplAccessDriver
{
public:
    // These numbers must match the server's own, because calls go out by number without asking
    // DispatchIdOf.
    static constexpr int kCheckAccessKey = 2;
    static constexpr int kLoadService = 3;
    static constexpr int kPutXmlData = 5;
    static constexpr int kShowArea = 9;
    static constexpr int kGetErrorInfo = 10;
    static constexpr int kExchangeXmlData = 13;
    static constexpr int kSetVRMarker1 = 27;
    static constexpr int kSetVRMarker2 = 28;

    explicit CApplAccessDriver(IAutomationClient& client)
        : m_client(client)
    { }

    // Each: the call's result; `raised` tells an exception.
    SAutomationResult CheckAccessKey(const std::wstring& key) { return Call(kCheckAccessKey, key); }
    SAutomationResult LoadService(const std::wstring& service) { return Call(kLoadService, service); }
    SAutomationResult PutXmlData(const std::wstring& xml) { return Call(kPutXmlData, xml); }
    SAutomationResult ShowArea(const std::wstring& area) { return Call(kShowArea, area); }
    SAutomationResult ExchangeXmlData(const std::wstring& xml) { return Call(kExchangeXmlData, xml); }
    SAutomationResult SetVRMarker1(const std::wstring& marker) { return Call(kSetVRMarker1, marker); }
    SAutomationResult SetVRMarker2(const std::wstring& marker) { return Call(kSetVRMarker2, marker); }
    // numberValue and textValue: the server's last error.
    SAutomationResult GetErrorInfo() { return m_client.Invoke(kGetErrorInfo, {}); }

private:
    SAutomationResult Call(int id, const std::wstring& argument) { return m_client.Invoke(id, {argument}); }

    // Held by reference, so the client must outlive the driver.
    IAutomationClient& m_client;
};
