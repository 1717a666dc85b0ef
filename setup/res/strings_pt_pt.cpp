/*
 * setup's string table in Portuguese (Portugal).
 */
#include "res/resource_ids.h"
#include "res/string_tables.h"

namespace setup::res {
namespace {

// Holds the European Portuguese texts by string id, for registration through kPortugueseStrings.
// It is a table of its own beside the Brazilian one, with different wording but the same ids and
// the same %s in each text: four and one in the licence, two in the uninstall question. An id
// added to one table has to be added to the others too, or that language lacks the string.
const w32::res::StringEntry kEntries[] = {
    {0xE000, "Setup"},
    {IDS_LICENSE_FIRST,
     "CONTRATO DE LICENÇA DE SOFTWARE\r\n\r\nEste é um acordo legal entre si e %s (\"%s\"). Ao "
     "instalar ou utilizar o software, aceita ficar vinculado aos termos deste contrato. Se não os "
     "aceitar, não instale nem utilize o software.\r\n\r\n1. CONCESSÃO DE LICENÇA. %s concede-lhe "
     "o direito de utilizar uma cópia do software com uma câmara da sua marca. O software é "
     "licenciado, não vendido.\r\n\r\n2. DIREITOS DE AUTOR. O software pertence a %s e está "
     "protegido pelas leis dos direitos de autor e por tratados internacionais. Não o pode copiar, "
     "exceto para fazer uma cópia de segurança.\r\n\r\n"},
    {IDS_LICENSE_FIRST + 1,
     "3. EXCLUSÃO DE GARANTIA. O SOFTWARE É FORNECIDO \"TAL COMO ESTÁ\", SEM QUALQUER GARANTIA. %s "
     "EXCLUI TODAS AS GARANTIAS, EXPRESSAS OU IMPLÍCITAS, INCLUINDO AS DE COMERCIABILIDADE E "
     "ADEQUAÇÃO A UM FIM ESPECÍFICO. EM CASO ALGUM SERÁ RESPONSÁVEL POR DANOS RESULTANTES DA "
     "UTILIZAÇÃO OU DA IMPOSSIBILIDADE DE UTILIZAÇÃO DO SOFTWARE.\r\n"},
    {IDS_LICENSE_FIRST + 2, " "},
    {IDS_LICENSE_FIRST + 3, " "},
    {IDS_LICENSE_FIRST + 4, " "},
    {IDS_LICENSE_FIRST + 5, " "},
    {IDS_LICENSE_FIRST + 6, " "},
    {IDS_LICENSE_FIRST + 7, " "},
    {IDS_CONFIRM_UNINSTALL,
     "Isto irá remover o %s. Certifique-se de que a aplicação %s não está em execução."},
    {IDS_CONFIRM_CAPTION, "Confirmar eliminação de ficheiros"},
    {IDS_YES, "Sim"},
    {IDS_NO, "Não"},
    {IDS_VENDOR_DRIVER, "OmniVision\\Dual Mode USB Camera Plus"},
};

}  // namespace

// 0x0816 is (2 << 10) | 0x16, Portuguese with sublanguage 2, Portugal; a primary language check
// alone would also match Brazil's 0x0416.
const StringTable kPortugueseStrings = {0x0816, kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace setup::res
