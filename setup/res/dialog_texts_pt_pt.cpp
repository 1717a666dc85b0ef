/*
 * setup's dialog texts in Portuguese (Portugal).
 */
#include "res/dialog_texts.h"

namespace setup::res {

// Supplies the European Portuguese wording under id 0x0816, by position in DialogTexts. It lines
// up with the Brazilian table member for member but its vocabulary differs, so a text copied
// across needs more than a spelling check: setup is configuração here and instalação there, files
// are ficheiros and not arquivos, and the next button is quoted as Seguinte and not Avançar. The
// exit button shows the risk: exit_caption, exit_choose and exit_exit agree on Sair da
// configuração, and pasting the Brazilian exit_choose would name a button that the dialog texts do
// not have. Its slots follow the same four, one and one pattern.
const DialogTexts kPortugueseDialogs = {
    0x0816,
    "Bem-vindo",
    "Bem-vindo ao programa de configuração do %s %s. Este programa irá instalar o %s %s no seu "
    "computador.",
    "Recomenda-se vivamente que feche todos os programas do Windows antes de executar este "
    "programa de configuração.",
    "Clique em Cancelar para sair da configuração e feche os programas em execução. Clique em "
    "Seguinte para continuar a configuração.",
    "AVISO: este programa está protegido pela lei dos direitos de autor e por tratados "
    "internacionais.",
    "A reprodução ou distribuição não autorizada deste programa, ou de qualquer parte dele, pode "
    "resultar em graves sanções civis e penais, e será objeto de procedimento judicial na máxima "
    "medida permitida por lei.",
    "Contrato de licença de software",
    "",
    "",
    "Escolher a localização de destino",
    "A configuração irá instalar o %s  na seguinte pasta.",
    "Para instalar nesta pasta, clique em Seguinte.",
    "Para instalar noutra pasta, clique em Procurar e selecione outra pasta.",
    "Pode optar por não instalar o %s clicando em Cancelar para sair da configuração.",
    "Pasta de destino",
    "P&rocurar...",
    "Configuração concluída",
    "A configuração terminou a cópia dos ficheiros para o seu computador.",
    "Antes de utilizar o programa, tem de reiniciar o Windows ou o computador.",
    "Sim, quero reiniciar o computador agora.",
    "Não, reinicio o computador mais tarde.",
    "Retire as disquetes das unidades e clique em Concluir para terminar a configuração.",
    "A copiar ficheiros de:",
    "Para:",
    "Cancelar",
    "Sair da configuração",
    "A configuração não está concluída. Se sair agora, o programa não será instalado.",
    "Pode executar a configuração mais tarde para concluir a instalação.",
    "Para continuar a instalação, clique em Retomar. Para sair da configuração, clique em Sair da "
    "configuração.",
    "&Retomar",
    "Sa&ir da configuração",
    "Escolher pasta",
    "Escolha a pasta de instalação.",
    "&Caminho:",
    "&Pasta:",
    "&Unidades:",
    "&Rede...",
    "OK",
    "A configuração precisa do disco seguinte",
    "Introduza o disco seguinte, ",
    "Disco 2.",
    " Se os ficheiros deste disco",
    "estiverem noutra localização, por exemplo noutra unidade, introduza o caminho completo ou "
    "clique em Procurar para o selecionar.",
    "Caminho:",
    "A configuração está a criar os ícones",
    "Remover programas do computador",
    "A desinstalação irá remover o software selecionado do seu computador. Aguarde enquanto todos "
    "os componentes são removidos.",
    "Desinstalação concluída.",
    "Desinstalação concluída",
    "A desinstalação terminou o processamento dos ficheiros do seu computador.",
    "tem de reiniciar o Windows ou o computador para que o sistema funcione corretamente",
    "Clique em Concluir para terminar a desinstalação.",
};

}  // namespace setup::res
