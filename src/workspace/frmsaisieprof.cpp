#include "frmsaisieprof.h"

#include "commun/curseur.h"
#include "commun/dialogues.h"
#include "compet.h"
#include "document.h"
#include "fichierglobal.h"
#include "grille.h"
#include "modelegrille.h"
#include "referentiel.h"
#include "reglages.h"
#include "validation.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>

namespace {

const QString Titre = QStringLiteral("Tessera");

} // namespace

frmSaisieProf::frmSaisieProf(Compet &c, Dialogues &dialogues, QWidget *parent)
    : frmSaisie(c, dialogues, parent)
{
    setObjectName(QStringLiteral("frmSaisieProf"));
    // Commandes prêtes dans cette version : Enregistrer et Quitter.
    for (int k = 1; k <= 11; ++k)
        cmdMenu[size_t(k)]->setEnabled(k == 3);
    connect(cmdMenu[3], &QPushButton::clicked, this, [this] { enregistrerSous(); });
}

QString frmSaisieProf::TitreFenetre()
{
    return QStringLiteral("Ruve da Zazudedodov");
}

QString frmSaisieProf::TexteCoin()
{
    return QStringLiteral("Cliquer en haut de colonne pour valider la maîtrise de la compétence pour toute la classe.")
        + u'\n' + QStringLiteral("Cliquer dans les colonnes 'Maît.' pour valider les compétences de chaque élève. ")
        + u'\n' + QStringLiteral("Double-cliquer ci-dessous pour modifier les données-Elèves. ");
}

QString frmSaisieProf::TextePremiereActivation()
{
    const QStringList lignes = {
        QStringLiteral("Après installation, vous devez créer ou charger un fichier global d'élèves de une ou "
                       "plusieurs classes (pensez à demander le fichier GEP "),
        QStringLiteral("de votre établissement). "),
        QStringLiteral("Une fois, ce fichier ouvert, enregistrez-le dans le répertoire de votre choix et quittez "
                       "la session Professeur. "),
        QStringLiteral("Lancez à nouveau une session 'Professeur', le fichier global précédent doit alors être "
                       "rechargé automatiquement. "),
        QStringLiteral("Quittez et lancez alors une session 'Elève', vous devez pouvoir choisir une classe puis "
                       "un nom d'élève."),
        QStringLiteral("Un élève quelconque pourra donc déclarer ses compétences, ses données seront enregistrées "
                       "dans un fichier personnel. "),
        QStringLiteral("Après avoir chargé un fichier global et si vous souhaitez prendre en compte les dernières "
                       "saisies des élèves, "),
        QStringLiteral("afin de les valider par exemple, vous devez cliquer sur 'Fusionner...' dans le menu pour "
                       "mettre à jour le fichier global."),
        QStringLiteral("Dans le cas où vous ne réalisez pas la fusion, les élèves retrouveront leurs fichiers "
                       "personnels. "),
        QStringLiteral("Lire les fichiers 'Lisezmoi', 'Réseau'. Consulter l'aide. "),
    };
    return lignes.join(QStringLiteral("\r\n"));
}

QString frmSaisieProf::entreeProgramme() const
{
    return TitreB2i;
}

void frmSaisieProf::chargerDocument()
{
    if (!c_.NomFichier.isEmpty()) {
        CompteRendu cr;
        {
            CurseurOccupe occupe;
            cr = ChargerFichierGlobal(c_, c_.NomFichier);
        }
        if (cr) {
            if (!cr.message.isEmpty())
                dialogues_.information(this, Titre, cr.message);
            fixerTitre();
            return;
        }
        // Le dernier fichier n'a pas pu être relu : on le dit, et on repart des
        // classes de démonstration sans fichier attaché, pour ne pas risquer de
        // l'écraser par un enregistrement.
        dialogues_.information(this, Titre, cr.message, Icone::Critique);
        c_.NomFichier.clear();
    }
    CreerDocumentDemo(c_);
    fixerTitre();
}

void frmSaisieProf::premiereActivation()
{
    dialogues_.information(this, QStringLiteral("Important"), TextePremiereActivation(), Icone::Avertissement);
}

