/*
 * Builds the gateway's request documents and form bodies and carries each answer back into the
 * session and the grid. The ids travel in a circle: ApplyAnswer stores the terminal, computer and
 * booking ids it finds, and Header and RequestDocument put them into the next request. A document
 * is escaped as XML by CMaskXmlWriter first and form-coded by SendForm or EndSessionForm
 * afterwards. The log helpers work on finished text and change nothing in the session.
 */
#include "export/MaskSession.h"

#include <cwchar>

#include "export/GridKLModel.h"
#include "export/MaskAnswer.h"
#include "export/MaskLayout.h"
#include "export/MaskXmlWriter.h"
#include "net/SessionIdParameter.h"

namespace {

constexpr const wchar_t* kDeclaration =
    L"<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<MerlinxRequest responsetype='html'>\r\n<SystemHeader>\r\n";
constexpr const wchar_t* kMasked = L"***";
// Elements whose text is the customer's or a traveller's personal data, or a secret.
constexpr const wchar_t* kMaskedElements[] = {L"Password", L"Name", L"Age", L"KDNR", L"EMail", L"FirstName",
    L"LastName", L"Street", L"LocationAdditional", L"ZipCode", L"Location", L"Telephone"};

// The text of the first element of that name in the gateway's header, trailing blanks removed
// and cut to `limit` characters; nullopt when the header lacks it.
std::optional<CString> HeaderValue(const CMaskXmlElement& header, const wchar_t* name, int limit)
{
    // An element that is present but blank gives an empty string, not nullopt, so a caller that
    // cares must test for both, as ApplyAnswer does for the computer id.
    const CMaskXmlElement* element = header.Find(name);
    if (element == nullptr)
        return std::nullopt;
    CString value(element->text);
    value.TrimRight();
    if (value.GetLength() > limit)
        value.Truncate(limit);
    return value;
}

// Reads the leading number and ignores what follows, so " 350 X" gives 350 and a text without
// digits gives 0. The range test matters where long is wider than int: there 3000000000 gives 0
// instead of a wrapped value.
int DecimalOf(const CString& text)
{
    CString trimmed = text;
    const long value = std::wcstol(trimmed.Trim().GetString(), nullptr, 10);
    return value > 0x7FFFFFFF || value < -0x7FFFFFFF ? 0 : static_cast<int>(value);
}

CString WithoutAgencyPrefix(CString terminal)
{
    // The longer text must go first: removing "KL" first would turn "KLM123" into "M123". Replace
    // takes out every occurrence, not just one at the start.
    terminal.Replace(L"KLM", L"");
    terminal.Replace(L"KL", L"");
    return terminal;
}

}  // namespace

void CMaskSession::Close()
{
    // IsOpen looks at the terminal id alone, so emptying it ends the session. The booking id and
    // the document address are kept.
    m_terminalId.Empty();
    m_computerId = 0;
}

// Leaves SystemHeader open: both callers add their own elements and must write its end tag
// themselves. The TerminalID element is written even while the id is still empty.
CString CMaskSession::Header(const SMaskGateway& gateway) const
{
    (void)gateway;
    CMaskXmlWriter out;
    out.Raw(kDeclaration);
    out.Element(L"TerminalID", m_terminalId.Std());
    // Zero means that no computer id is known. The element goes through Raw because Element would
    // add a line break; a number needs no escaping.
    if (m_computerId > 0) {
        CString line;
        line.Format(L"<ComputerID>%d</ComputerID>", m_computerId);
        out.Raw(line.Std());
    }
    return out.Document();
}

CString CMaskSession::RequestDocument(const CString& body, const SMaskLogin& login, const SMaskGateway& gateway) const
{
    CMaskXmlWriter out;
    out.Raw(Header(gateway).Std());
    if (!login.terminal.IsEmpty()) {
        const CString agency = WithoutAgencyPrefix(login.terminal);
        out.Element(L"KLAgentur", agency.Std());
        out.Element(L"KLAgency", agency.Std());
    }
    // Raw does not escape, so the id, which came out of a gateway answer, is escaped here by hand.
    if (!m_bookingId.IsEmpty())
        out.Raw(L"<KLBUCHID>" + CMaskXmlWriter::EscapeText(m_bookingId.Std()) + L"</KLBUCHID>");
    out.Element(L"User", gateway.user.Std());
    out.Element(L"Password", gateway.password.Std());
    out.Element(L"Agent", login.agency.Std());
    out.Element(L"subagnr", login.subAgency.Std());
    out.Raw(L"</SystemHeader>\r\n<MERLIN>");
    // The body goes in unescaped, so it must already be well-formed markup with its own values
    // escaped.
    out.Raw(body.Std());
    out.Raw(L"</MERLIN></MerlinxRequest>");
    return out.Document();
}

CString CMaskSession::EndSessionDocument(const SMaskGateway& gateway) const
{
    // Besides the agency lines, the booking id and the Agent and subagnr elements are left out
    // here, so no login is needed.
    CMaskXmlWriter out;
    out.Raw(Header(gateway).Std());
    out.Element(L"User", gateway.user.Std());
    out.Element(L"Password", gateway.password.Std());
    out.Raw(L"</SystemHeader>\r\n<MERLIN><Action>CC</Action>\r\n</MERLIN>\r\n</MerlinxRequest>");
    return out.Document();
}

