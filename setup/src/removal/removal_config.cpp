/*
 * Configuration data of the removal passes: names that earlier and related drivers on this
 * camera's chip used. The names are this product family's own; the matching rules that use
 * them live with the passes.
 */
#include "removal/removal.h"

namespace setup {

const std::vector<std::string>& TwainDataSourceNames() {
  static const std::vector<std::string> names = {
      "USB Still Image Device",
      "Skivra-USB 300",
      "Skivra-USB 300 TWAIN",
      "Skivra-USB 200",
      "Skivra-USB 100",
      "Kestrane USB Tavro",
      "Kestrane USB Camera",
      "Kestrane PC Camera",
      "Kestrane Still Image Capture",
      "USB PC Camera (511)",
      "USB PC Camera (511+)",
      "Dual Mode USB Camera",
      "Dual Mode USB Camera Plus",
      "VGA USB Still Image Capture",
  };
  return names;
}

const char* OtherMakerClassPrefix() {
  return "Tarnwick USB Ca";
}

}  // namespace setup
