/*
 * The platform's own texts in German.
 */
#include "user/texts/platform_texts.h"

namespace w32::text {

namespace {
// Pairs English keys with German wording; the rows are reached through kGermanTexts at the end.
// Punctuation is part of a key, so "Open" and "&Open" are separate rows, giving "Öffnen" and
// "Ö&ffnen". Four different file type labels share "Datei&typ:", so a German text does not lead
// back to one key. The ampersand stands before the access key of a button or label and may sit on
// another letter than in English. "%s" has to survive translation, because tr_with puts the value
// there.
const Translation kTexts[] = {
    {"OK", "OK"},
    {"Cancel", "Abbrechen"},
    {"&Abort", "&Abbrechen"},
    {"&Retry", "&Wiederholen"},
    {"&Ignore", "&Ignorieren"},
    {"&Yes", "&Ja"},
    {"&No", "&Nein"},
    {"Help", "Hilfe"},
    {"Error", "Fehler"},
    {"Open", "Öffnen"},
    {"Save As", "Speichern unter"},
    {"File &name:", "Datei&name:"},
    {"&Folders:", "&Ordner:"},
    {"Save file as &type:", "Datei&typ:"},
    {"List files of &type:", "Datei&typ:"},
    {"Dri&ves:", "&Laufwerke:"},
    {"&Help", "&Hilfe"},
    {"&Read only", "Sch&reibgeschützt"},
    {"Net&work...", "Net&zwerk..."},
    {"Save &in:", "Speichern &in:"},
    {"Look &in:", "Su&chen in:"},
    {"&Up", "&Auf"},
    {"Save as &type:", "Datei&typ:"},
    {"Files of &type:", "Datei&typ:"},
    {"Open as &read-only", "Sch&reibgeschützt öffnen"},
    {"&Save", "&Speichern"},
    {"&Open", "Ö&ffnen"},
    {"No network drives can be connected on this machine.",
     "Auf diesem Computer können keine Netzlaufwerke verbunden werden."},
    {"Up one level", "Übergeordneter Ordner"},
    {"< &Back", "< &Zurück"},
    {"&Next >", "&Weiter >"},
    {"Finish", "Fertig stellen"},
    {"Close", "Schließen"},
    {"Properties for ", "Eigenschaften von "},
    {"&Contents", "&Inhalt"},
    {"&Back", "&Zurück"},
    {"Cannot find the %s file.\nCheck that the file exists and that its name is spelled correctly.",
     "Die Datei %s wurde nicht gefunden.\nPrüfen Sie, ob die Datei existiert und ihr Name richtig "
     "geschrieben ist."},
    {"The file %s is not a help file, or the file is damaged.",
     "Die Datei %s ist keine Hilfedatei, oder sie ist beschädigt."},
    {"The topic does not exist. Contact your application vendor for an updated Help file.",
     "Das Thema existiert nicht. Wenden Sie sich an den Hersteller der Anwendung, um eine aktuelle "
     "Hilfedatei zu erhalten."},
    {"Video Source", "Videoquelle"},
    {"Video Format", "Videoformat"},
    {"Video Compression", "Videokomprimierung"},
    {"Video Display", "Videoanzeige"},
    {"The camera refused: ", "Die Kamera hat abgelehnt: "},
    {"Camera:", "Kamera:"},
    {"Device: ", "Gerät: "},
    {" (scaled)", " (skaliert)"},
    {"Image size:", "Bildgröße:"},
    {"Format:", "Format:"},
    {"Frame rate:", "Bildrate:"},
    {"Full Frames (Uncompressed)", "Vollbilder (unkomprimiert)"},
    {"Compressor:", "Komprimierung:"},
    {"The picture is drawn into the capture window.",
     "Das Bild wird in das Aufnahmefenster gezeichnet."},
    {"%s\nThe file name is not valid.", "%s\nDer Dateiname ist ungültig."},
    {"%s\nPath does not exist.\nCheck the path and try again.",
     "%s\nDer Pfad existiert nicht.\nPrüfen Sie den Pfad, und versuchen Sie es erneut."},
    {"%s\nFile not found.\nPlease verify the correct file name was given.",
     "%s\nDatei nicht gefunden.\nPrüfen Sie, ob der richtige Dateiname angegeben wurde."},
    {"%s already exists.\nDo you want to replace it?",
     "%s existiert bereits.\nMöchten Sie sie ersetzen?"},
    {"%s\nThis file does not exist.\nDo you want to create it?",
     "%s\nDiese Datei existiert nicht.\nMöchten Sie sie erstellen?"},
    {"%s\nThe drive is not ready.", "%s\nDas Laufwerk ist nicht bereit."},
    {"Home", "Persönlicher Ordner"},
    {"Pictures", "Bilder"},
    {"Videos", "Videos"},
};
}  // namespace

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope without it would be local to the file. 0x0407 is the LANGID of German (Germany):
// sublanguage 1 shifted left by 10 bits is 0x0400, plus primary language 0x07. The count is
// computed from the array, so a new row needs no second edit. With 8-byte pointers a row takes 16
// bytes, and 992 / 16 gives the 62 rows.
const LanguageTexts kGermanTexts = {0x0407, kTexts, sizeof kTexts / sizeof kTexts[0]};

}  // namespace w32::text
