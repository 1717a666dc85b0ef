/*
 * The Brazilian Portuguese texts of lumora's dialogs.
 */
#include "res/dialog_layouts.h"

namespace lumora::res {

// Supplies the Brazilian Portuguese dialog wording. Its id 0x0416 is variant 1 of language 0x16,
// while Portugal's 0x0816 is variant 2 of the same language, so the two sets stay separate and a
// correction here does not reach the other.
const DialogTexts kBrazilianDialogs = {
    0x0416,
    {"Sobre", "Versão", "Todos os direitos reservados.", "OK"},
    {"Escolher diretório", "Escolha o diretório para a instalação.",
     "&Caminho:", "&Diretório:", "&Unidades:", "OK", "Cancelar", "&Rede..."},
    {"Preferências", "Alterar o nome padrão", "Captura de vídeo :", "Foto:", "OK", "Cancelar"},
    {"Configuração de captura de imagens", "Foto após", "s", "Iniciar agora",
     "Foto contínua a cada", "Salvar em:", "Procurar", "Total de fotos",
     "Salvar como:", "Parar agora", "OK", "Sair"},
    {"Configuração de captura", "Taxa de quadros:", "Limitar o tempo de captura",
     "Segundos:", "Capturar áudio", "OK", "Cancelar"},
};

}  // namespace lumora::res
