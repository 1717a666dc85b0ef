/*
 * The machine the picture fuzz targets run on: a temporary machine directory with a headless
 * display, removed when the process ends, a C: folder for the input file, and message boxes
 * that close at once instead of waiting for a user.
 */
#ifndef FUZZ_LUMORA_IMAGE_FUZZ_MACHINE_H
#define FUZZ_LUMORA_IMAGE_FUZZ_MACHINE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Sets the machine up once per process.
void open_fuzz_machine();

// Writes the input as the host file behind a platform path of the machine's C:\fuzz folder
// (name given without folder) and returns the platform path.
std::string write_input(const char* name, const uint8_t* data, size_t size);

// Removes a file of the C:\fuzz folder if it exists.
void remove_file(const char* name);

}  // namespace fuzz

#endif
