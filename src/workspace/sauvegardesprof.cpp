// L'espace du professeur, côté sûreté du travail : le fichier global changé
// par un autre programme avant qu'on le remplace, et la copie de récupération
// que le document écrit tant qu'il attend d'être enregistré, proposée au
// lancement suivant si la session s'est interrompue.

#include "workspace/frmsaisieprof.h"

#include "commun/curseur.h"
#include "commun/dialogues.h"
#include "model/compet.h"
#include "model/documentouvert.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Titre = QStringLiteral("Tessera");

// Deux minutes ; les tests abrègent le délai.
int DelaiRecuperation()
{
    bool ok = false;
    const int essai = qEnvironmentVariableIntValue("TESSERA_DELAI_RECUPERATION", &ok);
    return ok && essai > 0 ? essai : 2 * 60 * 1000;
}

} // namespace

void frmSaisieProf::apresChargement()
{
    proposerRecuperation();
    document_.activerRecuperation(DelaiRecuperation());
}

void frmSaisieProf::proposerRecuperation()
{
    const auto copie = document_.recuperationEnAttente();
    if (!copie)
        return;
    const QString nom = copie->original.isEmpty() ? QStringLiteral("un document jamais enregistré")
                                                  : QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(copie->original));
    const QString question =
        QStringLiteral("Tessera s'est arrêté le %1 sans que les dernières modifications de %2 soient enregistrées. "
                       "Une copie de récupération les a gardées.\r\n\r\n"
                       "Rouvrir cette copie ? (Non : elle est mise de côté dans « %3 », sans être effacée.)")
            .arg(copie->quand.toString(QStringLiteral("dd/MM/yyyy à HH:mm")), nom,
                 QDir::toNativeSeparators(QFileInfo(copie->copie).absolutePath()));
    if (!dialogues_.question(this, Titre, question)) {
        document_.mettreRecuperationDeCote();
        return;
    }
    CompteRendu cr;
    {
        CurseurOccupe occupe;
        cr = document_.recuperer(*copie);
    }
    if (!cr)
        dialogues_.information(this, Titre, cr.message, Icone::Critique);
}

bool frmSaisieProf::remplacementAccepte(const QString &chemin)
{
    if (!document_.changeSurDisque(chemin))
        return true;
    return dialogues_.question(this, Titre,
                               QStringLiteral("Le fichier %1 a été modifié par un autre programme depuis son ouverture. "
                                              "Le remplacer quand même ?")
                                   .arg(QDir::toNativeSeparators(chemin)),
                               Reponse::Non);
}
