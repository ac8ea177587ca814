// Compiles the adapter with the module parser's interface, so that a
// change of that interface shows here at once.
#include "units/unit_loader_adapter.h"
