/*
 * lumora's string table in Portuguese (Portugal).
 */
#include "res/string_tables.h"
#include "shell/resource_ids.h"

namespace lumora::res {

namespace {

// Pairs resource ids with the Portuguese texts the program loads, and hands the rows out through
// one StringTable at the end. Command rows hold two parts split by \n: the status bar's sentence,
// then the tooltip. IDR_MAINFRAME holds seven such fields, empty ones included, so each \n must
// stay even where two stand together. Placeholders are filled by position: %u:%02u in
// IDS_DISK_FULL_CUT shows 3 and 7 as 3:07, and IDS_FOLDER_NOT_WRITABLE takes the folder first and
// the reason second. IDS_CHIP_TAG is compared with "OVT" in CMainFrame's constructor and must stay
// untranslated.
const w32::res::StringEntry kPortuguese[] = {
    {IDR_MAINFRAME, "Lumora\n\nLumora\n\n\nLumora.Document\nDocumento Lumora"},
    {0xE000, "Kestrane USB Tavro"},
    {0xE001, "Pronto"},
    {ID_OPTIONS, "Opções\nOpções"},
    {ID_FULL_MOTION_CAPTURE, "Captura de vídeo\nCaptura de vídeo"},
    {ID_SNAPSHOT, "Capturar uma fotografia\nCapturar uma fotografia"},
    {ID_PLAYBACK, "Reproduzir um ficheiro AVI\nReproduzir um ficheiro AVI"},
    {ID_INCREASE_SIZE, "Aumentar o tamanho do vídeo\nAumentar o tamanho do vídeo"},
    {ID_DECREASE_SIZE, "Diminuir o tamanho do vídeo\nDiminuir o tamanho do vídeo"},
    {ID_FULL_SCREEN, "Ecrã inteiro\nEcrã inteiro"},
    {ID_ENHANCE_SNAPSHOT, "Fotografia programada\nFotografia programada"},
    {ID_HELP_ABOUT_MENU, "Ajuda / Acerca de\nAjuda / Acerca de"},
    {ID_VIDEO_FORMAT, "formato de vídeo\nformato de vídeo"},
    {ID_VIDEO_SOURCE, "origem de vídeo\norigem de vídeo"},
    {ID_AUDIO_FORMAT, "formato de áudio\nformato de áudio"},
    {ID_CAPTURE_SETTING, "Definições de captura\nDefinições de captura"},
    {ID_PREFERENCE, "Preferências\nPreferências"},
    {ID_EXIT, "Sair\nSair"},
    {ID_SEND_MAIL, "Enviar por correio eletrónico\nEnviar por correio eletrónico"},
    {ID_VIDEO_COMPRESSION, "compressão de vídeo\ncompressão de vídeo"},
    {ID_PREVIEW_MODE,
     "Mudar para o modo de pré-visualização\nMudar para o modo de pré-visualização"},
    {0xE100, "Cria um novo documento\nNovo"},
    {0xE101, "Abre um documento existente\nAbrir"},
    {0xE103, "Guarda o documento ativo\nGuardar"},
    {0xE10C, "Envia o documento ativo por correio eletrónico\nEnviar correio"},
    {0xE122, "Copia a seleção para a Área de Transferência\nCopiar"},
    {0xE123, "Corta a seleção e coloca-a na Área de Transferência\nCortar"},
    {0xE125, "Insere o conteúdo da Área de Transferência\nColar"},
    {0xE12B, "Anula a última ação\nAnular"},
    {0xE140, "Mostra informações do programa, número da versão e direitos de autor\nAcerca de"},
    {0xE150, "Muda para o painel seguinte\nPainel seguinte"},
    {0xE151, "Volta ao painel anterior\nPainel anterior"},
    {ID_INDICATOR_FORMAT, "Formato"},
    {ID_INDICATOR_VIEWERS, "0"},
    {IDS_MENU_VIDEO_FORMAT, "Formato de vídeo"},
    {IDS_MENU_VIDEO_SOURCE, "Origem de vídeo"},
    {IDS_MENU_VIDEO_COMPRESSION, "Compressão de vídeo"},
    {IDS_MENU_AUDIO_FORMAT, "Formato de áudio"},
    {IDS_MENU_CAPTURE_SETTING, "Definições de captura"},
    {IDS_MENU_PREFERENCE, "Preferências"},
    {IDS_MENU_EXIT, "Sair"},
    {IDS_MENU_ABOUT, "Acerca de"},
    {IDS_MENU_HELP, "Ajuda"},
    {IDS_SAVE_IT, "Pretende guardá-lo?"},
    {IDS_CONNECTED, "Ligado"},
    {IDS_TRY_CONNECTING, "A tentar ligar."},
    {IDS_CANT_CONNECT, "Não é possível ligar o dispositivo"},
    {IDS_CHIP_TAG, "OVT"},
    {IDS_FILE_EXISTS, "O ficheiro %s já existe. Pretende substituí-lo?"},
    {IDS_TOO_MANY_VIEWERS, "Feche alguns visualizadores de imagens."},
    {IDS_COMPRESS_FAILED, "Falha ao comprimir o ficheiro AVI."},
    {IDS_CANT_OPEN_FILE, "Não é possível abrir o ficheiro %s."},
    {IDS_TIME_LIMIT_RANGE, "Este valor tem de estar entre 1 e 32767."},
    {IDS_FRAME_RATE_RANGE, "Este valor tem de estar entre 1 e 30."},
    {IDS_NO_DRIVER,
     "Não foi possível encontrar os controladores.\n1. Verifique se o dispositivo está "
     "ligado.\nou\n2. Execute novamente a instalação."},
    {IDS_OVERWRITE, "Pretende substituí-lo?"},
    {IDS_CAPTURE_CANT_START, "Não foi possível iniciar a captura neste ficheiro:"},
    {IDS_PATH_TOO_LONG,
     "Este nome de ficheiro é demasiado longo: podem ser usados no máximo 255 caracteres."},
    {IDS_DISK_FULL_CUT, "O disco está cheio; a gravação foi cortada em %u:%02u."},
    {IDS_PICTURE_NOT_WRITTEN, "Não foi possível gravar a imagem; o disco pode estar cheio:"},
    {IDS_SERIES_STOPPED, "A série foi interrompida."},
    {IDS_FOLDER_NOT_WRITABLE, "Não é possível escrever na pasta %s:\n%s."},
    {IDS_CAPTURE_FILE_IN_USE,
     "O ficheiro %s está a ser gravado por outra captura e não pode ser substituído."},
    {IDS_TITLE_VIDEO_SOURCE, "Origem de vídeo"},
    {IDS_TITLE_VIDEO_FORMAT, "Formato de vídeo"},
    {IDS_TITLE_VIDEO_FORMAT_EN, "Video Format"},

    {IDS_FOLDER_TOO_LONG,
     "O nome da pasta é demasiado longo para os nomes de ficheiro das imagens. Escolha uma pasta "
     "mais curta."},
};

}  // namespace

// 0x0816 is Windows' language identifier for Portuguese (Portugal): sublanguage 2 shifted left ten
// bits gives 0x0800, plus primary language 0x16. Brazilian Portuguese is 0x0416, so a match on the
// primary part alone cannot tell the two apart. The row count is worked out from the array, so a
// row added above is counted without a change here; this holds only while kPortuguese is a real
// array, since on a pointer the same sizeof division would give a wrong number. The array sits in
// the unnamed namespace, so code elsewhere reaches the rows only through this object.
const StringTable kPortugueseStrings = {0x0816, kPortuguese,
                                        sizeof kPortuguese / sizeof kPortuguese[0]};

}  // namespace lumora::res
