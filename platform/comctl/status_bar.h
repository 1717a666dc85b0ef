/*
 * The status bar class's registration, for the common controls' class table.
 */
#ifndef W32_COMCTL_STATUS_BAR_H
#define W32_COMCTL_STATUS_BAR_H

namespace w32::comctl::status_bar {
void register_class();
}

#endif
