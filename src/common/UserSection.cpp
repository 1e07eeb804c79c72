/*
 * Builds an agent's profile section name: agent1 gives USERS\agent1.
 */
#include "common/UserSection.h"

CString UserSection(const CString& userName)
{
    return L"USERS\\" + userName;
}
