#pragma once

// An automation (COM) server of a reservation client as the export channels call it: created by
// its program id or class id, methods called by dispatch id with text arguments. Linux has no
// such servers: the program's own client (CUnavailableAutomationClient) says the client is not
// available; tests drive the channels with a recording client.

#include <optional>
#include <string>
#include <vector>

struct SAutomationResult
{
    bool raised = false;  // the call raised an exception (source, description, code)
    std::wstring source;
    std::wstring description;
    long code = 0;
    std::wstring message;    // the system's text for `code`
    bool boolValue = false;  // a BOOL result
    std::wstring textValue;  // a text result or out argument
    long numberValue = 0;    // a number out argument
};

class IAutomationClient
{
public:
    virtual ~IAutomationClient() = default;
    // False when no automation server can run on this computer at all.
    virtual bool IsAvailable() const = 0;
    // Connects to the server of `name` (a program id or a class id text).
    virtual bool Create(const std::wstring& name) = 0;
    virtual std::optional<int> DispatchIdOf(const std::wstring& method) = 0;
    virtual SAutomationResult Invoke(int dispatchId, const std::vector<std::wstring>& arguments) = 0;
    virtual void Release() = 0;
};

class CUnavailableAutomationClient : public IAutomationClient
{
public:
    bool IsAvailable() const override { return false; }
    bool Create(const std::wstring&) override { return false; }
    std::optional<int> DispatchIdOf(const std::wstring&) override { return std::nullopt; }
    SAutomationResult Invoke(int, const std::vector<std::wstring>&) override
    {
        SAutomationResult result;
        result.raised = true;
        result.description = L"not available";
        return result;
    }
    void Release() override { }
};
