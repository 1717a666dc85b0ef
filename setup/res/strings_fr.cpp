/*
 * setup's string table in French.
 */
#include "res/resource_ids.h"
#include "res/string_tables.h"

namespace setup::res {
namespace {

// Holds the French texts by string id, for registration through kFrenchStrings. The licence's
// first part needs four arguments and its second one, while the six parts after them are blank.
// The uninstall question takes two: what is removed, then the application that must not be
// running. As %s is filled by position, a translation can't swap the two without a change in the
// calling code. The \r\n pairs are the line breaks a Windows edit control expects.
const w32::res::StringEntry kEntries[] = {
    {0xE000, "Setup"},
    {IDS_LICENSE_FIRST,
     "CONTRAT DE LICENCE DU LOGICIEL\r\n\r\nCeci est un accord juridique entre vous et %s "
     "(\"%s\"). En installant ou en utilisant le logiciel, vous acceptez d'être lié par les termes "
     "de ce contrat. Si vous ne les acceptez pas, n'installez pas et n'utilisez pas le "
     "logiciel.\r\n\r\n1. CONCESSION DE LICENCE. %s vous accorde le droit d'utiliser une copie du "
     "logiciel avec une caméra de sa fabrication. Le logiciel est concédé sous licence, et non "
     "vendu.\r\n\r\n2. DROIT D'AUTEUR. Le logiciel appartient à %s et est protégé par les lois sur "
     "le droit d'auteur et les traités internationaux. Vous ne pouvez le copier que pour en faire "
     "une copie de sauvegarde.\r\n\r\n"},
    {IDS_LICENSE_FIRST + 1,
     "3. ABSENCE DE GARANTIE. LE LOGICIEL EST FOURNI \"EN L'ÉTAT\" SANS GARANTIE D'AUCUNE SORTE. "
     "%s DÉCLINE TOUTE GARANTIE, EXPRESSE OU IMPLICITE, Y COMPRIS DE QUALITÉ MARCHANDE ET "
     "D'ADÉQUATION À UN USAGE PARTICULIER. IL NE SAURAIT ÊTRE TENU RESPONSABLE D'AUCUN DOMMAGE "
     "RÉSULTANT DE L'UTILISATION OU DE L'IMPOSSIBILITÉ D'UTILISER LE LOGICIEL.\r\n"},
    {IDS_LICENSE_FIRST + 2, " "},
    {IDS_LICENSE_FIRST + 3, " "},
    {IDS_LICENSE_FIRST + 4, " "},
    {IDS_LICENSE_FIRST + 5, " "},
    {IDS_LICENSE_FIRST + 6, " "},
    {IDS_LICENSE_FIRST + 7, " "},
    {IDS_CONFIRM_UNINSTALL,
     "%s va être supprimé. Assurez-vous que l'application %s n'est pas en cours d'exécution."},
    {IDS_CONFIRM_CAPTION, "Confirmer la suppression"},
    {IDS_YES, "Oui"},
    {IDS_NO, "Non"},
    {IDS_VENDOR_DRIVER, "OmniVision\\Dual Mode USB Camera Plus"},
};

}  // namespace

// 0x040C is French (France). kEntries has the same name in each string file, which works because
// the unnamed namespace keeps it local.
const StringTable kFrenchStrings = {0x040C, kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace setup::res
