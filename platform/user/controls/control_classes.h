/*
 * The standard control classes, each registered by the file of its control; the built-in
 * classes (builtin_classes.cpp) define them in every process.
 */
#ifndef W32_USER_CONTROLS_CONTROL_CLASSES_H
#define W32_USER_CONTROLS_CONTROL_CLASSES_H

namespace w32::controls {

void register_button_class();
void register_static_class();
void register_edit_class();
// "ListBox" and the list a combo box drops down.
void register_listbox_classes();
void register_combobox_class();

}  // namespace w32::controls

#endif
