/*
 * Registers setup's strings, dialog templates and pictures with the platform's resources.
 */
#ifndef SETUP_RES_REGISTER_RESOURCES_H
#define SETUP_RES_REGISTER_RESOURCES_H

void RegisterSetupResources();

#endif
