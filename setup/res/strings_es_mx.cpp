/*
 * setup's string table in Spanish (Mexico).
 */
#include "res/resource_ids.h"
#include "res/string_tables.h"

namespace setup::res {
namespace {

// Holds the Mexican Spanish texts by string id, for registration through kMexicanSpanishStrings.
// Licence clauses 1 and 2 are in the first part and clause 3 in the second; the remaining six
// parts are single spaces that keep the range complete. The pieces of a text are joined by the
// compiler with nothing between them, so each piece must carry its own space at the break, as in
// "CONCESIÓN DE " before "LICENCIA".
const w32::res::StringEntry kEntries[] = {
    {0xE000, "Setup"},
    {IDS_LICENSE_FIRST,
     "CONTRATO DE LICENCIA DE SOFTWARE\r\n\r\nEste es un acuerdo legal entre usted y %s (\"%s\"). "
     "Al instalar o usar el software, usted acepta quedar obligado por los términos de este "
     "contrato. Si no está de acuerdo, no instale ni use el software.\r\n\r\n1. CONCESIÓN DE "
     "LICENCIA. %s le concede el derecho de usar una copia del software con una cámara de su "
     "fabricación. El software se otorga bajo licencia, no se vende.\r\n\r\n2. DERECHOS DE AUTOR. "
     "El software es propiedad de %s y está protegido por las leyes de derechos de autor y los "
     "tratados internacionales. No puede copiarlo, salvo para hacer una copia de "
     "respaldo.\r\n\r\n"},
    {IDS_LICENSE_FIRST + 1,
     "3. SIN GARANTÍA. EL SOFTWARE SE PROPORCIONA \"TAL CUAL\", SIN GARANTÍA DE NINGÚN TIPO. %s "
     "RENUNCIA A TODAS LAS GARANTÍAS, EXPRESAS O IMPLÍCITAS, INCLUIDAS LAS DE COMERCIABILIDAD E "
     "IDONEIDAD PARA UN FIN DETERMINADO. EN NINGÚN CASO SERÁ RESPONSABLE DE LOS DAÑOS QUE RESULTEN "
     "DEL USO O DE LA IMPOSIBILIDAD DE USAR EL SOFTWARE.\r\n"},
    {IDS_LICENSE_FIRST + 2, " "},
    {IDS_LICENSE_FIRST + 3, " "},
    {IDS_LICENSE_FIRST + 4, " "},
    {IDS_LICENSE_FIRST + 5, " "},
    {IDS_LICENSE_FIRST + 6, " "},
    {IDS_LICENSE_FIRST + 7, " "},
    {IDS_CONFIRM_UNINSTALL,
     "Se quitará %s. Asegúrese de que la aplicación %s no se esté ejecutando."},
    {IDS_CONFIRM_CAPTION, "Confirmar eliminación de archivos"},
    {IDS_YES, "Sí"},
    {IDS_NO, "No"},
    {IDS_VENDOR_DRIVER, "OmniVision\\Dual Mode USB Camera Plus"},
};

}  // namespace

// 0x080A combines Spanish, 0x0A, with sublanguage 2, Mexico: (2 << 10) | 0x0A. It must match the
// language of the Mexican dialogs for both to be found together.
const StringTable kMexicanSpanishStrings = {0x080A, kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace setup::res
