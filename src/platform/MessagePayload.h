#pragma once

// An owned value that travels with a posted message. A text or record handed from a worker to
// a window must not be a pointer into the sender's members: the sender may change or free them
// before the UI thread gets to the message. The queue owns the payload instead; the receiving
// handler sees its address as lParam, valid for the duration of the call (it may move the value
// out), and the queue frees it afterwards, or when the message is dropped undelivered.
//
//   PostMessage(hwnd, UM_TEXT, 0, CMessagePayload::Of(CString(L"answer")));
//   ... case UM_TEXT: CString text = std::move(CMessagePayload::Get<CString>(lParam));

#include "platform/WinTypes.h"

#include <memory>
#include <type_traits>
#include <utility>

class CMessagePayload
{
public:
    CMessagePayload() = default;

    template <class T> static CMessagePayload Of(T value)
    {
        using Stored = std::decay_t<T>;
        CMessagePayload payload;
        payload.m_object =
            Owner(new Stored(std::move(value)), [](void* object) { delete static_cast<Stored*>(object); });
        return payload;
    }

    // The receiving side: the message number tells the type, as it does for any lParam.
    template <class T> static T& Get(LPARAM lParam) { return *reinterpret_cast<T*>(lParam); }

    bool IsEmpty() const { return m_object == nullptr; }
    LPARAM AsLParam() const { return reinterpret_cast<LPARAM>(m_object.get()); }

private:
    using Owner = std::unique_ptr<void, void (*)(void*)>;
    Owner m_object{nullptr, [](void*) {}};
};
