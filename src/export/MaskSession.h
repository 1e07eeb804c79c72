#pragma once

// CMaskSession: the terminal booking mask's conversation with the booking-mask gateway, without
// windows: the request documents and form bodies, the session ids the gateway hands out, and
// what an answer does to the mask's grid.
//
// A request document (declared ISO-8859-1, CR LF after each element):
//   <?xml version='1.0' encoding='ISO-8859-1'?>
//   <MerlinxRequest responsetype='html'>
//   <SystemHeader>
//   <TerminalID>id</TerminalID>
//   [<ComputerID>n</ComputerID>]          (no line break; only with a computer id)
//   [<KLAgentur>t</KLAgentur> <KLAgency>t</KLAgency>]   (login terminal without "KLM"/"KL")
//   [<KLBUCHID>id</KLBUCHID>]             (no line break; only with a booking id)
//   <User>u</User> <Password>p</Password>
//   <Agent>AGENCY</Agent> <subagnr>sub</subagnr>
//   </SystemHeader>
//   <MERLIN>fields</MERLIN></MerlinxRequest>
// The end of a session sends the header without agency lines and the action "CC".
//
// The gateway user and password come from the deployment; the log copies of a document carry
// neither the password nor the customer's or travellers' personal data, and no session id.

#include <optional>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CGridKLModel;
class CMaskAnswer;

// What the login tells the mask about the agent.
struct SMaskLogin
{
    CString agency;  // upper case
    CString subAgency;
    CString customerName;
    CString terminal;  // the login answer's terminal string
    CString sessionId;
    CString country;  // upper case
    CString version;
    DWORD kid = 0;
};

// The gateway's access, a setting of the deployment.
struct SMaskGateway
{
    CString path;
    CString user;
    CString password;

    bool IsSetUp() const { return !path.IsEmpty() && !user.IsEmpty() && !password.IsEmpty(); }
};

// What an answer did, for the window to show.
struct SMaskAnswerOutcome
{
    enum class EProblem
    {
        None,
        Empty,
        NotXml,
        Unreadable,
        Cut,       // the connection closed under the answer
        Rejected,  // the gateway refused the request; the mask stays as it was
    };
    EProblem problem = EProblem::None;
    // Status texts: pane 2 the reservation system's name (when the answer names it), pane 0 the
    // booking id.
    std::optional<CString> systemName;
    CString bookingId;
    // A document to show in place of the mask.
    std::optional<CString> documentUrl;
};

class CMaskSession
{
public:
    static constexpr const wchar_t* kGatewayAddress = L"merlinx.merlin.MerlinRequest";
    static constexpr int kSubMaskClosingCode = 350;

    const CString& TerminalId() const { return m_terminalId; }
    int ComputerId() const { return m_computerId; }
    const CString& BookingId() const { return m_bookingId; }
    const CString& DocumentUrl() const { return m_documentUrl; }
    bool IsOpen() const { return !m_terminalId.IsEmpty(); }
    // After the end-of-session request: no terminal, no computer.
    void Close();

    // The request document around the grid's input XML.
    CString RequestDocument(const CString& body, const SMaskLogin& login, const SMaskGateway& gateway) const;
    CString EndSessionDocument(const SMaskGateway& gateway) const;
    // Form bodies: "xml=" + the coded document and the agent's values, each form-coded: the
    // agency's and the customer's names come from the login answer and may hold "&", "=", "+"
    // or "%", which would otherwise cut a field short or add one.
    static CString SendForm(const CString& document, const SMaskLogin& login, const CString& port);
    static CString EndSessionForm(const CString& document, const SMaskLogin& login, const CString& port);
    // The document as it may go to a log.
    static CString MaskForLog(const CString& document);
    // A form body as it may go to a log: its document masked (the session id in it is left to
    // the log's redactor, MaskSecretsForLog).
    static CString MaskFormForLog(const CString& document, const CString& form);

    // Applies a gateway answer (or the export's answer) to the grid: session ids, fields,
    // sub-masks, paging. `complete` is false when the connection closed under the answer.
    SMaskAnswerOutcome ApplyAnswer(const CMaskAnswer& answer, bool complete, CGridKLModel& grid);

    // Form coding of the document: ISO-8859-1 bytes, every byte but letters, digits and
    // "-._~" as %HH.
    static CString EncodeFormValue(const CString& text);
    // A value of a form field: coded as the document, a blank as "+".
    static CString EncodeFormField(const CString& text);

private:
    CString Header(const SMaskGateway& gateway) const;

    CString m_terminalId;
    int m_computerId = 0;
    CString m_bookingId;
    CString m_documentUrl;
};
