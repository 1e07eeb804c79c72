#pragma once

// How a request to the comment service failed, as the window that waits for it hears it
// (the payload of WM_COMMAND CHotelcommentsManager::RequestFailed).

#include <string>

struct SCommentRequestFailure
{
    enum class ERequest
    {
        Load,
        Add,
        Delete
    };
    enum class EKind
    {
        Transport,   // no answer: `code` the WinINet or system error number
        HttpStatus,  // an error page: `code` the status
        Refused,     // the service refused: `reason` its text (may be empty)
        Empty,       // an empty answer where a result was due
        Unreadable   // an answer that is no JSON or not of the expected form
    };

    ERequest request = ERequest::Load;
    EKind kind = EKind::Unreadable;
    int code = 0;
    std::wstring reason;
};

// What the agent reads about the failure (the service's own reason where it gave one).
std::wstring CommentFailureText(const SCommentRequestFailure& failure);
