// The one function may write the parameter.
void AppendSessionId(CString& text, const CString& sessionId, const wchar_t* name = L"SID")
{
    text += CString(L"&") + name + L"=" + sessionId;
}
