/*
 * The snapshot viewer's menu (resource 171), which exists once, in English.
 */
#ifndef LUMORA_RES_VIEWER_MENU_H
#define LUMORA_RES_VIEWER_MENU_H

void RegisterViewerMenu();

#endif
