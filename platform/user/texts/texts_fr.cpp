/*
 * The platform's own texts in French.
 */
#include "user/texts/platform_texts.h"

namespace w32::text {

namespace {
// Gives the French wording for the English keys and hands it out through kFrenchTexts at the end.
// French sets a space before a colon or question mark, so "Camera:" becomes "Caméra :"; that space
// is intended. Access keys move to a free letter where the first one is awkward, as in
// "Enregi&strer" and "Lecture s&eule". In the messages "%s" may change its place in the sentence
// but must occur once, as in the key. The "\n" breaks are kept in the same places as in English.
const Translation kTexts[] = {
    {"OK", "OK"},
    {"Cancel", "Annuler"},
    {"&Abort", "&Abandonner"},
    {"&Retry", "&Réessayer"},
    {"&Ignore", "&Ignorer"},
    {"&Yes", "&Oui"},
    {"&No", "&Non"},
    {"Help", "Aide"},
    {"Error", "Erreur"},
    {"Open", "Ouvrir"},
    {"Save As", "Enregistrer sous"},
    {"File &name:", "&Nom du fichier :"},
    {"&Folders:", "&Dossiers :"},
    {"Save file as &type:", "&Type :"},
    {"List files of &type:", "&Type de fichiers :"},
    {"Dri&ves:", "&Lecteurs :"},
    {"&Help", "&Aide"},
    {"&Read only", "Lecture s&eule"},
    {"Net&work...", "&Réseau..."},
    {"Save &in:", "&Enregistrer dans :"},
    {"Look &in:", "&Regarder dans :"},
    {"&Up", "&Haut"},
    {"Save as &type:", "&Type :"},
    {"Files of &type:", "&Type de fichiers :"},
    {"Open as &read-only", "Ouvrir en lecture s&eule"},
    {"&Save", "Enregi&strer"},
    {"&Open", "&Ouvrir"},
    {"No network drives can be connected on this machine.",
     "Aucun lecteur réseau ne peut être connecté sur cet ordinateur."},
    {"Up one level", "Dossier parent"},
    {"< &Back", "< &Précédent"},
    {"&Next >", "&Suivant >"},
    {"Finish", "Terminer"},
    {"Close", "Fermer"},
    {"Properties for ", "Propriétés de "},
    {"&Contents", "&Sommaire"},
    {"&Back", "&Précédent"},
    {"Cannot find the %s file.\nCheck that the file exists and that its name is spelled correctly.",
     "Impossible de trouver le fichier %s.\nVérifiez que le fichier existe et que son nom est "
     "correctement orthographié."},
    {"The file %s is not a help file, or the file is damaged.",
     "Le fichier %s n'est pas un fichier d'aide, ou il est endommagé."},
    {"The topic does not exist. Contact your application vendor for an updated Help file.",
     "Cette rubrique n'existe pas. Contactez l'éditeur de l'application pour obtenir un fichier "
     "d'aide à jour."},
    {"Video Source", "Source vidéo"},
    {"Video Format", "Format vidéo"},
    {"Video Compression", "Compression vidéo"},
    {"Video Display", "Affichage vidéo"},
    {"The camera refused: ", "La caméra a refusé : "},
    {"Camera:", "Caméra :"},
    {"Device: ", "Périphérique : "},
    {" (scaled)", " (mis à l'échelle)"},
    {"Image size:", "Taille de l'image :"},
    {"Format:", "Format :"},
    {"Frame rate:", "Fréquence d'images :"},
    {"Full Frames (Uncompressed)", "Images pleines (non compressées)"},
    {"Compressor:", "Compresseur :"},
    {"The picture is drawn into the capture window.",
     "L'image est dessinée dans la fenêtre de capture."},
    {"%s\nThe file name is not valid.", "%s\nLe nom de fichier n'est pas valide."},
    {"%s\nPath does not exist.\nCheck the path and try again.",
     "%s\nLe chemin d'accès n'existe pas.\nVérifiez le chemin d'accès et réessayez."},
    {"%s\nFile not found.\nPlease verify the correct file name was given.",
     "%s\nFichier introuvable.\nVérifiez que le nom de fichier est correct."},
    {"%s already exists.\nDo you want to replace it?",
     "%s existe déjà.\nVoulez-vous le remplacer ?"},
    {"%s\nThis file does not exist.\nDo you want to create it?",
     "%s\nCe fichier n'existe pas.\nVoulez-vous le créer ?"},
    {"%s\nThe drive is not ready.", "%s\nLe lecteur n'est pas prêt."},
    {"Home", "Dossier personnel"},
    {"Pictures", "Images"},
    {"Videos", "Vidéos"},
};
}  // namespace

// 0x040C is the LANGID of French (France): sublanguage 1 shifted left by 10 bits is 0x0400, plus
// primary language 0x0C. kTexts can have the same name in the other language files because the
// unnamed namespace keeps it local; this constant is the one name that others link to. Its
// initializer consists of constants, so it is ready before any dynamic initialization runs, and
// code that gathers the tables early finds it filled.
const LanguageTexts kFrenchTexts = {0x040C, kTexts, sizeof kTexts / sizeof kTexts[0]};

}  // namespace w32::text
