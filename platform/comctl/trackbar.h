/*
 * The trackbar class's registration, for the common controls' class table.
 */
#ifndef W32_COMCTL_TRACKBAR_H
#define W32_COMCTL_TRACKBAR_H

namespace w32::comctl::trackbar {
void register_class();
}

#endif
