#pragma once

// A DDE conversation as the BUMA channel holds it. Linux has no DDE: the program's own client
// (CUnavailableDdeClient) says the client is not available; tests drive the channel with a
// recording client.

#include <string>

class IDdeClient
{
public:
    virtual ~IDdeClient() = default;
    // False when no DDE client can run on this computer at all.
    virtual bool IsAvailable() const = 0;
    virtual bool Initialize() = 0;
    virtual bool Connect(const std::wstring& service, const std::wstring& topic) = 0;
    // A poke of text data, waiting for the partner's acknowledgement.
    virtual bool Poke(const std::wstring& item, const std::string& data) = 0;
    virtual void Disconnect() = 0;
    virtual void Uninitialize() = 0;
};

class CUnavailableDdeClient : public IDdeClient
{
public:
    bool IsAvailable() const override { return false; }
    bool Initialize() override { return false; }
    bool Connect(const std::wstring&, const std::wstring&) override { return false; }
    bool Poke(const std::wstring&, const std::string&) override { return false; }
    void Disconnect() override { }
    void Uninitialize() override { }
};
