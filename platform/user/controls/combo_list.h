/*
 * How a combo box and its drop-down list ("ComboLBox", a list box in a pop-up window) talk:
 * the list tells its combo box when the user picked an item or dismissed the list. Private to
 * the two controls.
 */
#ifndef W32_USER_CONTROLS_COMBO_LIST_H
#define W32_USER_CONTROLS_COMBO_LIST_H

#include "w32/user.h"

namespace w32::controls {

// Class of the drop-down list; its creation parameter is the combo box.
inline constexpr const char* kComboListClass = "ComboLBox";

// Sent by the list to its combo box: the user chose the highlighted item (wParam 1) or
// dismissed the list (wParam 0; lParam 1 when the click that dismissed it was on the combo
// box itself).
UINT combo_list_done_message();
// Sent by the combo box to its list when it drops down, so the list starts tracking.
UINT combo_list_start_message();

}  // namespace w32::controls

#endif
