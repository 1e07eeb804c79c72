#include "search/ui/DreamReader.h"

namespace {
CDreamReader* g_instance = nullptr;
}

CDreamReader::CDreamReader()
    : wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
          wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_SIMPLE | wxFRAME_TOOL_WINDOW)
{ }

CDreamReader* CDreamReader::Instance()
{
    return g_instance;
}

CDreamReader* CDreamReader::CreateInstance()
{
    if (g_instance == nullptr)
        g_instance = new CDreamReader();
    return g_instance;
}

void CDreamReader::DestroyInstance()
{
    if (g_instance != nullptr) {
        g_instance->Destroy();
        g_instance = nullptr;
    }
}

void CDreamReader::HideDropDown()
{
    Hide();
}
