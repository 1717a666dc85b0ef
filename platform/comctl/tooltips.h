/*
 * The tooltip class's registration, for the common controls' class table.
 */
#ifndef W32_COMCTL_TOOLTIPS_H
#define W32_COMCTL_TOOLTIPS_H

namespace w32::comctl::tooltips {
void register_class();
}

#endif
