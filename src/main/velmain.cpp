#include "application/ui/VelmainApp.h"

wxIMPLEMENT_APP(CVelmainApp);
