/*
 * lumora's string table in French.
 */
#include "res/string_tables.h"
#include "shell/resource_ids.h"

namespace lumora::res {

namespace {

const w32::res::StringEntry kFrench[] = {
    {IDR_MAINFRAME, "Lumora\n\nLumora\n\n\nLumora.Document\nDocument Lumora"},
    {0xE000, "Kestrane USB Tavro"},
    {0xE001, "Prêt"},
    {ID_OPTIONS, "Options\nOptions"},
    {ID_FULL_MOTION_CAPTURE, "Capture vidéo\nCapture vidéo"},
    {ID_SNAPSHOT, "Prendre une photo\nPrendre une photo"},
    {ID_PLAYBACK, "Lire un fichier AVI\nLire un fichier AVI"},
    {ID_INCREASE_SIZE, "Agrandir l'image\nAgrandir l'image"},
    {ID_DECREASE_SIZE, "Réduire l'image\nRéduire l'image"},
    {ID_FULL_SCREEN, "Plein écran\nPlein écran"},
    {ID_ENHANCE_SNAPSHOT, "Prise de vue programmée\nPrise de vue programmée"},
    {ID_HELP_ABOUT_MENU, "Aide / À propos\nAide / À propos"},
    {ID_VIDEO_FORMAT, "format vidéo\nformat vidéo"},
    {ID_VIDEO_SOURCE, "source vidéo\nsource vidéo"},
    {ID_AUDIO_FORMAT, "format audio\nformat audio"},
    {ID_CAPTURE_SETTING, "Paramètres de capture\nParamètres de capture"},
    {ID_PREFERENCE, "Préférences\nPréférences"},
    {ID_EXIT, "Quitter\nQuitter"},
    {ID_SEND_MAIL, "Envoyer par courrier\nEnvoyer par courrier"},
    {ID_VIDEO_COMPRESSION, "compression vidéo\ncompression vidéo"},
    {ID_PREVIEW_MODE, "Passer en mode aperçu\nPasser en mode aperçu"},
    {0xE100, "Crée un nouveau document\nNouveau"},
    {0xE101, "Ouvre un document existant\nOuvrir"},
    {0xE103, "Enregistre le document actif\nEnregistrer"},
    {0xE10C, "Envoie le document actif par courrier électronique\nEnvoyer"},
    {0xE122, "Copie la sélection dans le Presse-papiers\nCopier"},
    {0xE123, "Coupe la sélection et la place dans le Presse-papiers\nCouper"},
    {0xE125, "Insère le contenu du Presse-papiers\nColler"},
    {0xE12B, "Annule la dernière action\nAnnuler"},
    {0xE140,
     "Affiche des informations sur le programme, le numéro de version et le copyright\nÀ propos "
     "de"},
    {0xE150, "Passe au volet suivant\nVolet suivant"},
    {0xE151, "Revient au volet précédent\nVolet précédent"},
    {ID_INDICATOR_FORMAT, "Format"},
    {ID_INDICATOR_VIEWERS, "0"},
    {IDS_MENU_VIDEO_FORMAT, "Format vidéo"},
    {IDS_MENU_VIDEO_SOURCE, "Source vidéo"},
    {IDS_MENU_VIDEO_COMPRESSION, "Compression vidéo"},
    {IDS_MENU_AUDIO_FORMAT, "Format audio"},
    {IDS_MENU_CAPTURE_SETTING, "Paramètres de capture"},
    {IDS_MENU_PREFERENCE, "Préférences"},
    {IDS_MENU_EXIT, "Quitter"},
    {IDS_MENU_ABOUT, "À propos"},
    {IDS_MENU_HELP, "Aide"},
    {IDS_SAVE_IT, "Voulez-vous l'enregistrer ?"},
    {IDS_CONNECTED, "Connecté"},
    {IDS_TRY_CONNECTING, "Connexion en cours."},
    {IDS_CANT_CONNECT, "Impossible de se connecter au périphérique"},
    {IDS_CHIP_TAG, "OVT"},
    {IDS_FILE_EXISTS, "Le fichier %s existe déjà. Voulez-vous le remplacer ?"},
    {IDS_TOO_MANY_VIEWERS, "Fermez d'abord quelques visionneuses d'images."},
    {IDS_COMPRESS_FAILED, "La compression du fichier AVI a échoué."},
    {IDS_CANT_OPEN_FILE, "Impossible d'ouvrir le fichier %s."},
    {IDS_TIME_LIMIT_RANGE, "Cette valeur doit être comprise entre 1 et 32767."},
    {IDS_FRAME_RATE_RANGE, "Cette valeur doit être comprise entre 1 et 30."},
    {IDS_NO_DRIVER,
     "Impossible de trouver les pilotes.\n1. Vérifiez que le périphérique est branché.\nou\n2. "
     "Relancez l'installation."},
    {IDS_OVERWRITE, "Voulez-vous le remplacer ?"},
    {IDS_CAPTURE_CANT_START, "La capture n'a pas pu démarrer dans ce fichier :"},
    {IDS_PATH_TOO_LONG, "Ce nom de fichier est trop long : 255 caractères au maximum."},
    {IDS_DISK_FULL_CUT, "Le disque est plein ; l'enregistrement a été coupé à %u:%02u."},
    {IDS_PICTURE_NOT_WRITTEN, "L'image n'a pas pu être écrite ; le disque est peut-être plein :"},
    {IDS_SERIES_STOPPED, "La série a été arrêtée."},
    {IDS_FOLDER_NOT_WRITABLE, "Impossible d'écrire dans le dossier %s :\n%s."},
    {IDS_CAPTURE_FILE_IN_USE,
     "Le fichier %s est en cours d'enregistrement par une autre capture et ne peut pas être "
     "remplacé."},
    {IDS_TITLE_VIDEO_SOURCE, "Source vidéo"},
    {IDS_TITLE_VIDEO_FORMAT, "Format vidéo"},
    {IDS_TITLE_VIDEO_FORMAT_EN, "Video Format"},

    {IDS_FOLDER_TOO_LONG,
     "Le nom du dossier est trop long pour les noms de fichier des images. Veuillez choisir un "
     "dossier plus court."},
};

}  // namespace

// The three values follow the field order of StringTable: language, entries, count. Rows are found
// by their ids, so this count must cover the whole array; a smaller number would silently leave
// the last rows, such as the folder-length message, out of registration, and a larger one would
// let the reader run past the end. Deriving it from the array avoids both. The language id 0x040C
// is variant 1 of language 0x0C and matches the id of the French dialogs and main menu, which
// keeps all French resources under one language.
const StringTable kFrenchStrings = {0x040C, kFrench, sizeof kFrench / sizeof kFrench[0]};

}  // namespace lumora::res
