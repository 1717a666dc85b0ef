/*
 * The French texts of lumora's dialogs.
 */
#include "res/dialog_layouts.h"

namespace lumora::res {

// Supplies the French dialog wording. An ampersand underlines the letter that works with Alt, and
// a letter should serve one control per dialog: the folder chooser already uses R for the
// directory label, so the network button takes S inside its word.
const DialogTexts kFrenchDialogs = {
    0x040C,
    {"À propos", "Version", "Tous droits réservés.", "OK"},
    {"Choisir le répertoire", "Veuillez choisir le répertoire d'installation.",
     "&Chemin :", "&Répertoire :", "&Lecteurs :", "OK", "Annuler", "Ré&seau..."},
    {"Préférences", "Modifier le nom par défaut", "Capture vidéo :", "Photo :", "OK", "Annuler"},
    {"Paramètres de capture d'images fixes", "Photo après", "s", "Démarrer",
     "Photo en continu toutes les", "Enregistrer dans :", "Parcourir", "Nombre d'images",
     "Enregistrer sous :", "Arrêter", "OK", "Quitter"},
    {"Paramètres de capture", "Images/s :", "Limiter la durée de capture",
     "Secondes :", "Capturer le son", "OK", "Annuler"},
};

}  // namespace lumora::res
