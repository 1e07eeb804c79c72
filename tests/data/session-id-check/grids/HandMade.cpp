// A grid request that appends "&SID=" itself: the comment is no fault, the code below is.
CString RequestPath(const CString& search, const CString& sessionId)
{
    return search + L"&uc=re&SID=" + sessionId;
}
