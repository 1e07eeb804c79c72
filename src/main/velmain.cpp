#include "app/ui/VelmainApp.h"

wxIMPLEMENT_APP(CVelmainApp);
