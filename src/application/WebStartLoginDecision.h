#pragma once

// Whether a web start logs in, and whether the agent is asked before. One rule for every road a
// web-start URL comes by: a page shown inside the program, a later start that hands its URL
// over (what a browser does after a click on any web page), and the program's own command line.
//
// A login whose credentials come from the URL starts without input. The agent is asked first
// whenever that would log in somebody else than the agent who is logged in, or anybody at all
// when nobody is: a click on a link must not switch the agent's account, nor send a password the
// agent never saw. A page inside the program is asked about for every login it starts, as
// before. A login that waits for the agent's input (the URL lacks a part of the credentials)
// needs no question: the agent's click on the login button is the consent.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CWebStartRequest;

// The question before a link from outside the program logs in (a page's are 5191 and 5194 of
// application/ApplicationStringIds.h):
// "Ein Link möchte %APPLICATIONNAME% als Benutzer „%s“ der Agentur „%s“ anmelden. …"
inline constexpr UINT IDS_CONFIRM_LINK_LOGIN = 5195;

class CWebStartLoginDecision
{
public:
    enum class EOutcome
    {
        NoLogin,  // the start goes on in the session as it is
        Busy,     // a login runs already: the start is dropped, nobody is asked
        Login,    // the login runs at once
        Ask       // the agent is asked (QuestionId); No drops the whole start
    };

    // Who is logged in, and whether a login dialog is open.
    struct SSession
    {
        bool loggedIn = false;
        CString agency;
        CString user;
        bool loginRunning = false;
    };

    static CWebStartLoginDecision Decide(const CWebStartRequest& request, bool fromPage, const SSession& session);

    EOutcome Outcome() const { return m_outcome; }
    // The question's text id; with NamesAgent its text takes the URL's user and agency ("%s").
    UINT QuestionId() const { return m_questionId; }
    bool NamesAgent() const { return m_namesAgent; }

private:
    CWebStartLoginDecision(EOutcome outcome, UINT questionId = 0, bool namesAgent = false)
        : m_outcome(outcome)
        , m_questionId(questionId)
        , m_namesAgent(namesAgent)
    { }

    EOutcome m_outcome;
    UINT m_questionId;
    bool m_namesAgent;
};
