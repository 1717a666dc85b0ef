/*
 * lumora's string table in Portuguese (Brazil).
 */
#include "res/string_tables.h"
#include "shell/resource_ids.h"

namespace lumora::res {

namespace {

const w32::res::StringEntry kBrazilian[] = {
    {IDR_MAINFRAME, "Lumora\n\nLumora\n\n\nLumora.Document\nDocumento Lumora"},
    {0xE000, "Kestrane USB Tavro"},
    {0xE001, "Pronto"},
    {ID_OPTIONS, "Opções\nOpções"},
    {ID_FULL_MOTION_CAPTURE, "Captura de vídeo\nCaptura de vídeo"},
    {ID_SNAPSHOT, "Capturar uma foto\nCapturar uma foto"},
    {ID_PLAYBACK, "Reproduzir um arquivo AVI\nReproduzir um arquivo AVI"},
    {ID_INCREASE_SIZE, "Aumentar o tamanho do vídeo\nAumentar o tamanho do vídeo"},
    {ID_DECREASE_SIZE, "Diminuir o tamanho do vídeo\nDiminuir o tamanho do vídeo"},
    {ID_FULL_SCREEN, "Tela cheia\nTela cheia"},
    {ID_ENHANCE_SNAPSHOT, "Foto programada\nFoto programada"},
    {ID_HELP_ABOUT_MENU, "Ajuda / Sobre\nAjuda / Sobre"},
    {ID_VIDEO_FORMAT, "formato de vídeo\nformato de vídeo"},
    {ID_VIDEO_SOURCE, "fonte de vídeo\nfonte de vídeo"},
    {ID_AUDIO_FORMAT, "formato de áudio\nformato de áudio"},
    {ID_CAPTURE_SETTING, "Configurações de captura\nConfigurações de captura"},
    {ID_PREFERENCE, "Preferências\nPreferências"},
    {ID_EXIT, "Sair\nSair"},
    {ID_SEND_MAIL, "Enviar por e-mail\nEnviar por e-mail"},
    {ID_VIDEO_COMPRESSION, "compressão de vídeo\ncompressão de vídeo"},
    {ID_PREVIEW_MODE, "Mudar para o modo de visualização\nMudar para o modo de visualização"},
    {0xE100, "Cria um novo documento\nNovo"},
    {0xE101, "Abre um documento existente\nAbrir"},
    {0xE103, "Salva o documento ativo\nSalvar"},
    {0xE10C, "Envia o documento ativo por correio eletrônico\nEnviar e-mail"},
    {0xE122, "Copia a seleção para a Área de Transferência\nCopiar"},
    {0xE123, "Recorta a seleção e a coloca na Área de Transferência\nRecortar"},
    {0xE125, "Insere o conteúdo da Área de Transferência\nColar"},
    {0xE12B, "Desfaz a última ação\nDesfazer"},
    {0xE140, "Exibe informações do programa, número da versão e direitos autorais\nSobre"},
    {0xE150, "Alterna para o próximo painel da janela\nPróximo painel"},
    {0xE151, "Volta para o painel anterior da janela\nPainel anterior"},
    {ID_INDICATOR_FORMAT, "Formato"},
    {ID_INDICATOR_VIEWERS, "0"},
    {IDS_MENU_VIDEO_FORMAT, "Formato de vídeo"},
    {IDS_MENU_VIDEO_SOURCE, "Fonte de vídeo"},
    {IDS_MENU_VIDEO_COMPRESSION, "Compressão de vídeo"},
    {IDS_MENU_AUDIO_FORMAT, "Formato de áudio"},
    {IDS_MENU_CAPTURE_SETTING, "Configurações de captura"},
    {IDS_MENU_PREFERENCE, "Preferências"},
    {IDS_MENU_EXIT, "Sair"},
    {IDS_MENU_ABOUT, "Sobre"},
    {IDS_MENU_HELP, "Ajuda"},
    {IDS_SAVE_IT, "Deseja salvá-lo?"},
    {IDS_CONNECTED, "Conectado"},
    {IDS_TRY_CONNECTING, "Tentando conectar."},
    {IDS_CANT_CONNECT, "Não é possível conectar o dispositivo"},
    {IDS_CHIP_TAG, "OVT"},
    {IDS_FILE_EXISTS, "O arquivo %s já existe. Deseja substituí-lo?"},
    {IDS_TOO_MANY_VIEWERS, "Feche alguns visualizadores de imagens."},
    {IDS_COMPRESS_FAILED, "Falha ao compactar o arquivo AVI."},
    {IDS_CANT_OPEN_FILE, "Não é possível abrir o arquivo %s."},
    {IDS_TIME_LIMIT_RANGE, "Este valor deve estar entre 1 e 32767."},
    {IDS_FRAME_RATE_RANGE, "Este valor deve estar entre 1 e 30."},
    {IDS_NO_DRIVER,
     "Não foi possível encontrar os drivers.\n1. Verifique se o dispositivo está "
     "conectado.\nou\n2. Execute a instalação novamente."},
    {IDS_OVERWRITE, "Deseja substituí-lo?"},
    {IDS_CAPTURE_CANT_START, "Não foi possível iniciar a captura neste arquivo:"},
    {IDS_PATH_TOO_LONG,
     "Este nome de arquivo é longo demais: no máximo 255 caracteres podem ser usados."},
    {IDS_DISK_FULL_CUT, "O disco está cheio; a gravação foi cortada em %u:%02u."},
    {IDS_PICTURE_NOT_WRITTEN, "Não foi possível gravar a imagem; o disco pode estar cheio:"},
    {IDS_SERIES_STOPPED, "A série foi interrompida."},
    {IDS_FOLDER_NOT_WRITABLE, "Não é possível gravar na pasta %s:\n%s."},
    {IDS_CAPTURE_FILE_IN_USE,
     "O arquivo %s está sendo gravado por outra captura e não pode ser substituído."},
    {IDS_TITLE_VIDEO_SOURCE, "Fonte de vídeo"},
    {IDS_TITLE_VIDEO_FORMAT, "Formato de vídeo"},
    {IDS_TITLE_VIDEO_FORMAT_EN, "Video Format"},

    {IDS_FOLDER_TOO_LONG,
     "O nome da pasta é longo demais para os nomes de arquivo das imagens. Escolha uma pasta mais "
     "curta."},
};

}  // namespace

// The id 0x0416 is primary language 0x16, Portuguese, plus sublanguage 1 shifted left by ten bits,
// 0x0400, for Brazil. The table for Portugal shares the primary language and differs only in the
// sublanguage, so the full value is needed to tell the two apart. The unnamed namespace keeps
// kBrazilian private to this file, which leaves this object as the way to its rows. A const object
// at namespace scope is private to its file as well unless an extern declaration comes first, so
// one must be in view above this line for other files to link to it.
const StringTable kBrazilianStrings = {0x0416, kBrazilian,
                                       sizeof kBrazilian / sizeof kBrazilian[0]};

}  // namespace lumora::res
