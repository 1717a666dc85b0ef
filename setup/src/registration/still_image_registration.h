/*
 * The registration that lets the platform's still-image service, its camera control panel,
 * TWAIN programs and the device manager see the camera.
 */
#ifndef SETUP_REGISTRATION_STILL_IMAGE_REGISTRATION_H
#define SETUP_REGISTRATION_STILL_IMAGE_REGISTRATION_H

namespace setup {

void RegisterStillImageDevice();

}  // namespace setup

#endif
