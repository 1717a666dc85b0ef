/*
 * The capture drivers the machine lists: only index 0, the WDM bridge to the capture device.
 * Programs find their camera's driver by this description, so it is exactly the one the
 * emulated platform version's bridge reports.
 */
#include <cstring>

#include "avicap/driver.h"
#include "w32/avicap.h"
#include "w32/machine.h"

namespace w32::avicap {

std::string bridge_description() {
  return w32::machine::version() == w32::machine::Version::Win2000
             ? "Microsoft WDM Image Capture (Win32)"
             : "Microsoft WDM Image Capture";
}

std::string bridge_version() {
  switch (w32::machine::version()) {
    case w32::machine::Version::Win98:
      return "Version: 4.10.2222";
    case w32::machine::Version::WinMe:
      return "Version: 4.90.3000";
    case w32::machine::Version::Win2000:
      break;
  }
  return "Version: 5.00.2195";
}

}  // namespace w32::avicap

namespace {
void copy_out(const std::string& s, LPSTR out, int size) {
  if (!out || size <= 0) return;
  size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
}
}  // namespace

BOOL capGetDriverDescriptionA(UINT index, LPSTR name, int cb_name, LPSTR version, int cb_version) {
  if (index != 0) return FALSE;
  copy_out(w32::avicap::bridge_description(), name, cb_name);
  copy_out(w32::avicap::bridge_version(), version, cb_version);
  return TRUE;
}
