/*
 * setup's dialog texts in Spanish (Mexico).
 */
#include "res/dialog_texts.h"

namespace setup::res {

// Supplies the Mexican Spanish wording under id 0x080A, primary language 0x0A with sublanguage 2,
// by position in DialogTexts. The short text A: is copy_to, the Spanish word for "to" that pairs
// with Copiando archivos de:, and not a drive letter to be left alone or replaced. The disk texts
// read on as Inserte el siguiente disco, Disco 2. Si los archivos de este disco, which works
// because of the spaces at the edges of the pieces. Exit texts quote Reanudar and Salir de la
// instalación, matching exit_resume and exit_exit. Siguiente and Finalizar are quoted as well but
// have no member to match.
const DialogTexts kMexicanSpanishDialogs = {
    0x080A,
    "Bienvenido",
    "Bienvenido al programa de instalación de %s %s. Este programa instalará %s %s en su "
    "computadora.",
    "Se recomienda cerrar todos los programas de Windows antes de ejecutar este programa de "
    "instalación.",
    "Haga clic en Cancelar para salir de la instalación y cierre los programas que estén en "
    "ejecución. Haga clic en Siguiente para continuar con la instalación.",
    "ADVERTENCIA: este programa está protegido por las leyes de derechos de autor y los tratados "
    "internacionales.",
    "La reproducción o distribución no autorizada de este programa, o de cualquier parte de él, "
    "puede dar lugar a graves sanciones civiles y penales, y será perseguida con todo el rigor que "
    "permita la ley.",
    "Contrato de licencia de software",
    "",
    "",
    "Elegir la ubicación de destino",
    "La instalación instalará %s  en la siguiente carpeta.",
    "Para instalar en esta carpeta, haga clic en Siguiente.",
    "Para instalar en otra carpeta, haga clic en Examinar y elija otra carpeta.",
    "Puede optar por no instalar %s haciendo clic en Cancelar para salir de la instalación.",
    "Carpeta de destino",
    "Exami&nar...",
    "Instalación terminada",
    "La instalación terminó de copiar los archivos en su computadora.",
    "Antes de usar el programa, debe reiniciar Windows o su computadora.",
    "Sí, deseo reiniciar mi computadora ahora.",
    "No, reiniciaré mi computadora más tarde.",
    "Retire los discos de las unidades y haga clic en Finalizar para terminar la instalación.",
    "Copiando archivos de:",
    "A:",
    "Cancelar",
    "Salir de la instalación",
    "La instalación no ha terminado. Si sale ahora, el programa no se instalará.",
    "Puede ejecutar la instalación más tarde para terminarla.",
    "Para continuar con la instalación, haga clic en Reanudar. Para salir, haga clic en Salir de "
    "la instalación.",
    "&Reanudar",
    "Sa&lir de la instalación",
    "Elegir carpeta",
    "Elija la carpeta de instalación.",
    "&Ruta:",
    "&Carpeta:",
    "&Unidades:",
    "Re&d...",
    "Aceptar",
    "La instalación necesita el siguiente disco",
    "Inserte el siguiente disco, ",
    "Disco 2.",
    " Si los archivos de este disco",
    "se encuentran en otra ubicación, por ejemplo en otra unidad, escriba su ruta completa o haga "
    "clic en Examinar para elegirla.",
    "Ruta:",
    "La instalación está creando los iconos",
    "Quitar programas de su computadora",
    "La desinstalación quitará el software seleccionado de su computadora. Espere mientras se "
    "quitan todos sus componentes.",
    "Desinstalación terminada.",
    "Desinstalación terminada",
    "La desinstalación terminó de procesar los archivos de su computadora.",
    "debe reiniciar Windows o su computadora para que el sistema funcione correctamente",
    "Haga clic en Finalizar para terminar la desinstalación.",
};

}  // namespace setup::res
