/*
 * setup's German dialog texts.
 */
#include "res/dialog_texts.h"

namespace setup::res {

// Supplies the German wording as constant data, with one literal or run of adjacent literals for
// each DialogTexts string, in the struct's order. The id 0x0407 is primary language 0x07 with
// sublanguage 1. exit_choose quotes the buttons as Fortsetzen and Setup beenden, so a change to
// exit_resume or exit_exit has to be carried into it; Weiter and Fertig stellen are quoted too but
// have no member. The two empty strings after the licence caption keep license_question and
// license_fixed in their places: without them Zielpfad wählen would land in license_question and
// the later texts would move up by two.
const DialogTexts kGermanDialogs = {
    0x0407,
    "Willkommen",
    "Willkommen beim Setup-Programm von %s %s. Dieses Programm installiert %s %s auf Ihrem "
    "Computer.",
    "Es wird dringend empfohlen, alle Windows-Programme zu beenden, bevor Sie dieses "
    "Setup-Programm ausführen.",
    "Klicken Sie auf Abbrechen, um Setup zu beenden, und schließen Sie dann alle laufenden "
    "Programme. Klicken Sie auf Weiter, um mit dem Setup fortzufahren.",
    "WARNUNG: Dieses Programm ist durch Urheberrecht und internationale Verträge geschützt.",
    "Unerlaubte Vervielfältigung oder Verbreitung dieses Programms oder eines Teils davon kann "
    "zivil- und strafrechtlich verfolgt werden.",
    "Software-Lizenzvertrag",
    "",
    "",
    "Zielpfad wählen",
    "Setup installiert %s  in folgendem Verzeichnis.",
    "Klicken Sie auf Weiter, um in dieses Verzeichnis zu installieren.",
    "Um in ein anderes Verzeichnis zu installieren, klicken Sie auf Durchsuchen und wählen Sie "
    "ein anderes Verzeichnis.",
    "Sie können auf die Installation von %s verzichten, indem Sie auf Abbrechen klicken.",
    "Zielverzeichnis",
    "Du&rchsuchen...",
    "Setup abgeschlossen",
    "Setup hat alle Dateien auf Ihren Computer kopiert.",
    "Bevor Sie das Programm verwenden können, müssen Sie Windows oder den Computer neu "
    "starten.",
    "Ja, Computer jetzt neu starten.",
    "Nein, Computer später neu starten.",
    "Entfernen Sie alle Disketten aus den Laufwerken und klicken Sie auf Fertig stellen.",
    "Dateien kopieren von:",
    "Nach:",
    "Abbrechen",
    "Setup beenden",
    "Setup ist nicht abgeschlossen. Wenn Sie jetzt beenden, wird das Programm nicht "
    "installiert.",
    "Sie können das Setup-Programm später erneut ausführen, um die Installation abzuschließen.",
    "Klicken Sie auf Fortsetzen, um die Installation fortzusetzen, oder auf Setup beenden.",
    "&Fortsetzen",
    "Setup &beenden",
    "Verzeichnis wählen",
    "Bitte wählen Sie das Installationsverzeichnis.",
    "&Pfad:",
    "&Verzeichnisse:",
    "&Laufwerke:",
    "&Netzwerk...",
    "OK",
    "Setup benötigt die nächste Diskette",
    "Legen Sie die nächste Diskette ein, ",
    "Disk 2.",
    " Wenn die Dateien dieser Diskette",
    "an einem anderen Ort liegen, etwa auf einem anderen Laufwerk, geben Sie den vollständigen "
    "Pfad ein oder klicken Sie auf Durchsuchen.",
    "Pfad:",
    "Setup erstellt Symbole",
    "Programme von Ihrem Computer entfernen",
    "Die ausgewählte Software wird von Ihrem Computer entfernt. Bitte warten Sie, bis alle "
    "Komponenten entfernt sind.",
    "Deinstallation abgeschlossen.",
    "Deinstallation abgeschlossen",
    "Die Deinstallation hat alle Dateien entfernt.",
    "Starten Sie Windows oder den Computer neu, damit das System richtig arbeitet",
    "Klicken Sie auf Fertig stellen, um die Deinstallation abzuschließen.",
};

}  // namespace setup::res
