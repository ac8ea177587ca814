// Menus (WC_MENU): action bars, pull-downs, pop-ups, the system menu and
// the title-bar buttons, and the menu mode that runs them.
#pragma once

#include <cstdint>
#include <string>

#include "pm/pm_types.h"

namespace os2::pm {

// The centre (screen) of a menu item shown in an open menu; false when no
// shown menu holds it.
bool MenuItemCentre(uint32_t id, POINTL *pt);
// Height an action bar needs to show all its items in `width`.
int32_t MenuBarHeight(uint32_t hwnd, int32_t width);
// Creates a menu window from template bytes (empty: no items).
uint32_t CreateMenuFromTemplate(uint32_t parent, uint32_t owner, const std::string &bytes, uint32_t style,
                                uint32_t id);
// Enters menu mode for a menu (a frame's SC_APPMENU or SC_SYSMENU).
void StartMenuMode(uint32_t hwnd, bool showSubmenu);
bool InMenuMode();
// The menu that takes the keys in menu mode (the innermost open one), 0
// outside menu mode.
uint32_t MenuKeyTarget();
// The menu whose item opens this pull-down, 0 for a top menu.
uint32_t MenuParentOf(uint32_t hwnd);

}  // namespace os2::pm
