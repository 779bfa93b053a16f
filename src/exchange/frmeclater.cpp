/*
 * Dialog that asks where to split the current file into one file per pupil. It wraps a
 * ChoixDossier in a group box and copies its chosen folder into RepDonnees_, the destination label
 * and the enabled state of OK. It also lets the user create a subfolder through Dialogues.
 * choisirDossier runs it modally and reports the folder only when OK confirmed it; Fermer rejects,
 * while Annuler only forgets the choice and keeps the window open.
 */
#include "exchange/frmeclater.h"

#include "commun/dialogues.h"
#include "commun/dossiers.h"
#include "commun/nommer.h"
#include "exchange/choixdossier.h"
#include "model/cheminseleve.h"
#include "model/compet.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

namespace {

// Title of each message box this dialog raises.
const QString Titre = QStringLiteral("Tessera");
} // namespace

frmEclater::frmEclater(const Compet &c, Dialogues &dialogues, QWidget *parent)
    : QDialog(parent), c_(c), dialogues_(dialogues)
{
    setObjectName(QStringLiteral("frmEclater"));
    setWindowTitle(QStringLiteral("Eclater le fichier"));
    construireFenetre();

    // The size is bounded by the parent's screen, or by the primary screen when there is no
    // parent. On a 700×560 available area, it shrinks to 660×500, keeping a margin.
    QSize taille(720, 600);
    if (const QScreen *ecran = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        taille = taille.boundedTo(ecran->availableGeometry().size() - QSize(40, 60));
    resize(taille);

    // Le dossier du fichier global, à défaut un dossier qui existe.
    depart_ = DossierPropose(c_.NomFichier);
    choix_->choisir(depart_);
    // Called directly because choisir emits nothing when the folder cannot be indexed, so the
    // label and OK still match whatever ChoixDossier holds.
    dossierChange(choix_->dossier());
    txtSearchSpec->setText(QStringLiteral("*.") + c_.ExtFichier);
    choix_->arbre()->setFocus();
}

bool frmEclater::choisirDossier(QWidget *parent, const Compet &c, Dialogues &dialogues, QString *dossier)
{
    frmEclater fenetre(c, dialogues, parent);
    // The result comes from confirme_, which only cmdOk_Click sets to true, not from exec(). Any
    // other outcome, including closing the window, clears *dossier.
    fenetre.exec();
    if (dossier)
        *dossier = fenetre.confirme() ? fenetre.dossier() : QString();
    return fenetre.confirme();
}

void frmEclater::construireFenetre()
{
    Frame1 = Nommer(new QGroupBox(QStringLiteral("&1 - Sélectionner le répertoire de destination puis valider"), this),
                    QStringLiteral("Frame1"));
    choix_ = new ChoixDossier(Frame1);
    auto *lblDrvList = Etiquette(Frame1, QStringLiteral("lblDrvList"), QStringLiteral("&Volume :"), choix_->volumes());
    auto *lblDirList = Etiquette(Frame1, QStringLiteral("lblDirList"), QStringLiteral("&Dossiers :"), choix_->arbre());
    cmdNouveauDossier = Nommer(new QPushButton(QStringLiteral("&Nouveau dossier..."), Frame1),
                               QStringLiteral("cmdNouveauDossier"));
    cmdNouveauDossier->setToolTip(QStringLiteral("Créer un dossier dans le dossier sélectionné"));
    lblDestination = Etiquette(Frame1, QStringLiteral("lblDestination"), QString());
    lblDestination->setWordWrap(true);
    txtSearchSpec = Nommer(new QLineEdit(Frame1), QStringLiteral("txtSearchSpec"));
    // Read-only display of the extension of the files to be created, filled by the constructor
    // from c_.ExtFichier.
    txtSearchSpec->setReadOnly(true);
    auto *lblSearchSpec = Etiquette(Frame1, QStringLiteral("lblSearchSpec"),
                                    QStringLiteral("&Type des fichiers créés :"), txtSearchSpec);

    auto *volume = new QHBoxLayout;
    volume->addWidget(lblDrvList);
    volume->addWidget(choix_->volumes(), 1);
    auto *dossiers = new QHBoxLayout;
    dossiers->addWidget(lblDirList);
    dossiers->addStretch(1);
    dossiers->addWidget(cmdNouveauDossier);
    auto *type = new QHBoxLayout;
    type->addWidget(lblSearchSpec);
    type->addWidget(txtSearchSpec, 1);
    auto *cadre = new QVBoxLayout(Frame1);
    cadre->addLayout(volume);
    cadre->addLayout(dossiers);
    cadre->addWidget(choix_->arbre(), 1);
    cadre->addWidget(lblDestination);
    cadre->addLayout(type);

    const QString typeFichiers = QStringLiteral("*.") + c_.ExtFichier;
    lblExplication1 = Etiquette(
        this, QStringLiteral("lblExplication1"),
        Insecables(QStringLiteral("Vous souhaitez éclater le fichier en cours pour créer les fichiers-élèves de type ")
            + typeFichiers
            + QStringLiteral(
                " : chaque élève aura son fichier « Nom Prénom » dans un dossier au nom de sa classe, créé "
                "dans le dossier choisi ; un fichier du même nom y est remplacé. Pour garder les résultats "
                "d'une année, créez-lui un dossier par « Nouveau dossier... », par exemple « 2001-2002 » "
                "(« / » ne peut pas figurer dans un nom de dossier), puis validez par OK.")));
    lblExplication1->setWordWrap(true);

    cmdOk = Nommer(new QPushButton(QStringLiteral("&OK"), this), QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral("Ecrire les fichiers-élèves dans le dossier choisi"));
    cmdFermer = Nommer(new QPushButton(QStringLiteral("&Fermer"), this), QStringLiteral("cmdFermer"));
    cmdFermer->setToolTip(QStringLiteral("Fermer sans éclater le fichier"));
    cmdAnnuler = Nommer(new QPushButton(QStringLiteral("&Annuler"), this), QStringLiteral("cmdAnnuler"));
    cmdAnnuler->setToolTip(QStringLiteral("Oublier le dossier choisi"));
    // Each button takes Enter when it has the focus and is at least 100 pixels wide.
    for (QPushButton *bouton : {cmdNouveauDossier, cmdOk, cmdFermer, cmdAnnuler}) {
        bouton->setAutoDefault(true);
        bouton->setMinimumWidth(qMax(100, bouton->sizeHint().width()));
    }
    // OK is the default button, so Enter on a widget that is not a button validates.
    cmdOk->setDefault(true);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(cmdOk);
    boutons->addWidget(cmdFermer);
    boutons->addWidget(cmdAnnuler);
    auto *general = new QVBoxLayout(this);
    general->addWidget(Frame1, 1);
    general->addWidget(lblExplication1);
    general->addLayout(boutons);

    setTabOrder(choix_->volumes(), cmdNouveauDossier);
    setTabOrder(cmdNouveauDossier, choix_->arbre());
    setTabOrder(choix_->arbre(), txtSearchSpec);
    setTabOrder(txtSearchSpec, cmdOk);
    setTabOrder(cmdOk, cmdFermer);
    setTabOrder(cmdFermer, cmdAnnuler);

    // Each change of folder in the picker, whether by the user or by code, reaches dossierChange.
    connect(choix_, &ChoixDossier::dossierChange, this, &frmEclater::dossierChange);
    connect(cmdOk, &QPushButton::clicked, this, &frmEclater::cmdOk_Click);
    connect(cmdFermer, &QPushButton::clicked, this, &frmEclater::cmdFermer_Click);
    connect(cmdAnnuler, &QPushButton::clicked, this, &frmEclater::cmdAnnuler_Click);
    connect(cmdNouveauDossier, &QPushButton::clicked, this, &frmEclater::cmdNouveauDossier_Click);
}

void frmEclater::choisir(const QString &dossier)
{
    choix_->choisir(dossier);
}

void frmEclater::dossierChange(const QString &dossier)
{
    RepDonnees_ = dossier;
    // OK is enabled only while a folder is chosen.
    cmdOk->setEnabled(!RepDonnees_.isEmpty());
    lblDestination->setText(RepDonnees_.isEmpty()
                                ? QStringLiteral("Aucun dossier de destination : sélectionnez-en un dans la liste.")
                                : QStringLiteral("Dossier de destination : %1").arg(QDir::toNativeSeparators(RepDonnees_)));
}

void frmEclater::cmdOk_Click()
{
    // Repeats the test, so an activation with no folder chosen does nothing.
    if (RepDonnees_.isEmpty())
        return;
    confirme_ = true;
    accept();
}

void frmEclater::cmdFermer_Click()
{
    confirme_ = false;
    reject();
}

void frmEclater::cmdAnnuler_Click()
{
    choix_->effacer();
    // effacer emits only when a folder was chosen, so dossierChange is called directly to reset
    // the label and OK in every case.
    dossierChange(QString());
    choix_->arbre()->setFocus();
}

void frmEclater::cmdNouveauDossier_Click()
{
    // The new folder goes into the chosen folder if it still exists, otherwise into the folder
    // DossierPropose gives.
    const QString parent = QFileInfo(RepDonnees_).isDir() ? RepDonnees_ : DossierPropose(c_.NomFichier);
    QString proposition = c_.AnneeScolaire.trimmed();
    // Slashes in the school year become dashes, so « 2001/2002 » is proposed as « 2001-2002 ».
    proposition.replace(u'/', u'-');
    // If RefusNomDeFichier still finds a fault in it, a neutral name is proposed instead.
    if (!RefusNomDeFichier(proposition, QString()).isEmpty())
        proposition = QStringLiteral("Nouveau dossier");
    const QString nom =
        dialogues_
            .saisirTexte(this, QStringLiteral("Nouveau dossier"),
                         QStringLiteral("Nom du dossier à créer dans « %1 » :").arg(QDir::toNativeSeparators(parent)),
                         proposition)
            .trimmed();
    if (nom.isEmpty())
        return;
    // RefusNomDeFichier gives a reason, empty when the name is acceptable. The slash hint matches
    // the dialog's advice to write years with a dash.
    if (const QString refus = RefusNomDeFichier(nom, QStringLiteral("le nom")); !refus.isEmpty()) {
        QString texte = QStringLiteral("Le dossier n'a pas été créé : %1.").arg(refus);
        if (nom.contains(u'/'))
            texte += QStringLiteral("\r\nEcrivez par exemple « 2001-2002 » plutôt que « 2001/2002 ».");
        dialogues_.information(this, Titre, texte);
        return;
    }
    // The name is taken relative to `parent`, and it was trimmed, so no leading or trailing spaces
    // reach the disk.
    const QString chemin = QDir(parent).filePath(nom);
    // Un dossier qui existe déjà est simplement repris.
    if (!QFileInfo(chemin).isDir() && !QDir(parent).mkdir(nom)) {
        dialogues_.information(this, Titre,
                               QStringLiteral("Le dossier « %1 » n'a pas pu être créé : un fichier porte peut-être "
                                              "ce nom, ou le dossier « %2 » est protégé en écriture.")
                                   .arg(QDir::toNativeSeparators(chemin), QDir::toNativeSeparators(parent)));
        return;
    }
    // The tree moves onto the new folder, which updates RepDonnees_ through dossierChange; choisir
    // leaves things as they are if the model gives no index for it.
    choix_->choisir(chemin);
    choix_->arbre()->setFocus();
}
