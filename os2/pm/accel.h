// Accelerator tables and the translation of key messages into commands.
#pragma once

#include <cstdint>
#include <vector>

#include "pm/pm_types.h"

namespace os2::pm {

// Makes a table from ACCELTABLE bytes (cAccel, codepage, entries); 0 when
// they are not one.
uint32_t MakeAccelTable(const std::vector<uint8_t> &bytes);
uint32_t LoadAccelTable(uint32_t hmod, uint32_t id);
bool DestroyAccelTable(uint32_t haccel);
// The table of a frame (0: none).
uint32_t WindowAccelTable(uint32_t hwnd);
void SetWindowAccelTable(uint32_t hwnd, uint32_t haccel);
uint32_t QueueAccelTable();
// Rewrites a WM_CHAR that a table of `hwnd` names into its command.
bool TranslateWithTable(uint32_t hwnd, uint32_t haccel, QMSG *m);
// The keys of the system (F1 help, Alt+F4 close ...).
bool TranslateWithSystemTable(uint32_t hwnd, QMSG *m);
// WinGetMsg's step: offers a retrieved WM_CHAR to the focus window as
// WM_TRANSLATEACCEL; the window chain may rewrite it.
void TranslateAccelerators(QMSG *m);

}  // namespace os2::pm
