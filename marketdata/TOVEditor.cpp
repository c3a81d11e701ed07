#include "marketdata/TOVEditor.h"

// Not built yet: no editor opens.
void OpenEditor(TWindow&) {}
bool CloseEditor(ProgramState&) { return true; }
