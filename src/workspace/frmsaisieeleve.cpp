#include "workspace/frmsaisieeleve.h"

#include "commun/curseur.h"
#include "commun/dialogues.h"
#include "commun/dossiers.h"
#include "help/frmaide.h"
#include "help/textesaide.h"
#include "model/cheminseleve.h"
#include "model/cocheseleve.h"
#include "model/compet.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "model/fichierglobal.h"
#include "model/modification.h"
#include "model/referentiel.h"
#include "workspace/grille.h"
#include "workspace/modelegrille.h"

#include "views/frmlivret.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>

namespace {

const QString Titre = QStringLiteral("Tessera");

} // namespace

frmSaisieEleve::frmSaisieEleve(DocumentOuvert &document, Dialogues &dialogues, QWidget *parent)
    : frmSaisie(document, dialogues, parent)
{
    setObjectName(QStringLiteral("frmSaisieEleve"));
    modele_->fixerNomsEnGras(true);
    modele_->fixerCasesActives(ModeleGrille::CasesActives::Acquis);

    // Quatre commandes seulement : Enregistrer, Livret, Aide et Quitter.
    cmdMenu[3]->setText(QStringLiteral("&Enregistrer"));
    cmdMenu[3]->setToolTip(QStringLiteral("Sauvegarder les données en cours dans un fichier-élève"));
    cmdMenu[4]->setText(QStringLiteral("&Fusionner..."));
    cmdMenu[4]->setToolTip(QStringLiteral("Enregistrer les résultats-élèves dans le fichier global"));
    for (int k = 1; k <= 11; ++k)
        cmdMenu[size_t(k)]->setEnabled(k == 3 || k == 8 || k == 10);
    connect(cmdMenu[3], &QPushButton::clicked, this, [this] { enregistrer(); });
    connect(cmdMenu[8], &QPushButton::clicked, this, &frmSaisieEleve::livret);
    connect(cmdMenu[10], &QPushButton::clicked, this, &frmSaisieEleve::aide);

    // La classe ne se tape pas ici : toute touche y est perdue.
    cmbClasse->installEventFilter(this);
}

QString frmSaisieEleve::TitreFenetre()
{
    return QStringLiteral("Dezara ri Zudavirodar");
}

QString frmSaisieEleve::TexteCoin()
{
    return QStringLiteral("Si tu penses avoir atteint les compétences indiquées, clique dans les cellules "
                          "correspondantes. ");
}

QString frmSaisieEleve::TextePremiereActivation()
{
    const QStringList lignes = {
        QStringLiteral("Vous allez pouvoir repérer les compétences informatiques que vous pensez avoir atteintes. "),
        QStringLiteral("1- Choisissez le domaine de votre choix ou indiqué par votre professeur en cliquant sur la "
                       "flèche puis sélectionnez le domaine. "),
        QStringLiteral("2- Les compétences sont alors affichées dans le tableau, lisez-les bien et si vous jugez les "
                       "avoir atteintes, cliquez sur les cases correspondantes en face de votre nom : pour chacune, "
                       "une coche et la date du jour apparaîtront. "),
        QStringLiteral(" La case 'Maît.' est réservée au professeur qui pourra ainsi valider votre niveau de "
                       "compétence. "),
        QStringLiteral("3- Vous pouvez visualiser votre livret actuel à l'aide du bouton 'Livret / Elève'. "),
        QStringLiteral("4- En cliquant sur 'Enregistrer' ou sur 'Quitter', les données seront enregistrées dans "
                       "votre fichier personnel dont le nom apparaîtra dans la barre de titre de la fenêtre "
                       "'Tessera'. "),
        QStringLiteral("5- Lors d'une session 'élève' suivante, vous retrouverez vos données personnelles, "
                       "validées ou non par le professeur. "),
        QStringLiteral(" Consultez l'aide pour plus de détails. "),
    };
    return lignes.join(QStringLiteral("\r\n"));
}

QString frmSaisieEleve::entreeProgramme() const
{
    return QStringLiteral("Brevet informatique et Internet");
}

int frmSaisieEleve::eleveConnecte() const
{
    // Le premier élève de ce nom, dans l'ordre des fiches ; la date de
    // naissance tapée départage les homonymes quand elle le peut.
    int premier = 0;
    for (int i = 1; i <= c_.NbEleves; ++i) {
        const Eleve &e = c_.Eleves[i];
        if (e.NomComplet() != c_.NomSession)
            continue;
        if (e.DateNaissance == c_.DateSession)
            return i;
        if (premier == 0)
            premier = i;
    }
    return premier;
}

void frmSaisieEleve::chargerDocument()
{
    // Son propre fichier d'abord ; à la première session, le fichier global
    // du professeur. Les messages de lecture ne sont pas pour l'élève.
    // Le fichier global reste le fichier attaché : le fichier-élève s'écrit à côté.
    CompteRendu cr = CompteRendu::echec(QString());
    {
        CurseurOccupe occupe;
        if (!c_.FichierEleve.isEmpty())
            cr = document_.ouvrir(c_.FichierEleve, c_.NomFichier);
        if (!cr) {
            document_.programme().FichierEleve.clear();
            if (!c_.NomFichier.isEmpty())
                cr = document_.ouvrir(c_.NomFichier);
        }
    }
    if (!cr)
        document_.demonstration();
    // Le dossier de l'élève est celui de sa fiche.
    if (const int i = eleveConnecte())
        document_.programme().ClasseSession = c_.Eleves[i].Classe;
    fixerTitre();
}

void frmSaisieEleve::premiereActivation()
{
    dialogues_.information(this, QStringLiteral("Important : à lire"), TextePremiereActivation(),
                           Icone::Avertissement);
    // L'élève arrive sur sa ligne, au clavier comme à la souris.
    MSGrille2->setFocus();
    if (MSGrille2->model()->rowCount() > 0 && MSGrille2->model()->columnCount() > 0)
        MSGrille2->setCurrentIndex(MSGrille2->model()->index(0, 0));
}

