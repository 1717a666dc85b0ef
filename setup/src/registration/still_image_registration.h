/*
 * The registration that lets the platform's still-image service, its camera control panel,
 * TWAIN programs and the device manager see the camera.
 */
#ifndef SETUP_REGISTRATION_STILL_IMAGE_REGISTRATION_H
#define SETUP_REGISTRATION_STILL_IMAGE_REGISTRATION_H

namespace setup {

// False when the user aborted on a write that failed (the install then ends).
bool RegisterStillImageDevice();

}  // namespace setup

#endif
