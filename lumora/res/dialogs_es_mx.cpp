/*
 * The Mexican Spanish texts of lumora's dialogs.
 */
#include "res/dialog_layouts.h"

namespace lumora::res {

// Supplies the Mexican Spanish dialog wording under 0x080A. A language id keeps the primary
// language in its low ten bits and the regional variant above them: 0x080A is variant 2 of
// language 0x0A, so a bare 0x0A would not name Mexico.
const DialogTexts kMexicanSpanishDialogs = {
    0x080A,
    {"Acerca de", "Versión", "Todos los derechos reservados.", "Aceptar"},
    {"Elegir directorio", "Elija el directorio para la instalación.",
     "&Ruta:", "&Directorio:", "&Unidades:", "Aceptar", "Cancelar", "Re&d..."},
    {"Preferencias", "Cambiar el nombre predeterminado", "Captura de video :", "Foto:", "Aceptar",
     "Cancelar"},
    {"Configuración de captura de imágenes", "Foto después de", "seg.", "Iniciar ahora",
     "Foto continua cada", "Guardar en:", "Examinar", "Total de fotos",
     "Guardar como:", "Detener ahora", "Aceptar", "Salir"},
    {"Configuración de captura", "Velocidad de cuadros:", "Limitar el tiempo de captura",
     "Segundos:", "Capturar audio", "Aceptar", "Cancelar"},
};

}  // namespace lumora::res