CString CMaskSession::EncodeFormValue(const CString& text)
{
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    CString out;
    // Each half of the byte picks one hex digit: "ä" is 0xE4, so 0xE and 0x4 give "%E4". A "%" in
    // the text becomes "%25", which keeps the coding reversible.
    const auto encodeByte = [&](unsigned byte) {
        out.AppendChar(L'%');
        out.AppendChar(kHex[(byte >> 4) & 0xF]);
        out.AppendChar(kHex[byte & 0xF]);
    };
    for (const wchar_t ch : text.Std()) {
        if ((ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') || ch == L'-' ||
            ch == L'.' || ch == L'_' || ch == L'~') {
            out.AppendChar(ch);
        } else if (static_cast<unsigned long>(ch) <= 0xFF) {
            encodeByte(static_cast<unsigned>(ch));
        } else {
            // Never in a document of the writer; kept as a reference rather than lost.
            for (const wchar_t part : L"&#" + std::to_wstring(static_cast<unsigned long>(ch)) + L";")
                encodeByte(static_cast<unsigned>(part));
        }
    }
    return out;
}

CString CMaskSession::EncodeFormField(const CString& text)
{
    CString out = EncodeFormValue(text);
    // Safe to do after the coding, because a typed "+" is already "%2B" and a typed "%20" is
    // "%2520": "A+B C" becomes "A%2BB+C".
    out.Replace(L"%20", L"+");
    return out;
}

CString CMaskSession::SendForm(const CString& document, const SMaskLogin& login, const CString& port)
{
    CString form = L"xml=" + EncodeFormValue(document);
    // ADR must stay the first field after the document, since MaskFormForLog takes "&ADR=" as the
    // document's end. The address itself is a constant of letters and dots and needs no coding.
    form += L"&ADR=";
    form += kGatewayAddress;
    form.AppendFormat(L"&KID=%u", login.kid);
    form += L"&agent=" + EncodeFormField(login.agency) + L"&kundenname=" + EncodeFormField(login.customerName) +
        L"&port=" + EncodeFormField(port) + L"&country=" + EncodeFormField(login.country) + L"&VERSION=" +
        EncodeFormField(login.version) + L"&terminal=" + EncodeFormField(login.terminal);
    AppendSessionId(form, login.sessionId);
    return form;
}

CString CMaskSession::EndSessionForm(const CString& document, const SMaskLogin& login, const CString& port)
{
    CString form = L"xml=" + EncodeFormValue(document);
    form += L"&ADR=";
    form += kGatewayAddress;
    // The end of a session names fewer fields than SendForm: KID, agent, country and terminal are
    // not sent.
    form += L"&kundenname=" + EncodeFormField(login.customerName) + L"&port=" + EncodeFormField(port) + L"&VERSION=" +
        EncodeFormField(login.version);
    AppendSessionId(form, login.sessionId);
    return form;
}

CString CMaskSession::MaskForLog(const CString& document)
{
    std::wstring text = document.Std();
    for (const wchar_t* name : kMaskedElements) {
        // The "<" belongs to the search text, so "Name" does not match inside "<LastName>". The
        // match is exact in case and finds start tags without attributes.
        const std::wstring open = std::wstring(L"<") + name + L">";
        const std::wstring close = std::wstring(L"</") + name + L">";
        std::size_t at = 0;
        while ((at = text.find(open, at)) != std::wstring::npos) {
            const std::size_t start = at + open.size();
            const std::size_t end = text.find(close, start);
            if (end == std::wstring::npos)
                break;
            text.replace(start, end - start, kMasked);
            // The replacement changes the length, so the next position is counted from the mask
            // and not from `end`. For "<Age>42</Age>", start is 5 and the search goes on at 5 + 3
            // + 6 = 14, just behind the end tag.
            at = start + std::wcslen(kMasked) + close.size();
        }
    }
    return CString(text);
}

CString CMaskSession::MaskFormForLog(const CString& document, const CString& form)
{
    CString masked = form;
    // The coded document holds no bare "&", so the first "&ADR=" is the real field boundary.
    // `document` must be the one the form was built from, as its masked copy replaces everything
    // before that point.
    const int documentEnd = masked.Find(L"&ADR=");
    if (documentEnd >= 0)
        masked = L"xml=" + EncodeFormValue(MaskForLog(document)) + masked.Mid(documentEnd);
    return masked;
}

// All refusals return before the first change, so a failed answer leaves both the session and the
// grid untouched. After them the order is ids, sub-mask, field values, closing code, paging.
SMaskAnswerOutcome CMaskSession::ApplyAnswer(const CMaskAnswer& answer, bool complete, CGridKLModel& grid)
{
    SMaskAnswerOutcome outcome;
    switch (answer.Form()) {
    case CMaskAnswer::EForm::Empty:
        outcome.problem = SMaskAnswerOutcome::EProblem::Empty;
        return outcome;
    case CMaskAnswer::EForm::NotXml:
        outcome.problem = SMaskAnswerOutcome::EProblem::NotXml;
        return outcome;
    case CMaskAnswer::EForm::Unreadable:
        outcome.problem = SMaskAnswerOutcome::EProblem::Unreadable;
        return outcome;
    case CMaskAnswer::EForm::Document:
        break;
    }
    // Tested after the form, so an empty or unreadable answer is reported as such even when the
    // connection closed under it.
    if (!complete) {
        outcome.problem = SMaskAnswerOutcome::EProblem::Cut;
        return outcome;
    }
    if (answer.Contains(L"<Rejection>")) {
        outcome.problem = SMaskAnswerOutcome::EProblem::Rejected;
        return outcome;
    }

    // Without a SystemHeader all stored ids stay. With one, a missing TerminalID clears the
    // terminal, which makes IsOpen false.
    if (const CMaskXmlElement* header = answer.Find(L"SystemHeader")) {
        if (const auto terminal = HeaderValue(*header, L"TerminalID", 15)) {
            m_terminalId = *terminal;
            m_terminalId.Trim();
        } else {
            m_terminalId.Empty();
        }
        // Unlike the terminal, a missing or blank computer id keeps the earlier number.
        if (const auto computer = HeaderValue(*header, L"ComputerID", 15); computer && !computer->IsEmpty())
            m_computerId = DecimalOf(*computer);
        outcome.systemName = HeaderValue(*header, L"RSystemName", 15);
        // A header without KLBUCHID clears the booking id, so the next request carries none.
        m_bookingId = HeaderValue(*header, L"KLBUCHID", 254).value_or(CString());
        // A missing DRDocument keeps the stored address but leaves the outcome's one unset, so the
        // window is told of a document only by the answer that names it.
        if (const auto document = HeaderValue(*header, L"DRDocument", 254)) {
            m_documentUrl = *document;
            outcome.documentUrl = m_documentUrl;
        }
    }
    outcome.bookingId = m_bookingId;

    bool emptyMissing = true;
    // Only the exact value "false" switches this off; any other value of the attribute leaves it
    // on.
    if (const CMaskXmlElement* sentence = answer.Find(L"MerlinSentence"))
        emptyMissing = sentence->Attribute(L"clear") != L"false";

    int readMask = 0;
    // Tested before MerlinSentence_50, so an answer holding both opens the screen sub-mask.
    if (answer.Contains(L"VariableFields")) {
        const CMaskXmlElement* table = answer.Find(L"jTableInfo");
        // Only the mode "append" leaves the services out of the read; a missing jTableInfo counts
        // as a full table.
        readMask = table != nullptr && table->Attribute(L"mode") == L"append" ? CGridKLModel::kReadHeader
                                                                              : CGridKLModel::kReadHeaderAndServices;
        CGridKLModel& subMask = grid.OpenScreenSubMask(
            CMaskLayout::kSubMaskRows, CMaskLayout::kSubMaskFirstRow, CMaskLayout::kSubMaskLastRow);
        // The fields are built before ReadXml runs, so that they exist when the answer's values
        // are read.
        CMaskLayout::BuildSubMask(subMask, true);
        grid.ReadXml(answer, readMask, emptyMissing);
    } else {
        if (answer.Contains(L"MerlinSentence_50")) {
            const CMaskXmlElement* table = answer.Find(L"jTableInfo");
            readMask = table != nullptr && table->Attribute(L"mode") == L"append"
                ? CGridKLModel::kReadHeader
                : CGridKLModel::kReadHeaderAndServices;
            CGridKLModel& subMask = grid.OpenSubMask(
                CMaskLayout::kSubMaskRows, CMaskLayout::kSubMaskFirstRow, CMaskLayout::kSubMaskLastRow, false);
            CMaskLayout::BuildSubMask(subMask, false);
        } else {
            // An answer that opens no sub-mask closes the one left from before and lets clicks
            // through again.
            grid.CloseSubMask();
            grid.SetClicksBlocked(false);
            if (answer.Contains(L"MerlinSentence_51")) {
                readMask = CGridKLModel::kReadHeaderAndInfo;
            } else if (answer.Contains(L"MerlinSentence_56")) {
                // Overrides whatever the clear attribute said above.
                emptyMissing = false;
            }
        }
        grid.ReadXml(answer, readMask, emptyMissing);
    }

    // Must follow ReadXml, because it looks at the values now in the grid. It can also close a
    // sub-mask that this same answer has just opened.
    if (grid.GetFieldText(L"Action") == L"DI" && DecimalOf(grid.GetFieldText(L"MessageCode")) == kSubMaskClosingCode) {
        grid.CloseSubMask();
        grid.SetClicksBlocked(false);
    }
    int pageCode = 0;
    // Seven characters hold at most 9999999, which fits an int. Without a PageCode the paging is
    // set to 0, not left as it was.
    if (const CMaskXmlElement* page = answer.Find(L"PageCode"))
        pageCode = DecimalOf(CString(page->text.substr(0, 7)));
    grid.SetPaging(pageCode);
    return outcome;
}
