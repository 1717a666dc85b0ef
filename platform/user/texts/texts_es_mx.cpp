/*
 * The platform's own texts in Spanish (Mexico).
 */
#include "user/texts/platform_texts.h"

namespace w32::text {

namespace {
// Supplies the Mexican Spanish wording, published to the lookup through kMexicanSpanishTexts
// below. Rows whose text equals the key, such as "Error" and "&No", are real translations that
// happen to look the same. The access keys of buttons shown side by side must differ: Abort, Retry
// and Ignore use A, R and O here. Trailing and leading spaces, as in "Dispositivo: " and "
// (escalado)", belong to the text and keep it apart from a value joined to it. Long texts are
// split into adjacent literals, which the compiler joins, so the space before the split matters.
const Translation kTexts[] = {
    {"OK", "Aceptar"},
    {"Cancel", "Cancelar"},
    {"&Abort", "&Anular"},
    {"&Retry", "&Reintentar"},
    {"&Ignore", "&Omitir"},
    {"&Yes", "&Sí"},
    {"&No", "&No"},
    {"Help", "Ayuda"},
    {"Error", "Error"},
    {"Open", "Abrir"},
    {"Save As", "Guardar como"},
    {"File &name:", "&Nombre de archivo:"},
    {"&Folders:", "&Carpetas:"},
    {"Save file as &type:", "Guardar como &tipo:"},
    {"List files of &type:", "Mostrar archivos de &tipo:"},
    {"Dri&ves:", "&Unidades:"},
    {"&Help", "A&yuda"},
    {"&Read only", "Sólo &lectura"},
    {"Net&work...", "&Red..."},
    {"Save &in:", "Guardar &en:"},
    {"Look &in:", "&Buscar en:"},
    {"&Up", "Ar&riba"},
    {"Save as &type:", "&Tipo:"},
    {"Files of &type:", "&Tipo:"},
    {"Open as &read-only", "Abrir como sólo &lectura"},
    {"&Save", "&Guardar"},
    {"&Open", "&Abrir"},
    {"No network drives can be connected on this machine.",
     "No se pueden conectar unidades de red en este equipo."},
    {"Up one level", "Subir un nivel"},
    {"< &Back", "< &Atrás"},
    {"&Next >", "&Siguiente >"},
    {"Finish", "Finalizar"},
    {"Close", "Cerrar"},
    {"Properties for ", "Propiedades de "},
    {"&Contents", "&Contenido"},
    {"&Back", "&Atrás"},
    {"Cannot find the %s file.\nCheck that the file exists and that its name is spelled correctly.",
     "No se encuentra el archivo %s.\nCompruebe que el archivo existe y que su nombre está bien "
     "escrito."},
    {"The file %s is not a help file, or the file is damaged.",
     "El archivo %s no es un archivo de ayuda, o está dañado."},
    {"The topic does not exist. Contact your application vendor for an updated Help file.",
     "El tema no existe. Póngase en contacto con el proveedor de la aplicación para obtener un "
     "archivo de ayuda actualizado."},
    {"Video Source", "Fuente de video"},
    {"Video Format", "Formato de video"},
    {"Video Compression", "Compresión de video"},
    {"Video Display", "Presentación de video"},
    {"The camera refused: ", "La cámara rechazó: "},
    {"Camera:", "Cámara:"},
    {"Device: ", "Dispositivo: "},
    {" (scaled)", " (escalado)"},
    {"Image size:", "Tamaño de imagen:"},
    {"Format:", "Formato:"},
    {"Frame rate:", "Velocidad de cuadros:"},
    {"Full Frames (Uncompressed)", "Cuadros completos (sin compresión)"},
    {"Compressor:", "Compresor:"},
    {"Quality (0 to 100):", "Calidad (0 a 100):"},
    {"Key frame every:", "Cuadro clave cada:"},
    {"frames", "cuadros"},
    {"Data rate:", "Velocidad de datos:"},
    {"KB/sec", "KB/s"},
    {"The picture is drawn into the capture window.",
     "La imagen se dibuja en la ventana de captura."},
    {"%s\nThe file name is not valid.", "%s\nEl nombre de archivo no es válido."},
    {"%s\nPath does not exist.\nCheck the path and try again.",
     "%s\nLa ruta no existe.\nCompruebe la ruta e inténtelo de nuevo."},
    {"%s\nFile not found.\nPlease verify the correct file name was given.",
     "%s\nNo se encontró el archivo.\nCompruebe que el nombre de archivo sea correcto."},
    {"%s already exists.\nDo you want to replace it?", "%s ya existe.\n¿Desea reemplazarlo?"},
    {"%s\nThis file does not exist.\nDo you want to create it?",
     "%s\nEste archivo no existe.\n¿Desea crearlo?"},
    {"%s\nThe drive is not ready.", "%s\nLa unidad no está lista."},
};
}  // namespace

// 0x080A is the LANGID of Spanish (Mexico): sublanguage 2 shifted left by 10 bits is 0x0800, plus
// primary language 0x0A. Matching this table on the primary language alone would therefore cover
// other Spanish variants too. The entries pointer refers to a static array, so it stays valid for
// the whole run. The division works because kTexts is still an array here; applied to a pointer it
// would yield a wrong count.
const LanguageTexts kMexicanSpanishTexts = {0x080A, kTexts, sizeof kTexts / sizeof kTexts[0]};

}  // namespace w32::text
