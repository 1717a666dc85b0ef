/*
 * setup's German string table.
 */
#include "res/string_tables.h"

#include "res/resource_ids.h"

namespace setup::res {
namespace {

// Holds the German texts by string id, for registration through kGermanStrings. The licence covers
// eight ids, of which the first two carry text and the other six a single space, so each id in the
// range has an entry. The first part takes four %s and the second takes one, in the order they
// appear, so a rewording must keep their number and order.
const w32::res::StringEntry kEntries[] = {
    {0xE000, "Setup"},
    {IDS_LICENSE_FIRST,
     "SOFTWARE-LIZENZVERTRAG\r\n\r\n"
     "Dies ist ein Vertrag zwischen Ihnen und %s (\"%s\"). Mit der Installation oder Nutzung "
     "der Software erklären Sie sich mit diesem Vertrag einverstanden. Andernfalls "
     "installieren oder nutzen Sie die Software nicht.\r\n\r\n"
     "1. LIZENZ. %s gewährt Ihnen das Recht, eine Kopie der Software mit einer Kamera seiner "
     "Herstellung zu nutzen.\r\n\r\n"
     "2. URHEBERRECHT. Die Software gehört %s und ist urheberrechtlich geschützt.\r\n\r\n"},
    {IDS_LICENSE_FIRST + 1,
     "3. KEINE GEWÄHRLEISTUNG. DIE SOFTWARE WIRD OHNE JEDE GEWÄHRLEISTUNG GELIEFERT. %s "
     "HAFTET NICHT FÜR SCHÄDEN AUS IHRER NUTZUNG.\r\n"},
    {IDS_LICENSE_FIRST + 2, " "},
    {IDS_LICENSE_FIRST + 3, " "},
    {IDS_LICENSE_FIRST + 4, " "},
    {IDS_LICENSE_FIRST + 5, " "},
    {IDS_LICENSE_FIRST + 6, " "},
    {IDS_LICENSE_FIRST + 7, " "},
    {IDS_CONFIRM_UNINSTALL,
     "%s wird entfernt. Stellen Sie sicher, dass die Anwendung %s nicht läuft."},
    {IDS_CONFIRM_CAPTION, "Löschen bestätigen"},
    {IDS_YES, "Ja"},
    {IDS_NO, "Nein"},
    {IDS_VENDOR_DRIVER, "OmniVision\\Dual Mode USB Camera Plus"},
};

}  // namespace

// 0x0407 is German (Germany). The count is taken from the array, 14 here, so an added entry is
// included by itself.
const StringTable kGermanStrings = {0x0407, kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace setup::res
