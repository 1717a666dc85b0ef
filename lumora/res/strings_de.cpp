/*
 * lumora's German string table. The chip tag and the second format-dialog title stay as in
 * English: the first is matched by the program, the second names drivers whose own dialogs
 * are not translated.
 */
#include "res/string_tables.h"
#include "shell/resource_ids.h"

namespace lumora::res {

namespace {

const w32::res::StringEntry kGerman[] = {
    {IDR_MAINFRAME, "Lumora\n\nLumora\n\n\nLumora.Document\nLumora-Dokument"},
    {0xE000, "Kestrane USB Tavro"},
    {0xE001, "Bereit"},

    {ID_OPTIONS, "Optionen\nOptionen"},
    {ID_FULL_MOTION_CAPTURE, "Videoaufnahme\nVideoaufnahme"},
    {ID_SNAPSHOT, "Ein Bild aufnehmen\nEin Bild aufnehmen"},
    {ID_PLAYBACK, "AVI-Datei wiedergeben\nAVI-Datei wiedergeben"},
    {ID_INCREASE_SIZE, "Videobild vergrößern\nVideobild vergrößern"},
    {ID_DECREASE_SIZE, "Videobild verkleinern\nVideobild verkleinern"},
    {ID_FULL_SCREEN, "Vollbild\nVollbild"},
    {ID_ENHANCE_SNAPSHOT, "Zeitgesteuerte Aufnahme\nZeitgesteuerte Aufnahme"},
    {ID_HELP_ABOUT_MENU, "Hilfe / Info\nHilfe / Info"},
    {ID_VIDEO_FORMAT, "Videoformat\nVideoformat"},
    {ID_VIDEO_SOURCE, "Videoquelle\nVideoquelle"},
    {ID_AUDIO_FORMAT, "Audioformat\nAudioformat"},
    {ID_CAPTURE_SETTING, "Aufnahmeeinstellungen\nAufnahmeeinstellungen"},
    {ID_PREFERENCE, "Voreinstellungen\nVoreinstellungen"},
    {ID_EXIT, "Beenden\nBeenden"},
    {ID_SEND_MAIL, "Als E-Mail senden\nAls E-Mail senden"},
    {ID_VIDEO_COMPRESSION, "Videokomprimierung\nVideokomprimierung"},
    {ID_PREVIEW_MODE, "Vorschau einschalten\nVorschau einschalten"},

    {0xE100, "Erstellt ein neues Dokument\nNeu"},
    {0xE101, "Öffnet ein vorhandenes Dokument\nÖffnen"},
    {0xE103, "Speichert das aktive Dokument\nSpeichern"},
    {0xE10C, "Sendet das aktive Dokument als E-Mail\nE-Mail senden"},
    {0xE122, "Kopiert die Auswahl in die Zwischenablage\nKopieren"},
    {0xE123, "Schneidet die Auswahl aus und legt sie in die Zwischenablage\nAusschneiden"},
    {0xE125, "Fügt den Inhalt der Zwischenablage ein\nEinfügen"},
    {0xE12B, "Macht die letzte Aktion rückgängig\nRückgängig"},
    {0xE140, "Zeigt Programminformationen, Versionsnummer und Copyright an\nInfo"},
    {0xE150, "Wechselt zum nächsten Fensterausschnitt\nNächster Ausschnitt"},
    {0xE151, "Wechselt zum vorherigen Fensterausschnitt\nVorheriger Ausschnitt"},

    // The status bar panes' first texts.
    {ID_INDICATOR_FORMAT, "Format"},
    {ID_INDICATOR_VIEWERS, "0"},

    {IDS_MENU_VIDEO_FORMAT, "Videoformat"},
    {IDS_MENU_VIDEO_SOURCE, "Videoquelle"},
    {IDS_MENU_VIDEO_COMPRESSION, "Videokomprimierung"},
    {IDS_MENU_AUDIO_FORMAT, "Audioformat"},
    {IDS_MENU_CAPTURE_SETTING, "Aufnahmeeinstellungen"},
    {IDS_MENU_PREFERENCE, "Voreinstellungen"},
    {IDS_MENU_EXIT, "Beenden"},
    {IDS_MENU_ABOUT, "Info"},
    {IDS_MENU_HELP, "Hilfe"},
    {IDS_SAVE_IT, "Möchten Sie das Bild speichern?"},

    {IDS_CONNECTED, "Verbunden"},
    {IDS_TRY_CONNECTING, "Verbindungsversuch."},
    {IDS_CANT_CONNECT, "Keine Verbindung zum Gerät"},
    {IDS_CHIP_TAG, "OVT"},
    {IDS_FILE_EXISTS, "Die Datei %s existiert bereits. Möchten Sie sie überschreiben?"},
    {IDS_TOO_MANY_VIEWERS, "Bitte schließen Sie zuerst einige Bildfenster."},
    {IDS_COMPRESS_FAILED, "Die AVI-Datei konnte nicht komprimiert werden."},
    {IDS_CANT_OPEN_FILE, "Die Datei %s kann nicht geöffnet werden."},
    {IDS_TIME_LIMIT_RANGE, "Der Wert muss zwischen 1 und 32767 liegen."},
    {IDS_FRAME_RATE_RANGE, "Der Wert muss zwischen 1 und 30 liegen."},
    {IDS_NO_DRIVER,
     "Keine Treiber gefunden.\n1. Bitte prüfen Sie, ob das Gerät angeschlossen ist,\noder\n2. "
     "führen Sie das Setup erneut aus."},
    {IDS_OVERWRITE, "Möchten Sie sie überschreiben?"},
    {IDS_CAPTURE_CANT_START, "Die Aufnahme konnte in dieser Datei nicht gestartet werden:"},
    {IDS_PATH_TOO_LONG, "Dieser Dateiname ist zu lang: höchstens 255 Zeichen sind möglich."},
    {IDS_DISK_FULL_CUT, "Der Datenträger ist voll; die Aufnahme endet bei %u:%02u."},
    {IDS_PICTURE_NOT_WRITTEN,
     "Das Bild konnte nicht geschrieben werden; der Datenträger ist vielleicht voll:"},
    {IDS_SERIES_STOPPED, "Die Serie wurde angehalten."},
    {IDS_FOLDER_NOT_WRITABLE, "In den Ordner %s kann nicht geschrieben werden:\n%s."},
    {IDS_CAPTURE_FILE_IN_USE,
     "Die Datei %s wird gerade von einer anderen Aufnahme geschrieben und kann nicht überschrieben "
     "werden."},

    {IDS_TITLE_VIDEO_SOURCE, "Videoquelle"},
    {IDS_TITLE_VIDEO_FORMAT, "Videoformat"},
    {IDS_TITLE_VIDEO_FORMAT_EN, "Video Format"},

    {IDS_FOLDER_TOO_LONG,
     "Der Ordnername ist für die Dateinamen der Bilder zu lang. Bitte wählen Sie einen kürzeren "
     "Ordner."},
};

}  // namespace

// Describes the array for code that cannot see it, since kGerman is local to this file. The count
// has to be worked out here, where the array type is still known: dividing the size of the whole
// array by the size of one entry gives 62 for the 62 rows above, and follows by itself when a row
// is added. Through the entries pointer the same division would measure a pointer instead. The
// table does not own or copy the rows; it points at them, which holds because the array lives as
// long as the program.
const StringTable kGermanStrings = {0x0407, kGerman, sizeof kGerman / sizeof kGerman[0]};

}  // namespace lumora::res