QList<int> frmSaisieProf::elevesAffiches() const
{
    const QString classe = classeAffichee();
    return classe.isNull() ? QList<int>{} : ElevesDeClasse(c_, classe);
}

void frmSaisieProf::clicCellule(int ligne, int colonne)
{
    // Seules les cases « Maît. » d'une ligne d'élève réagissent.
    if (!ModeleGrille::estColonneMaitrise(colonne))
        return;
    const int i = modele_->eleve(ligne);
    const int j = modele_->competence(colonne);
    if (i == 0 || j == 0)
        return;
    const QString question = QuestionCaseMaitrise(c_, i, j);
    if (!question.isEmpty() && !dialogues_.question(this, Titre, question))
        return;
    BasculerMaitrise(c_, i, j);
    modele_->rafraichir();
}

void frmSaisieProf::clicEnTete(int colonne)
{
    if (!ModeleGrille::estColonneMaitrise(colonne) || modele_->eleves().isEmpty())
        return;
    const int j = modele_->competence(colonne);
    if (j == 0)
        return;
    const bool coche = modele_->enTeteCoche(colonne);
    if (!dialogues_.question(this, Titre, QuestionEnTeteMaitrise(coche)))
        return;
    modele_->fixerEnTeteCoche(colonne, !coche);
    AppliquerMaitriseClasse(c_, modele_->eleves(), j, !coche);
    modele_->rafraichir();
}

void frmSaisieProf::doubleClicNom(int)
{
    // La fiche de l'élève s'ouvrira ici.
}

bool frmSaisieProf::enregistrerSous()
{
    if (cmbClasse->count() == 0)
        return false;
    QString propose = c_.NomFichier;
    if (propose.isEmpty())
        // Sans fichier, on propose le dossier Documents de l'utilisateur.
        propose = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                      .filePath(QStringLiteral("SansNom.") + c_.ExtFichier);
    else if (propose.contains(u'.'))
        propose.chop(4);
    const QString chemin = dialogues_.fichierAEnregistrer(
        this, QStringLiteral("Enregistrer un fichier"), propose,
        QStringLiteral("Fichier %1 (*.%1)").arg(c_.ExtFichier), c_.ExtFichier);
    if (chemin.isEmpty())
        return false;
    c_.EcritureAutorisee = true;
    CompteRendu cr;
    {
        CurseurOccupe occupe;
        cr = EcrireFichierGlobal(c_, chemin);
    }
    if (!cr) {
        // L'ancien fichier est intact et le document reste à enregistrer.
        dialogues_.information(this, Titre, cr.message, Icone::Critique);
        return false;
    }
    if (!cr.message.isEmpty())
        dialogues_.information(this, Titre, cr.message);
    c_.NomFichier = chemin;
    c_.DocumentModifie = false;
    fixerTitre();
    return true;
}

bool frmSaisieProf::proposerEnregistrement()
{
    const Reponse r = dialogues_.message(this, QStringLiteral("Enregistrer"), QStringLiteral("Voulez-vous enregistrer ?"),
                                         Icone::Avertissement, Boutons::OuiNonAnnuler, Reponse::Oui);
    if (r == Reponse::Oui)
        return enregistrerSous();
    if (r == Reponse::Non) {
        c_.DocumentModifie = false;
        return true;
    }
    return false;
}

bool frmSaisieProf::preparerFermeture()
{
    if (cmbClasse->count() > 0 && c_.DocumentModifie && !proposerEnregistrement())
        return false;
    const CompteRendu cr = EcrireReglages(c_);
    if (!cr)
        dialogues_.information(this, Titre, cr.message, Icone::Critique);
    QClipboard *pressePapier = QGuiApplication::clipboard();
    if (pressePapier->mimeData() && pressePapier->mimeData()->hasText()
        && !dialogues_.question(this, Titre, QStringLiteral("Souhaitez-vous conserver le contenu du Presse-papier ?"),
                                Reponse::Non))
        pressePapier->clear();
    return true;
}
