/*
 * setup's dialog texts in French.
 */
#include "res/dialog_texts.h"

namespace setup::res {

// Supplies the French wording under id 0x040C, by position in DialogTexts. French puts a space
// before a colon, so Vers :, Chemin : and the other labels keep theirs, and code comparing or
// trimming labels cannot assume the colon follows the word directly. The chooser's access keys are
// C, D, L and the a of Réseau, all different; the exit buttons use R and Q. Accented letters sit
// in plain narrow literals, so their bytes depend on the source and execution character sets of
// the build, and saving the file in another encoding can change the text without a compile error.
const DialogTexts kFrenchDialogs = {
    0x040C,
    "Bienvenue",
    "Bienvenue dans le programme d'installation de %s %s. Ce programme va installer %s %s sur "
    "votre ordinateur.",
    "Il est vivement recommandé de quitter tous les programmes Windows avant d'exécuter ce "
    "programme d'installation.",
    "Cliquez sur Annuler pour quitter l'installation, puis fermez les programmes en cours "
    "d'exécution. Cliquez sur Suivant pour poursuivre l'installation.",
    "AVERTISSEMENT : ce programme est protégé par la loi sur le droit d'auteur et par les traités "
    "internationaux.",
    "Toute reproduction ou distribution non autorisée de ce programme, ou d'une partie de "
    "celui-ci, peut entraîner de lourdes sanctions civiles et pénales, et fera l'objet de "
    "poursuites dans toute la mesure permise par la loi.",
    "Contrat de licence du logiciel",
    "",
    "",
    "Choix du dossier de destination",
    "Le programme d'installation va installer %s  dans le dossier suivant.",
    "Pour installer dans ce dossier, cliquez sur Suivant.",
    "Pour installer dans un autre dossier, cliquez sur Parcourir et choisissez un autre dossier.",
    "Vous pouvez renoncer à installer %s en cliquant sur Annuler pour quitter l'installation.",
    "Dossier de destination",
    "Pa&rcourir...",
    "Installation terminée",
    "Le programme d'installation a fini de copier les fichiers sur votre ordinateur.",
    "Avant d'utiliser le programme, vous devez redémarrer Windows ou votre ordinateur.",
    "Oui, je veux redémarrer mon ordinateur maintenant.",
    "Non, je redémarrerai mon ordinateur plus tard.",
    "Retirez les disquettes de leurs lecteurs, puis cliquez sur Terminer pour achever "
    "l'installation.",
    "Copie des fichiers depuis :",
    "Vers :",
    "Annuler",
    "Quitter l'installation",
    "L'installation n'est pas terminée. Si vous quittez maintenant, le programme ne sera pas "
    "installé.",
    "Vous pourrez relancer le programme d'installation plus tard pour terminer l'installation.",
    "Pour continuer l'installation, cliquez sur Reprendre. Pour quitter le programme "
    "d'installation, cliquez sur Quitter l'installation.",
    "&Reprendre",
    "&Quitter l'installation",
    "Choisir un dossier",
    "Choisissez le dossier d'installation.",
    "&Chemin :",
    "&Dossier :",
    "&Lecteurs :",
    "Rése&au...",
    "OK",
    "Le programme d'installation a besoin de la disquette suivante",
    "Insérez la disquette suivante, ",
    "Disquette 2.",
    " Si les fichiers de cette disquette",
    "se trouvent à un autre endroit, par exemple sur un autre lecteur, entrez leur chemin complet "
    "ou cliquez sur Parcourir pour choisir le chemin.",
    "Chemin :",
    "Le programme d'installation crée les icônes",
    "Supprimer des programmes de votre ordinateur",
    "La désinstallation va supprimer le logiciel choisi de votre ordinateur. Veuillez patienter "
    "pendant la suppression de tous ses composants.",
    "Désinstallation terminée.",
    "Désinstallation terminée",
    "La désinstallation a terminé le traitement des fichiers de votre ordinateur.",
    "vous devez redémarrer Windows ou votre ordinateur pour que le système fonctionne correctement",
    "Cliquez sur Terminer pour achever la désinstallation.",
};

}  // namespace setup::res
