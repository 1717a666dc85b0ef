/*
 * The up-down class's registration, for the common controls' class table.
 */
#ifndef W32_COMCTL_UPDOWN_H
#define W32_COMCTL_UPDOWN_H

namespace w32::comctl {
void register_updown_class();
}

#endif
