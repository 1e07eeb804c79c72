#include "search/ui/BarTemplate.h"

void CreateBarControls(wxWindow*, std::span<const SBarControlDef>, HWND) { }
void PullForm(wxWindow*, std::span<const SBarControlDef>, CSearchForm&) { }
void PushForm(wxWindow*, CSearchForm& form)
{
    form.ClearChanged();
}
