// L'espace du professeur, côté sûreté du travail : le fichier global changé
// par un autre programme avant qu'on le remplace, et la copie de récupération
// écrite toutes les deux minutes tant que le document attend d'être
// enregistré, proposée au lancement suivant si la session s'est interrompue.

#include "frmsaisieprof.h"

#include "commun/curseur.h"
#include "commun/dialogues.h"
#include "compet.h"
#include "document.h"
#include "fichierglobal.h"

#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <QUndoStack>

namespace {

const QString Titre = QStringLiteral("Tessera");

// Deux minutes ; les tests abrègent le délai.
int DelaiRecuperation()
{
    bool ok = false;
    const int essai = qEnvironmentVariableIntValue("TESSERA_DELAI_RECUPERATION", &ok);
    return ok && essai > 0 ? essai : 2 * 60 * 1000;
}

// Assez d'élèves pour avancer vite, assez peu pour ne jamais bloquer un clic
// plus d'une image (16 ms) avec 200 compétences par élève.
constexpr int ElevesParMorceau = 150;

} // namespace

void frmSaisieProf::construireRecuperation()
{
    minuterieRecuperation_ = new QTimer(this);
    minuterieRecuperation_->setInterval(DelaiRecuperation());
    connect(minuterieRecuperation_, &QTimer::timeout, this, &frmSaisieProf::lancerRecuperation);
    minuterieRecuperation_->start();
    // Le document change pendant une copie en cours : elle recommencera au
    // prochain tour, sur le document tel qu'il est alors.
    connect(historique_, &QUndoStack::indexChanged, this, [this] { recuperationEnCours_.reset(); });
}

void frmSaisieProf::apresChargement()
{
    etatConnu_ = LireEtatFichier(c_.NomFichier);
    proposerRecuperation();
}

void frmSaisieProf::proposerRecuperation()
{
    const QString dossier = DossierRecuperation();
    const auto copie = RecuperationEnAttente(dossier);
    if (!copie)
        return;
    const QString nom = copie->original.isEmpty() ? QStringLiteral("un document jamais enregistré")
                                                  : QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(copie->original));
    const QString question =
        QStringLiteral("Tessera s'est arrêté le %1 sans que les dernières modifications de %2 soient enregistrées. "
                       "Une copie de récupération les a gardées.\r\n\r\n"
                       "Rouvrir cette copie ? (Non : elle est mise de côté dans « %3 », sans être effacée.)")
            .arg(copie->quand.toString(QStringLiteral("dd/MM/yyyy à HH:mm")), nom, QDir::toNativeSeparators(dossier));
    if (!dialogues_.question(this, Titre, question)) {
        MettreRecuperationDeCote(dossier);
        return;
    }
    CompteRendu cr;
    {
        CurseurOccupe occupe;
        cr = ChargerFichierGlobal(c_, copie->copie);
    }
    if (!cr) {
        dialogues_.information(this, Titre, cr.message, Icone::Critique);
        MettreRecuperationDeCote(dossier);
        return;
    }
    // Le document récupéré appartient à son fichier, qu'il reste à enregistrer.
    c_.NomFichier = copie->original;
    etatConnu_ = LireEtatFichier(c_.NomFichier);
    fixerTitre();
    rafraichirEnTete();
    fixerListeClasses(RafraichirClasses(c_), QString());
    viderHistorique(true);
}

void frmSaisieProf::lancerRecuperation()
{
    if (!c_.DocumentModifie || recuperationEnCours_)
        return;
    recuperationEnCours_ = std::make_unique<ContenuProgressif>(c_);
    QTimer::singleShot(0, this, &frmSaisieProf::avancerRecuperation);
}

void frmSaisieProf::avancerRecuperation()
{
    if (!recuperationEnCours_)
        return;
    if (!recuperationEnCours_->avancer(c_, ElevesParMorceau)) {
        QTimer::singleShot(0, this, &frmSaisieProf::avancerRecuperation);
        return;
    }
    const QByteArray contenu = recuperationEnCours_->contenu();
    recuperationEnCours_.reset();
    // Une copie ratée (disque plein) ne dérange pas le professeur : la suivante
    // réessaiera, et l'enregistrement, lui, le dira.
    EcrireRecuperation(DossierRecuperation(), contenu, c_.NomFichier, QDateTime::currentDateTime());
}

void frmSaisieProf::terminerRecuperation()
{
    recuperationEnCours_.reset();
    SupprimerRecuperation(DossierRecuperation());
}

bool frmSaisieProf::remplacementAccepte(const QString &chemin)
{
    if (QDir::cleanPath(chemin) != QDir::cleanPath(c_.NomFichier) || !FichierChangeDepuis(etatConnu_, chemin))
        return true;
    return dialogues_.question(this, Titre,
                               QStringLiteral("Le fichier %1 a été modifié par un autre programme depuis son ouverture. "
                                              "Le remplacer quand même ?")
                                   .arg(QDir::toNativeSeparators(chemin)),
                               Reponse::Non);
}
