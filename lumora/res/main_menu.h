/*
 * The main menu resource.
 */
#ifndef LUMORA_RES_MAIN_MENU_H
#define LUMORA_RES_MAIN_MENU_H

void RegisterMainMenu();

#endif
