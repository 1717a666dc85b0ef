/*
 * Makes lumora's resources findable by the platform's resource functions: the string tables
 * of every language, the accelerator table, the main menu, the toolbar resource, the toolbar strips
 * and the program icon. Safe to call more than once.
 */
#ifndef LUMORA_RES_REGISTER_RESOURCES_H
#define LUMORA_RES_REGISTER_RESOURCES_H

void RegisterLumoraResources();

#endif
