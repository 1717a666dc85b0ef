/*
 * The Portuguese of Portugal texts of lumora's dialogs.
 */
#include "res/dialog_layouts.h"

namespace lumora::res {

// Supplies the dialog wording for Portugal, variant 2 of the language that Brazil uses as variant
// 1. The vocabulary differs, for example "Guardar" here against "Salvar" there, so copying a text
// from the Brazilian set needs a check of its words first.
const DialogTexts kPortugueseDialogs = {
    0x0816,
    {"Acerca de", "Versão", "Todos os direitos reservados.", "OK"},
    {"Escolher directório", "Escolha o directório para a instalação.",
     "&Caminho:", "&Directório:", "&Unidades:", "OK", "Cancelar", "&Rede..."},
    {"Preferências", "Alterar o nome predefinido", "Captura de vídeo :", "Fotografia:", "OK",
     "Cancelar"},
    {"Definições de captura de imagens", "Fotografia após", "s", "Iniciar agora",
     "Fotografia contínua a cada", "Guardar em:", "Procurar", "Total de fotografias",
     "Guardar como:", "Parar agora", "OK", "Sair"},
    {"Definições de captura", "Fotogramas/s:", "Limitar o tempo de captura",
     "Segundos:", "Capturar áudio", "OK", "Cancelar"},
};

}  // namespace lumora::res
