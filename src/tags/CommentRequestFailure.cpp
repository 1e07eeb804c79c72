/*
 * Turns a failed comment request into display text: the failure's kind picks the string resource,
 * and the code or reason is formatted in where that kind carries one.
 */
#include "tags/CommentRequestFailure.h"

#include "common/AppStrings.h"
#include "tags/TagsStringIds.h"
#include "platform/CString.h"

std::wstring CommentFailureText(const SCommentRequestFailure& failure)
{
    CString text;
    switch (failure.kind) {
    case SCommentRequestFailure::EKind::Transport:
        // The loaded string is itself the format, so its placeholder must fit an int.
        text.Format(LoadAppText(IDS_COMMENTS_NOT_REACHED).GetString(), failure.code);
        break;
    case SCommentRequestFailure::EKind::HttpStatus:
        text.Format(LoadAppText(IDS_COMMENTS_SERVER_ERROR).GetString(), failure.code);
        break;
    case SCommentRequestFailure::EKind::Refused:
        // A refusal without a reason has its own string, which takes no argument.
        if (failure.reason.empty())
            text = LoadAppText(IDS_COMMENTS_REFUSED_NO_REASON);
        else
            text.Format(LoadAppText(IDS_COMMENTS_SERVICE_REFUSED).GetString(), failure.reason.c_str());
        break;
    case SCommentRequestFailure::EKind::Empty:
        text = LoadAppText(IDS_COMMENTS_EMPTY_ANSWER);
        break;
    case SCommentRequestFailure::EKind::Unreadable:
        text = LoadAppText(IDS_COMMENTS_UNREADABLE_ANSWER);
        break;
    }
    return text.Std();
}
