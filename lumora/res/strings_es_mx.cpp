/*
 * lumora's string table in Spanish (Mexico).
 */
#include "res/string_tables.h"
#include "shell/resource_ids.h"

namespace lumora::res {

namespace {

const w32::res::StringEntry kMexicanSpanish[] = {
    {IDR_MAINFRAME, "Lumora\n\nLumora\n\n\nLumora.Document\nDocumento de Lumora"},
    {0xE000, "Kestrane USB Tavro"},
    {0xE001, "Listo"},
    {ID_OPTIONS, "Opciones\nOpciones"},
    {ID_FULL_MOTION_CAPTURE, "Captura de video\nCaptura de video"},
    {ID_SNAPSHOT, "Tomar una foto\nTomar una foto"},
    {ID_PLAYBACK, "Reproducir un archivo AVI\nReproducir un archivo AVI"},
    {ID_INCREASE_SIZE, "Aumentar el tamaño del video\nAumentar el tamaño del video"},
    {ID_DECREASE_SIZE, "Reducir el tamaño del video\nReducir el tamaño del video"},
    {ID_FULL_SCREEN, "Pantalla completa\nPantalla completa"},
    {ID_ENHANCE_SNAPSHOT, "Foto programada\nFoto programada"},
    {ID_HELP_ABOUT_MENU, "Ayuda / Acerca de\nAyuda / Acerca de"},
    {ID_VIDEO_FORMAT, "formato de video\nformato de video"},
    {ID_VIDEO_SOURCE, "fuente de video\nfuente de video"},
    {ID_AUDIO_FORMAT, "formato de audio\nformato de audio"},
    {ID_CAPTURE_SETTING, "Configuración de captura\nConfiguración de captura"},
    {ID_PREFERENCE, "Preferencias\nPreferencias"},
    {ID_EXIT, "Salir\nSalir"},
    {ID_SEND_MAIL, "Enviar por correo\nEnviar por correo"},
    {ID_VIDEO_COMPRESSION, "compresión de video\ncompresión de video"},
    {ID_PREVIEW_MODE, "Cambiar al modo de vista previa\nCambiar al modo de vista previa"},
    {0xE100, "Crea un documento nuevo\nNuevo"},
    {0xE101, "Abre un documento existente\nAbrir"},
    {0xE103, "Guarda el documento activo\nGuardar"},
    {0xE10C, "Envía el documento activo por correo electrónico\nEnviar correo"},
    {0xE122, "Copia la selección y la pone en el Portapapeles\nCopiar"},
    {0xE123, "Corta la selección y la pone en el Portapapeles\nCortar"},
    {0xE125, "Inserta el contenido del Portapapeles\nPegar"},
    {0xE12B, "Deshace la última acción\nDeshacer"},
    {0xE140, "Muestra información del programa, número de versión y copyright\nAcerca de"},
    {0xE150, "Cambia al siguiente panel de la ventana\nPanel siguiente"},
    {0xE151, "Vuelve al panel anterior de la ventana\nPanel anterior"},
    {ID_INDICATOR_FORMAT, "Formato"},
    {ID_INDICATOR_VIEWERS, "0"},
    {IDS_MENU_VIDEO_FORMAT, "Formato de video"},
    {IDS_MENU_VIDEO_SOURCE, "Fuente de video"},
    {IDS_MENU_VIDEO_COMPRESSION, "Compresión de video"},
    {IDS_MENU_AUDIO_FORMAT, "Formato de audio"},
    {IDS_MENU_CAPTURE_SETTING, "Configuración de captura"},
    {IDS_MENU_PREFERENCE, "Preferencias"},
    {IDS_MENU_EXIT, "Salir"},
    {IDS_MENU_ABOUT, "Acerca de"},
    {IDS_MENU_HELP, "Ayuda"},
    {IDS_SAVE_IT, "¿Desea guardarlo?"},
    {IDS_CONNECTED, "Conectado"},
    {IDS_TRY_CONNECTING, "Intentando conectar."},
    {IDS_CANT_CONNECT, "No se puede conectar el dispositivo"},
    {IDS_CHIP_TAG, "OVT"},
    {IDS_FILE_EXISTS, "El archivo %s ya existe. ¿Desea sobrescribirlo?"},
    {IDS_TOO_MANY_VIEWERS, "Cierre algunos visores de imágenes."},
    {IDS_COMPRESS_FAILED, "No se pudo comprimir el archivo AVI."},
    {IDS_CANT_OPEN_FILE, "No se puede abrir el archivo %s."},
    {IDS_TIME_LIMIT_RANGE, "Este valor debe estar entre 1 y 32767."},
    {IDS_FRAME_RATE_RANGE, "Este valor debe estar entre 1 y 30."},
    {IDS_NO_DRIVER,
     "No se encuentran los controladores.\n1. Asegúrese de que el dispositivo esté "
     "conectado.\no\n2. Vuelva a ejecutar la instalación."},
    {IDS_OVERWRITE, "¿Desea sobrescribirlo?"},
    {IDS_CAPTURE_CANT_START, "No se pudo iniciar la captura en este archivo:"},
    {IDS_PATH_TOO_LONG,
     "Este nombre de archivo es demasiado largo: se pueden usar 255 caracteres como máximo."},
    {IDS_DISK_FULL_CUT, "El disco está lleno; la grabación se cortó en %u:%02u."},
    {IDS_PICTURE_NOT_WRITTEN, "No se pudo escribir la imagen; el disco puede estar lleno:"},
    {IDS_SERIES_STOPPED, "La serie se detuvo."},
    {IDS_FOLDER_NOT_WRITABLE, "No se puede escribir en la carpeta %s:\n%s."},
    {IDS_CAPTURE_FILE_IN_USE,
     "El archivo %s lo está grabando otra captura y no se puede sobrescribir."},
    {IDS_TITLE_VIDEO_SOURCE, "Fuente de video"},
    {IDS_TITLE_VIDEO_FORMAT, "Formato de video"},
    {IDS_TITLE_VIDEO_FORMAT_EN, "Video Format"},

    {IDS_FOLDER_TOO_LONG,
     "El nombre de la carpeta es demasiado largo para los nombres de archivo de las imágenes. "
     "Elija una carpeta más corta."},
};

}  // namespace

// The language id has to agree with the ones used for the Mexican Spanish dialogs and main menu,
// also 0x080A; if this one differed, strings would be filed under another language than the rest
// of the interface. The object refers to the rows above without copying them, and its count comes
// from the array itself, so adding or removing a row needs no other edit here. Defining a table is
// not enough to make it available: it takes effect because all_string_tables lists its address,
// and the registration loop walks that list.
const StringTable kMexicanSpanishStrings = {0x080A, kMexicanSpanish,
                                            sizeof kMexicanSpanish / sizeof kMexicanSpanish[0]};

}  // namespace lumora::res