void frmSaisieEleve::rafraichirClasses()
{
    frmSaisie::rafraichirClasses();
    // La classe de l'élève, qui montre sa ligne.
    const int index = cmbClasse->findText(c_.ClasseSession);
    if (index >= 0)
        cmbClasse->setCurrentIndex(index);
}

QList<int> frmSaisieEleve::elevesAffiches() const
{
    if (classeAffichee().isNull())
        return {};
    const int i = eleveConnecte();
    return i ? QList<int>{i} : QList<int>{};
}

void frmSaisieEleve::clicCellule(int ligne, int colonne)
{
    // Sa ligne seulement, ses colonnes de compétence seulement ; « Maît. »
    // est au professeur.
    if (ModeleGrille::estColonneMaitrise(colonne))
        return;
    const int i = modele_->eleve(ligne);
    const int j = modele_->competence(colonne);
    if (i == 0 || j == 0 || i != eleveConnecte())
        return;
    document_.modifier([i, j](Compet &c) {
        Modification m(QStringLiteral("Cocher C%1").arg(j));
        BasculerAcquis(c, i, j, QDate::currentDate(), &m);
        return m;
    });
}

QString frmSaisieEleve::fichierAffiche() const
{
    return c_.FichierEleve.isEmpty() ? c_.NomFichier : c_.FichierEleve;
}

bool frmSaisieEleve::enregistrer()
{
    const int i = eleveConnecte();
    if (i < 1) {
        dialogues_.information(this, Titre,
                               QStringLiteral("Ton nom n'est pas dans le fichier : il n'y a rien à enregistrer."),
                               Icone::Critique);
        return false;
    }
    // À côté du fichier global ; sans lui, dans un dossier où l'on peut écrire.
    const QString dossier = c_.NomFichier.isEmpty() ? DossierPropose(QString()) : QFileInfo(c_.NomFichier).absolutePath();
    const QString classe = c_.Eleves[i].Classe;
    const QString nom = NomFichierEleve(c_, i);
    // Le dossier de la classe d'abord ; s'il refuse (protégé, lien, disque),
    // le dossier du fichier global, où la recherche de la fusion le trouve
    // aussi ; enfin le dossier de Tessera de ce compte. Les coches ne se
    // perdent jamais sans que l'élève le sache.
    const QString secours = NomDeFichierSur(QStringLiteral("Secours - %1 - %2").arg(classe, nom)) + u'.' + c_.ExtFichier;
    QStringList refus;
    QString ecrit;
    {
        CurseurOccupe occupe;
        const CheminEleve cible = PreparerFichierEleve(dossier, classe, nom, c_.ExtFichier);
        const QStringList essais = {cible.valide() ? cible.chemin : QString(), QDir(dossier).filePath(secours),
                                    QDir(DossierSecoursEleves()).filePath(secours)};
        if (!cible.valide())
            refus << cible.refus;
        for (const QString &chemin : essais) {
            if (chemin.isEmpty())
                continue;
            QDir().mkpath(QFileInfo(chemin).absolutePath());
            // La fiche que montre la session, homonymes départagés par la date de naissance.
            const CompteRendu cr = document_.enregistrerFichierEleve(i, chemin);
            if (cr) {
                ecrit = chemin;
                break;
            }
            refus << cr.message;
        }
    }
    if (ecrit.isEmpty()) {
        // Rien n'est perdu : les coches restent dans la fenêtre, à enregistrer.
        dialogues_.information(this, Titre,
                               QStringLiteral("Ton fichier personnel n'a pas été enregistré : %1\r\nTes coches "
                                              "restent dans la fenêtre : préviens ton professeur avant de quitter.")
                                   .arg(refus.join(QStringLiteral("\r\n"))),
                               Icone::Critique);
        return false;
    }
    if (!refus.isEmpty())
        dialogues_.information(this, Titre,
                               QStringLiteral("Ton fichier personnel n'a pas pu être enregistré dans le dossier de ta "
                                              "classe (%1).\r\nTes coches sont gardées dans « %2 » : préviens ton "
                                              "professeur.")
                                   .arg(refus.first(), QDir::toNativeSeparators(ecrit)),
                               Icone::Avertissement);
    document_.programme().FichierEleve = ecrit;
    fixerTitre();
    return true;
}

bool frmSaisieEleve::preparerFermeture()
{
    // L'élève ne perd pas ses coches : Quitter les enregistre sans question.
    if (cmbClasse->count() > 0 && document_.modifie() && !enregistrer())
        return false;
    terminerSession();
    return true;
}

void frmSaisieEleve::aide()
{
    frmAide::ouvrir(this, c_, dialogues_, TexteAideEleve(c_.TitreProgramme), true);
}

void frmSaisieEleve::livret()
{
    const int eleve = eleveConnecte();
    if (eleve < 1) {
        dialogues_.information(this, Titre, QStringLiteral("Votre nom n'est pas dans le fichier : pas de livret à "
                                                           "afficher."));
        return;
    }
    frmLivret::ouvrir(this, document_, c_.ClasseSession, eleve, dialogues_, impression_);
}

bool frmSaisieEleve::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == cmbClasse && (evenement->type() == QEvent::KeyPress || evenement->type() == QEvent::KeyRelease)) {
        // Tab et Maj+Tab passent encore : la liste reste traversable au clavier.
        const int touche = static_cast<QKeyEvent *>(evenement)->key();
        return touche != Qt::Key_Tab && touche != Qt::Key_Backtab;
    }
    return frmSaisie::eventFilter(objet, evenement);
}
