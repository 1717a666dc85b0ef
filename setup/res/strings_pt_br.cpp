/*
 * setup's string table in Portuguese (Brazil).
 */
#include "res/resource_ids.h"
#include "res/string_tables.h"

namespace setup::res {
namespace {

// Holds the Brazilian Portuguese texts by string id, for registration through kBrazilianStrings.
// The licence fills the first two of its eight ids, with four %s and one %s, and leaves a space in
// each of the others, so a longer text could spread into them without new ids. The driver entry is
// the same in all languages and isn't to be translated; its double backslash stands for a single
// one in the string.
const w32::res::StringEntry kEntries[] = {
    {0xE000, "Setup"},
    {IDS_LICENSE_FIRST,
     "CONTRATO DE LICENÇA DE SOFTWARE\r\n\r\nEste é um contrato legal entre você e %s (\"%s\"). Ao "
     "instalar ou usar o software, você concorda com os termos deste contrato. Se não concordar, "
     "não instale nem use o software.\r\n\r\n1. CONCESSÃO DE LICENÇA. %s concede a você o direito "
     "de usar uma cópia do software com uma câmera de sua fabricação. O software é licenciado, não "
     "vendido.\r\n\r\n2. DIREITOS AUTORAIS. O software pertence a %s e é protegido por leis de "
     "direitos autorais e tratados internacionais. Você não pode copiá-lo, exceto para fazer uma "
     "cópia de segurança.\r\n\r\n"},
    {IDS_LICENSE_FIRST + 1,
     "3. AUSÊNCIA DE GARANTIA. O SOFTWARE É FORNECIDO \"NO ESTADO EM QUE SE ENCONTRA\", SEM "
     "GARANTIA DE QUALQUER TIPO. %s SE ISENTA DE TODAS AS GARANTIAS, EXPRESSAS OU IMPLÍCITAS, "
     "INCLUSIVE DE COMERCIALIZAÇÃO E ADEQUAÇÃO A UM FIM ESPECÍFICO. EM NENHUM CASO SERÁ "
     "RESPONSÁVEL POR DANOS DECORRENTES DO USO OU DA IMPOSSIBILIDADE DE USO DO SOFTWARE.\r\n"},
    {IDS_LICENSE_FIRST + 2, " "},
    {IDS_LICENSE_FIRST + 3, " "},
    {IDS_LICENSE_FIRST + 4, " "},
    {IDS_LICENSE_FIRST + 5, " "},
    {IDS_LICENSE_FIRST + 6, " "},
    {IDS_LICENSE_FIRST + 7, " "},
    {IDS_CONFIRM_UNINSTALL,
     "Isto removerá o %s. Verifique se o aplicativo %s não está em execução."},
    {IDS_CONFIRM_CAPTION, "Confirmar exclusão de arquivos"},
    {IDS_YES, "Sim"},
    {IDS_NO, "Não"},
    {IDS_VENDOR_DRIVER, "OmniVision\\Dual Mode USB Camera Plus"},
};

}  // namespace

// 0x0416 is Portuguese, 0x16, with sublanguage 1, Brazil. Portugal shares the primary language, so
// the two tables are told apart by the sublanguage alone.
const StringTable kBrazilianStrings = {0x0416, kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace setup::res
