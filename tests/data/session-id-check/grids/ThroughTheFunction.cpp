// Through the one function: "?SID=" in a comment, the name as an argument.
CString MaskUrl(const CString& base, const CString& sessionId)
{
    return WithSessionId(base + L"?target=mask", sessionId, L"VRSID");  // "&VRSID=" on the wire
}
