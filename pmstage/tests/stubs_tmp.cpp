/*
 * Answers three calls with false and never writes through their pointers.
 */
#include "menu.h"
#include "msgbox.h"
namespace os2::pm {
bool MenuItemCentre(uint32_t, POINTL *) { return false; }
bool AnswerByName(const std::string &, int32_t *) { return false; }
bool AnswerMessageBox(uint32_t) { return false; }
}
