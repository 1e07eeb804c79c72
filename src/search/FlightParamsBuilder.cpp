#include "search/FlightParamsBuilder.h"

// Placeholder until the builder is written: no parameters.

CString FlightPersonsValue(const SFlightTabValues&)
{
    return L"personen=";
}

CString NormalizeSeparators(const CString& text, wchar_t)
{
    return text;
}

CFlightParamsBuilder::CFlightParamsBuilder(SSearchEnvironment& environment, IFlightParamsHost& host)
    : m_env(environment)
    , m_host(host)
{ }

CString CFlightParamsBuilder::GetCharterParams(const SFlightTabValues&, int, CString&, int)
{
    return L"-1";
}

CString CFlightParamsBuilder::GetOneWayParams(const SFlightTabValues&, int, CString&, int)
{
    return L"0";
}
