/*
 * The German texts of lumora's dialogs.
 */
#include "res/dialog_layouts.h"

namespace lumora::res {

// Holds the German wording of the dialogs, which RegisterDialogs receives from the registration
// loop. The brace groups fill the structs by position, and every text is a std::string, so two
// swapped texts still compile and simply land on each other's controls.
const DialogTexts kGermanDialogs = {
    0x0407,
    {"Info", "Version", "Alle Rechte vorbehalten.", "OK"},
    {"Verzeichnis wählen", "Bitte wählen Sie das Verzeichnis für die Installation.",
     "&Pfad:", "&Verzeichnis:", "&Laufwerke:", "OK", "Abbrechen", "&Netzwerk..."},
    {"Einstellungen", "Standardnamen ändern", "Videoaufnahme :", "Standbild:", "OK", "Abbrechen"},
    {"Einstellungen für Standbildaufnahmen", "Bild nach", "Sek.", "Jetzt starten",
     "Fortlaufend ein Bild alle", "Speichern in:", "Durchsuchen", "Anzahl Bilder",
     "Speichern als:", "Jetzt anhalten", "OK", "Beenden"},
    {"Aufnahmeeinstellungen", "Bildrate:", "Zeitlimit für Aufnahme", "Sekunden:", "Ton aufnehmen",
     "OK", "Abbrechen"},
};

}  // namespace lumora::res
