/*
 * Chooses the transfer form by testing the switch words in order of priority, and escapes single
 * pipe-row values.
 */
#include "offers/OfferTransferText.h"

#include "common/SwitchBits.h"

ETransferForm TransferFormFor(DWORD switches0, DWORD switches1)
{
    if ((switches0 & Switch0::ScStringJson) != 0)
        return ETransferForm::GermanJson;
    if ((switches1 & Switch1::MarketUk) != 0)
        return ETransferForm::EnglishJson;
    return ETransferForm::PipeRow;
}

CString EscapePipeField(const CString& value)
{
    CString escaped;
    for (int i = 0; i < value.GetLength(); ++i) {
        const wchar_t c = value[i];
        if (c == L'\\' || c == L'|')
            escaped += L'\\';
        escaped += c;
    }
    return escaped;
}
