/*
 * The platform's own texts in Portuguese (Portugal).
 */
#include "user/texts/platform_texts.h"

namespace w32::text {

namespace {
// Carries the wording for Portugal, exposed through kPortugueseTexts at the end. A text copied
// from the Brazilian table needs checking, since the vocabulary differs: video frames are
// "fotogramas" here and "quadros" there, and Back is "&Anterior" instead of "&Voltar". "&Back" and
// "< &Back" are separate keys, the second with the arrow as part of its text. The literals are
// plain char strings with accented letters, so their bytes depend on the encoding the file is
// saved and compiled in. "%s" marks where tr_with inserts a file name or other value.
const Translation kTexts[] = {
    {"OK", "OK"},
    {"Cancel", "Cancelar"},
    {"&Abort", "&Abortar"},
    {"&Retry", "&Repetir"},
    {"&Ignore", "&Ignorar"},
    {"&Yes", "&Sim"},
    {"&No", "&Não"},
    {"Help", "Ajuda"},
    {"Error", "Erro"},
    {"Open", "Abrir"},
    {"Save As", "Guardar como"},
    {"File &name:", "&Nome do ficheiro:"},
    {"&Folders:", "&Pastas:"},
    {"Save file as &type:", "Guardar com o &tipo:"},
    {"List files of &type:", "Listar ficheiros do &tipo:"},
    {"Dri&ves:", "&Unidades:"},
    {"&Help", "A&juda"},
    {"&Read only", "Só de &leitura"},
    {"Net&work...", "&Rede..."},
    {"Save &in:", "Guardar &em:"},
    {"Look &in:", "Procurar &em:"},
    {"&Up", "A&cima"},
    {"Save as &type:", "Guardar com o &tipo:"},
    {"Files of &type:", "Ficheiros do &tipo:"},
    {"Open as &read-only", "Abrir só de &leitura"},
    {"&Save", "&Guardar"},
    {"&Open", "&Abrir"},
    {"No network drives can be connected on this machine.",
     "Não é possível ligar unidades de rede neste computador."},
    {"Up one level", "Subir um nível"},
    {"< &Back", "< &Anterior"},
    {"&Next >", "&Seguinte >"},
    {"Finish", "Concluir"},
    {"Close", "Fechar"},
    {"Properties for ", "Propriedades de "},
    {"&Contents", "&Conteúdo"},
    {"&Back", "&Anterior"},
    {"Cannot find the %s file.\nCheck that the file exists and that its name is spelled correctly.",
     "Não foi possível encontrar o ficheiro %s.\nVerifique se o ficheiro existe e se o nome está "
     "escrito corretamente."},
    {"The file %s is not a help file, or the file is damaged.",
     "O ficheiro %s não é um ficheiro de ajuda, ou está danificado."},
    {"The topic does not exist. Contact your application vendor for an updated Help file.",
     "O tópico não existe. Contacte o fornecedor da aplicação para obter um ficheiro de ajuda "
     "atualizado."},
    {"Video Source", "Origem de vídeo"},
    {"Video Format", "Formato de vídeo"},
    {"Video Compression", "Compressão de vídeo"},
    {"Video Display", "Apresentação de vídeo"},
    {"The camera refused: ", "A câmara recusou: "},
    {"Camera:", "Câmara:"},
    {"Device: ", "Dispositivo: "},
    {" (scaled)", " (redimensionado)"},
    {"Image size:", "Tamanho da imagem:"},
    {"Format:", "Formato:"},
    {"Frame rate:", "Velocidade de fotogramas:"},
    {"Full Frames (Uncompressed)", "Fotogramas completos (sem compressão)"},
    {"Compressor:", "Compressor:"},
    {"Quality (0 to 100):", "Qualidade (0 a 100):"},
    {"Key frame every:", "Imagem-chave a cada:"},
    {"frames", "fotogramas"},
    {"Data rate:", "Taxa de dados:"},
    {"KB/sec", "KB/s"},
    {"The picture is drawn into the capture window.", "A imagem é desenhada na janela de captura."},
    {"%s\nThe file name is not valid.", "%s\nO nome do ficheiro não é válido."},
    {"%s\nPath does not exist.\nCheck the path and try again.",
     "%s\nO caminho não existe.\nVerifique o caminho e tente novamente."},
    {"%s\nFile not found.\nPlease verify the correct file name was given.",
     "%s\nFicheiro não encontrado.\nVerifique se o nome do ficheiro está correto."},
    {"%s already exists.\nDo you want to replace it?", "%s já existe.\nPretende substituí-lo?"},
    {"%s\nThis file does not exist.\nDo you want to create it?",
     "%s\nEste ficheiro não existe.\nPretende criá-lo?"},
    {"%s\nThe drive is not ready.", "%s\nA unidade não está pronta."},
};
}  // namespace

// 0x0816 is the LANGID of Portuguese (Portugal): sublanguage 2 shifted left by 10 bits is 0x0800,
// plus primary language 0x16. Masking off the sublanguage, 0x0816 & 0x03FF, leaves 0x16, the same
// as for Brazil, so a lookup by primary language has to decide which of the two comes first. The
// object holds a pointer and a count, not a copy of the rows; copying it into a list is cheap and
// still refers to the array above.
const LanguageTexts kPortugueseTexts = {0x0816, kTexts, sizeof kTexts / sizeof kTexts[0]};

}  // namespace w32::text
