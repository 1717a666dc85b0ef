/*
 * setup's dialog texts in Portuguese (Brazil).
 */
#include "res/dialog_texts.h"

namespace setup::res {

// Supplies the Brazilian Portuguese wording under id 0x0416, by position in DialogTexts. The
// masculine article is written into the text before the slots, as in do %s %s and o %s, so
// whatever fills them is treated as a masculine name and should not bring its own article. The
// chooser's access keys are C, P, U and R; browse also marks an r, so the two labels would share a
// key if placed in one dialog. Instalação concluída and Desinstalação concluída differ by a prefix
// only, and the latter appears twice, with a full stop for uninstall_done and without for
// uninstall_complete_caption.
const DialogTexts kBrazilianDialogs = {
    0x0416,
    "Bem-vindo",
    "Bem-vindo ao programa de instalação do %s %s. Este programa instalará o %s %s no seu "
    "computador.",
    "É altamente recomendável fechar todos os programas do Windows antes de executar este programa "
    "de instalação.",
    "Clique em Cancelar para sair da instalação e feche os programas em execução. Clique em "
    "Avançar para continuar a instalação.",
    "AVISO: este programa é protegido por leis de direitos autorais e tratados internacionais.",
    "A reprodução ou distribuição não autorizada deste programa, ou de qualquer parte dele, pode "
    "resultar em severas penalidades civis e criminais, e os infratores serão processados na "
    "máxima extensão permitida por lei.",
    "Contrato de licença de software",
    "",
    "",
    "Escolher o local de destino",
    "A instalação instalará o %s  na seguinte pasta.",
    "Para instalar nesta pasta, clique em Avançar.",
    "Para instalar em uma pasta diferente, clique em Procurar e selecione outra pasta.",
    "Você pode optar por não instalar o %s clicando em Cancelar para sair da instalação.",
    "Pasta de destino",
    "P&rocurar...",
    "Instalação concluída",
    "A instalação terminou de copiar os arquivos para o seu computador.",
    "Antes de usar o programa, você precisa reiniciar o Windows ou o computador.",
    "Sim, quero reiniciar o computador agora.",
    "Não, vou reiniciar o computador mais tarde.",
    "Retire os disquetes das unidades e clique em Concluir para terminar a instalação.",
    "Copiando arquivos de:",
    "Para:",
    "Cancelar",
    "Sair da instalação",
    "A instalação não está concluída. Se você sair agora, o programa não será instalado.",
    "Você pode executar a instalação mais tarde para concluí-la.",
    "Para continuar a instalação, clique em Retomar. Para sair da instalação, clique em Sair da "
    "instalação.",
    "&Retomar",
    "Sa&ir da instalação",
    "Escolher pasta",
    "Escolha a pasta de instalação.",
    "&Caminho:",
    "&Pasta:",
    "&Unidades:",
    "&Rede...",
    "OK",
    "A instalação precisa do próximo disco",
    "Insira o próximo disco, ",
    "Disco 2.",
    " Se os arquivos deste disco",
    "estiverem em outro local, por exemplo em outra unidade, digite o caminho completo ou clique "
    "em Procurar para selecioná-lo.",
    "Caminho:",
    "A instalação está criando os ícones",
    "Remover programas do computador",
    "A desinstalação removerá o software selecionado do seu computador. Aguarde enquanto todos os "
    "componentes são removidos.",
    "Desinstalação concluída.",
    "Desinstalação concluída",
    "A desinstalação terminou de processar os arquivos do seu computador.",
    "você precisa reiniciar o Windows ou o computador para que o sistema funcione corretamente",
    "Clique em Concluir para terminar a desinstalação.",
};

}  // namespace setup::res
