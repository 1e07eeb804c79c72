/*
 * Pairs each raise of the connection's receive timeout with one restore, and recognises its own
 * request by the service's generation number. Send raises the timeout and records the generation;
 * End and Cancel forget it and restore.
 */
#include "application/LoginRequestOut.h"

#include <algorithm>

#include "common/RequestService.h"
#include "net/SslConnection.h"

CLoginRequestOut::CLoginRequestOut(std::chrono::milliseconds answerTimeout)
    : m_answerTimeout(answerTimeout)
{ }

void CLoginRequestOut::Send(HWND target)
{
    if (IsRequestRunning())
        RequestThreadData(nullptr, false, false);
    RaiseReceiveTimeout();
    RequestThreadData(target, false, false);
    m_generation = g_hRequestThread.load();
}

bool CLoginRequestOut::IsAlive() const
{
    return m_generation > 0 && g_hRequestThread.load() == m_generation;
}

void CLoginRequestOut::End()
{
    m_generation = -1;
    RestoreReceiveTimeout();
}

void CLoginRequestOut::Cancel()
{
    const bool alive = IsAlive();
    // The state first: the cancel's notice then finds no request waiting and is no news.
    m_generation = -1;
    if (alive)
        RequestThreadData(nullptr, false, false);
    RestoreReceiveTimeout();
}

void CLoginRequestOut::RaiseReceiveTimeout()
{
    // Saved only once, so a second Send before End doesn't take the raised value for the
    // connection's own.
    if (!m_savedReceiveTimeout)
        m_savedReceiveTimeout = g_sslConnection.m_receiveTimeout;
    // With a 120000 ms timer and an own timeout of 60000 ms, this sets 150000 ms.
    g_sslConnection.m_receiveTimeout = std::max(*m_savedReceiveTimeout, m_answerTimeout + ReceiveTimeoutMargin);
}

void CLoginRequestOut::RestoreReceiveTimeout()
{
    if (!m_savedReceiveTimeout)
        return;
    g_sslConnection.m_receiveTimeout = *m_savedReceiveTimeout;
    m_savedReceiveTimeout.reset();
}
