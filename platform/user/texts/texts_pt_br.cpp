/*
 * The platform's own texts in Portuguese (Brazil).
 */
#include "user/texts/platform_texts.h"

namespace w32::text {

namespace {
// Provides the Brazilian Portuguese wording, which other code reaches through kBrazilianTexts
// below. It is kept apart from the table for Portugal because everyday terms differ: a file is
// "arquivo" here and "ficheiro" there, and saving is "Salvar" against "Guardar". Both "Save file
// as &type:" and "Save as &type:" give "Salvar como &tipo:", but each key needs its own row.
// Access keys avoid a shared first letter where needed: "&Abrir", "A&juda" and "A&cima" answer to
// A, J and C. The single "%s" of a message must be carried over.
const Translation kTexts[] = {
    {"OK", "OK"},
    {"Cancel", "Cancelar"},
    {"&Abort", "&Anular"},
    {"&Retry", "&Repetir"},
    {"&Ignore", "&Ignorar"},
    {"&Yes", "&Sim"},
    {"&No", "&Não"},
    {"Help", "Ajuda"},
    {"Error", "Erro"},
    {"Open", "Abrir"},
    {"Save As", "Salvar como"},
    {"File &name:", "&Nome do arquivo:"},
    {"&Folders:", "&Pastas:"},
    {"Save file as &type:", "Salvar como &tipo:"},
    {"List files of &type:", "Listar arquivos do &tipo:"},
    {"Dri&ves:", "&Unidades:"},
    {"&Help", "A&juda"},
    {"&Read only", "Somente &leitura"},
    {"Net&work...", "&Rede..."},
    {"Save &in:", "Salvar &em:"},
    {"Look &in:", "&Examinar:"},
    {"&Up", "A&cima"},
    {"Save as &type:", "Salvar como &tipo:"},
    {"Files of &type:", "Arquivos do &tipo:"},
    {"Open as &read-only", "Abrir como somente &leitura"},
    {"&Save", "&Salvar"},
    {"&Open", "&Abrir"},
    {"No network drives can be connected on this machine.",
     "Não é possível conectar unidades de rede neste computador."},
    {"Up one level", "Um nível acima"},
    {"< &Back", "< &Voltar"},
    {"&Next >", "&Avançar >"},
    {"Finish", "Concluir"},
    {"Close", "Fechar"},
    {"Properties for ", "Propriedades de "},
    {"&Contents", "&Conteúdo"},
    {"&Back", "&Voltar"},
    {"Cannot find the %s file.\nCheck that the file exists and that its name is spelled correctly.",
     "Não foi possível encontrar o arquivo %s.\nVerifique se o arquivo existe e se o nome está "
     "escrito corretamente."},
    {"The file %s is not a help file, or the file is damaged.",
     "O arquivo %s não é um arquivo de ajuda, ou está danificado."},
    {"The topic does not exist. Contact your application vendor for an updated Help file.",
     "O tópico não existe. Entre em contato com o fornecedor do aplicativo para obter um arquivo "
     "de ajuda atualizado."},
    {"Video Source", "Fonte de vídeo"},
    {"Video Format", "Formato de vídeo"},
    {"Video Compression", "Compressão de vídeo"},
    {"Video Display", "Exibição de vídeo"},
    {"The camera refused: ", "A câmera recusou: "},
    {"Camera:", "Câmera:"},
    {"Device: ", "Dispositivo: "},
    {" (scaled)", " (redimensionado)"},
    {"Image size:", "Tamanho da imagem:"},
    {"Format:", "Formato:"},
    {"Frame rate:", "Taxa de quadros:"},
    {"Full Frames (Uncompressed)", "Quadros inteiros (sem compactação)"},
    {"Compressor:", "Compactador:"},
    {"Quality (0 to 100):", "Qualidade (0 a 100):"},
    {"Key frame every:", "Quadro-chave a cada:"},
    {"frames", "quadros"},
    {"Data rate:", "Taxa de dados:"},
    {"KB/sec", "KB/s"},
    {"The picture is drawn into the capture window.", "A imagem é desenhada na janela de captura."},
    {"%s\nThe file name is not valid.", "%s\nO nome do arquivo não é válido."},
    {"%s\nPath does not exist.\nCheck the path and try again.",
     "%s\nO caminho não existe.\nVerifique o caminho e tente novamente."},
    {"%s\nFile not found.\nPlease verify the correct file name was given.",
     "%s\nArquivo não encontrado.\nVerifique se o nome do arquivo está correto."},
    {"%s already exists.\nDo you want to replace it?", "%s já existe.\nDeseja substituí-lo?"},
    {"%s\nThis file does not exist.\nDo you want to create it?",
     "%s\nEste arquivo não existe.\nDeseja criá-lo?"},
    {"%s\nThe drive is not ready.", "%s\nA unidade não está pronta."},
};
}  // namespace

// 0x0416 is the LANGID of Portuguese (Brazil): sublanguage 1 shifted left by 10 bits is 0x0400,
// plus primary language 0x16. The table for Portugal has the same primary language, so the two can
// be told apart only by the full value. The count follows the array: 64 rows at present, and
// adding one makes it 65 without touching this line. The initializers go by position, so they must
// keep the order of the fields in LanguageTexts.
const LanguageTexts kBrazilianTexts = {0x0416, kTexts, sizeof kTexts / sizeof kTexts[0]};

}  // namespace w32::text
