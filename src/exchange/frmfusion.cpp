/*
 * Walks the teacher through three stages on the GUI thread: pick a folder (filList previews
 * matching files in that folder only), run a recursive search that fills the checkable
 * lstFoundFiles, copy the checked entries into lstAddFiles, then confirm. Confirming stores those
 * paths in fichiersAFusionner_ and accepts; choisirFichiers runs the dialog modally and returns
 * them with the chkPresents state. The search calls ChercherFichiers with two callbacks and
 * periodically processes events, so Cancel, Escape and the close box stay live. The flags
 * enRecherche_, annule_ and fermerApresRecherche_ carry those requests back into the running
 * search. Each list entry shows native separators but keeps the raw path in Qt::UserRole, and
 * every path the dialog hands on is read from there.
 */
#include "exchange/frmfusion.h"

#include "commun/dialogues.h"
#include "commun/dossiers.h"
#include "commun/nommer.h"
#include "exchange/choixdossier.h"
#include "model/compet.h"
#include "model/fusion.h"
#include "model/recherchefichiers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

namespace {

// cmdSearch alternates between this text and TexteReinitialiser; rechercheFaite_, not the label,
// decides whether a click runs rechercher or reinitialiser.
const QString TexteRechercher = QStringLiteral("&1- Rechercher");
const QString TexteReinitialiser = QStringLiteral("&Réinitialiser");
const QString TexteFermer = QStringLiteral("&Fermer");
const QString TexteAnnuler = QStringLiteral("Annuler");
// Shown only when ChercherFichiers ends with FinRecherche::Interrompue and the window is not
// closing.
const QString ListePleine = QStringLiteral(" La zone de liste est pleine. Recherche abandonnée...");

// Pendant la recherche, la fenêtre ne traite ses événements (Annuler, Échap)
// et ne se redessine, compteur compris, qu'à ce rythme : mise en page et
// dessin à chaque dossier coûtaient bien plus que la recherche elle-même.
constexpr qint64 IntervalleAffichageMs = 50;


// Un compteur : un nombre en gras, lu avec l'étiquette qui le précède.
QLabel *Compteur(QWidget *parent, const QString &nom, const QString &nomAccessible)
{
    // The counter starts at "0" and is at least as wide as five digits, enough for the default
    // LimiteListe of 10000, so the row layout does not shift as the count grows.
    auto *compteur = Etiquette(parent, nom, QStringLiteral("0"));
    QFont gras = compteur->font();
    gras.setBold(true);
    compteur->setFont(gras);
    compteur->setAccessibleName(nomAccessible);
    compteur->setMinimumWidth(compteur->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    return compteur;
}


// Shared setup for the three lists; uniform item sizes spare the view from measuring each row,
// which matters when a search adds up to limite_ entries.
QListWidget *ListeFichiers(QWidget *parent, const QString &nom)
{
    auto *liste = Nommer(new QListWidget(parent), nom);
    liste->setUniformItemSizes(true);
    // Les chemins sont longs : on garde le début et le nom du fichier.
    liste->setTextElideMode(Qt::ElideMiddle);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    return liste;
}

// Display text and tooltip use native separators, while Qt::UserRole keeps the path exactly as
// ChercherFichiers gave it; cmdAjouter_Click and cmdFusionner_Click copy from UserRole, so
// returned paths never pass through the display form.
QListWidgetItem *Entree(const QString &chemin)
{
    auto *entree = new QListWidgetItem(QDir::toNativeSeparators(chemin));
    entree->setData(Qt::UserRole, chemin);
    entree->setToolTip(QDir::toNativeSeparators(chemin));
    return entree;
}

// Pointeur « occupé » (flèche et sablier) : la fenêtre répond encore, le
// bouton Annuler reste utilisable.
class PointeurOccupe
{
public:
    // Sets the override cursor on construction and restores it on destruction, so the cursor is
    // always put back when the scope ends; copying is deleted so each set is matched by exactly
    // one restore.
    PointeurOccupe() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
    ~PointeurOccupe() { QGuiApplication::restoreOverrideCursor(); }
    PointeurOccupe(const PointeurOccupe &) = delete;
    PointeurOccupe &operator=(const PointeurOccupe &) = delete;
};

} // namespace

frmFusion::frmFusion(const Compet &c, Dialogues &dialogues, QWidget *parent)
    : QDialog(parent), c_(c), dialogues_(dialogues)
{
    setObjectName(QStringLiteral("frmFusion"));
    setWindowTitle(QStringLiteral("Fusionner des fichiers"));
    construireFenetre();
    dimensionner();

    // Le dossier du fichier global, où les élèves rangent leurs dossiers de
    // classe ; à défaut un dossier qui existe.
    depart_ = DossierPropose(c_.NomFichier);
    // depart_ is kept so reinitialiser can return the tree to this folder later.
    choix_->choisir(depart_);
    cmdAjouter->setEnabled(false);
    cmdFusionner->setEnabled(false);
    // The default pattern comes from the document's extension: an ExtFichier of "abc" gives
    // "*.abc".
    txtSearchSpec->setText(QStringLiteral("*.") + c_.ExtFichier);
    remplirFichiersDuDossier();
    choix_->arbre()->setFocus();
}

// The exec() result is not checked: reject clears fichiersAFusionner_ and only cmdFusionner_Click
// fills it before accept, so an empty list means nothing was confirmed. seulementPresents is read
// in either case.
frmFusion::Choix frmFusion::choisirFichiers(QWidget *parent, const Compet &c, Dialogues &dialogues)
{
    frmFusion fenetre(c, dialogues, parent);
    fenetre.exec();
    return {fenetre.fichiersAFusionner(), fenetre.seulementPresents()};
}

bool frmFusion::seulementPresents() const
{
    return chkPresents->isChecked();
}

void frmFusion::construireFenetre()
{
    // 1 - Recherche. Les cadres montrent leur chiffre sans en faire un
    // raccourci : Alt+1, Alt+2 et Alt+3 reviennent aux boutons des étapes, que
    // deux raccourcis identiques ne feraient plus que désigner tour à tour.
    Frame1 = Nommer(new QGroupBox(
                        QStringLiteral("1 - Sélectionner le répertoire de recherche puis cliquer sur '1- Rechercher'"),
                        this),
                    QStringLiteral("Frame1"));
    choix_ = new ChoixDossier(Frame1);
    auto *lblDrvList = Etiquette(Frame1, QStringLiteral("lblDrvList"), QStringLiteral("&Volume :"), choix_->volumes());
    auto *lblDirList = Etiquette(Frame1, QStringLiteral("lblDirList"), QStringLiteral("&Dossiers :"), choix_->arbre());
    filList = ListeFichiers(Frame1, QStringLiteral("filList"));
    // Une liste ne prend pas le nom de son étiquette : on le lui donne.
    filList->setAccessibleName(QStringLiteral("Fichiers du dossier choisi"));
    // The preview list is for reading only; entries here are never checked or returned.
    filList->setSelectionMode(QAbstractItemView::NoSelection);
    auto *lblFilList =
        Etiquette(Frame1, QStringLiteral("lblFilList"), QStringLiteral("Fichiers du dossier choisi :"), filList);
    txtSearchSpec = Nommer(new QLineEdit(Frame1), QStringLiteral("txtSearchSpec"));
    txtSearchSpec->setToolTip(QStringLiteral("Type des fichiers cherchés (plusieurs types séparés par « ; »)"));
    // Lets eventFilter see txtSearchSpec's focus events so its text can be selected whole.
    txtSearchSpec->installEventFilter(this);
    auto *lblSearchSpec =
        Etiquette(Frame1, QStringLiteral("lblSearchSpec"), QStringLiteral("&Type de fichiers :"), txtSearchSpec);
    cmdSearch = Nommer(new QPushButton(TexteRechercher, Frame1), QStringLiteral("cmdSearch"));
    picRecherche = Nommer(new QProgressBar(Frame1), QStringLiteral("picRecherche"));
    // A 0..0 range makes the bar an indeterminate busy indicator; it is only visible while
    // activerPendantRecherche(true) is in effect.
    picRecherche->setRange(0, 0);
    picRecherche->setTextVisible(false);
    picRecherche->setAccessibleName(QStringLiteral("Recherche en cours"));
    // Half the button height keeps the indicator slim beside cmdSearch.
    picRecherche->setMaximumHeight(cmdSearch->sizeHint().height() / 2);
    picRecherche->hide();
    cmdSearch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto *type = new QHBoxLayout;
    type->addWidget(lblSearchSpec);
    type->addWidget(txtSearchSpec, 1);
    auto *recherche = new QHBoxLayout;
    recherche->addWidget(cmdSearch);
    recherche->addWidget(picRecherche, 1);
    recherche->addStretch(0);
    auto *colonne1 = new QVBoxLayout(Frame1);
    colonne1->addWidget(lblDrvList);
    colonne1->addWidget(choix_->volumes());
    colonne1->addWidget(lblDirList);
    colonne1->addWidget(choix_->arbre(), 3);
    colonne1->addWidget(lblFilList);
    colonne1->addWidget(filList, 2);
    colonne1->addLayout(type);
    colonne1->addLayout(recherche);

    // 2 - Fichiers trouvés.
    Frame2 = Nommer(
        new QGroupBox(QStringLiteral("2 - Sélectionner ou non les fichiers trouvés puis cliquer sur '2- Ajouter'"),
                      this),
        QStringLiteral("Frame2"));
    Frame2->setToolTip(QStringLiteral("Espace coche ou décoche le fichier en surbrillance"));
    lstFoundFiles = ListeFichiers(Frame2, QStringLiteral("lstFoundFiles"));
    lstFoundFiles->setAccessibleName(QStringLiteral("Fichiers trouvés"));
    lstFoundFiles->setAccessibleDescription(QStringLiteral("Espace coche ou décoche le fichier en surbrillance"));
    lblfound = Etiquette(Frame2, QStringLiteral("lblfound"), QStringLiteral("Fichiers trouvés :"), lstFoundFiles);
    lblCount = Compteur(Frame2, QStringLiteral("lblCount"), QStringLiteral("Nombre de fichiers trouvés"));
    lblSelect = Etiquette(Frame2, QStringLiteral("lblSelect"), QStringLiteral("Fichiers sélectionnés :"));
    lblCountSelect =
        Compteur(Frame2, QStringLiteral("lblCountSelect"), QStringLiteral("Nombre de fichiers sélectionnés"));
    cmdAjouter = Nommer(new QPushButton(QStringLiteral("&2- Ajouter"), Frame2), QStringLiteral("cmdAjouter"));

    auto *trouves = new QHBoxLayout;
    trouves->addWidget(lblfound);
    trouves->addWidget(lblCount);
    trouves->addStretch(1);
    auto *selection = new QHBoxLayout;
    selection->addWidget(lblSelect);
    selection->addWidget(lblCountSelect);
    selection->addStretch(1);
    selection->addWidget(cmdAjouter);
    auto *colonne2 = new QVBoxLayout(Frame2);
    colonne2->addLayout(trouves);
    colonne2->addWidget(lstFoundFiles, 1);
    colonne2->addLayout(selection);

    // 3 - Fichiers à fusionner.
    Frame3 = Nommer(new QGroupBox(QStringLiteral("3 - Valider la sélection par '3- Fusionner'"), this),
                    QStringLiteral("Frame3"));
    lstAddFiles = ListeFichiers(Frame3, QStringLiteral("lstAddFiles"));
    lstAddFiles->setAccessibleName(QStringLiteral("Fichiers à fusionner"));
    lblFusionnes = Etiquette(Frame3, QStringLiteral("lblFusionnes"), QStringLiteral("Fichiers à fusionner :"),
                             lstAddFiles);
    lblCountFusion =
        Compteur(Frame3, QStringLiteral("lblCountFusion"), QStringLiteral("Nombre de fichiers à fusionner"));
    cmdFusionner =
        Nommer(new QPushButton(QStringLiteral("&3- Fusionner"), Frame3), QStringLiteral("cmdFusionner"));
    // À la rentrée, les fichiers de l'an dernier ne doivent pas ramener ceux
    // qui sont partis : cochée d'office quand les fichiers ajoutés sont d'une
    // autre année scolaire que le document.
    chkPresents = Nommer(new QCheckBox(QStringLiteral("&Ne prendre que les élèves déjà dans le fichier ouvert"), Frame3),
                         QStringLiteral("chkPresents"));
    chkPresents->setToolTip(QStringLiteral("Un fichier dont l'élève n'est pas dans le fichier ouvert est laissé de "
                                           "côté (en .bak) au lieu d'ajouter cet élève"));
    auto *aFusionner = new QHBoxLayout;
    aFusionner->addWidget(lblFusionnes);
    aFusionner->addWidget(lblCountFusion);
    aFusionner->addStretch(1);
    auto *confirmer = new QHBoxLayout;
    confirmer->addStretch(1);
    confirmer->addWidget(cmdFusionner);
    auto *colonne3 = new QVBoxLayout(Frame3);
    colonne3->addLayout(aFusionner);
    colonne3->addWidget(lstAddFiles, 1);
    colonne3->addWidget(chkPresents);
    colonne3->addLayout(confirmer);

    // Explication et fermeture.
    const QString typeFichiers = QStringLiteral("*.") + c_.ExtFichier;
    lblExplication1 = Etiquette(
        this, QStringLiteral("lblExplication1"),
        Insecables(QStringLiteral("Vous souhaitez mettre à jour le fichier en cours avec les fichiers-élèves de type ") + typeFichiers
            + QStringLiteral(
                " : choisissez le dossier où les élèves les ont enregistrés (celui du fichier global, qui "
                "contient un dossier par classe), puis « 1- Rechercher » parcourt tous ses sous-dossiers. "
                "Cochez les fichiers à prendre (Espace coche ou décoche) puis « 2- Ajouter », et enfin "
                "« 3- Fusionner ». Le fichier global ouvert n'est pas coché. Avant la fusion, le fichier "
                "global est copié en « .bak » ; chaque fichier-élève fusionné est ensuite renommé en "
                "« .bak ».")));
    lblExplication1->setWordWrap(true);
    cmdExit = Nommer(new QPushButton(TexteFermer, this), QStringLiteral("cmdExit"));

    // autoDefault lets Enter press whichever of these buttons has focus; each is at least 110
    // pixels wide, or its natural width if larger.
    for (QPushButton *bouton : {cmdSearch, cmdAjouter, cmdFusionner, cmdExit}) {
        bouton->setAutoDefault(true);
        bouton->setMinimumWidth(qMax(110, bouton->sizeHint().width()));
    }
    // Entrée dans le type de fichiers lance la recherche.
    cmdSearch->setDefault(true);

    // Les titres des cadres sont longs : côte à côte, les trois ne tiendraient
    // pas sur un écran de 1280 pixels. La recherche à gauche, ses résultats à droite.
    auto *resultats = new QVBoxLayout;
    resultats->addWidget(Frame2, 3);
    resultats->addWidget(Frame3, 2);
    auto *cadres = new QHBoxLayout;
    cadres->addWidget(Frame1, 2);
    cadres->addLayout(resultats, 3);
    auto *pied = new QHBoxLayout;
    pied->addWidget(lblExplication1, 1);
    pied->addSpacing(12);
    pied->addWidget(cmdExit, 0, Qt::AlignBottom);
    auto *general = new QVBoxLayout(this);
    general->addLayout(cadres, 1);
    general->addLayout(pied);

    // Tab order follows the three numbered stages, then the close button.
    setTabOrder(choix_->volumes(), choix_->arbre());
    setTabOrder(choix_->arbre(), filList);
    setTabOrder(filList, txtSearchSpec);
    setTabOrder(txtSearchSpec, cmdSearch);
    setTabOrder(cmdSearch, lstFoundFiles);
    setTabOrder(lstFoundFiles, cmdAjouter);
    setTabOrder(cmdAjouter, lstAddFiles);
    setTabOrder(lstAddFiles, chkPresents);
    setTabOrder(chkPresents, cmdFusionner);
    setTabOrder(cmdFusionner, cmdExit);

    // Both a folder change and an edit of the pattern refresh the preview list, so filList always
    // reflects the current folder and patterns.
    connect(choix_, &ChoixDossier::dossierChange, this, &frmFusion::remplirFichiersDuDossier);
    connect(txtSearchSpec, &QLineEdit::textChanged, this, &frmFusion::remplirFichiersDuDossier);
    connect(cmdSearch, &QPushButton::clicked, this, &frmFusion::cmdSearch_Click);
    connect(lstFoundFiles, &QListWidget::itemChanged, this, &frmFusion::lstFoundFiles_ItemCheck);
    connect(cmdAjouter, &QPushButton::clicked, this, &frmFusion::cmdAjouter_Click);
    connect(cmdFusionner, &QPushButton::clicked, this, &frmFusion::cmdFusionner_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmFusion::cmdExit_Click);
}

void frmFusion::dimensionner()
{
    QSize taille(1120, 660);
    // The default 1120x660 is capped by the screen's free area less a 40x60 margin; a 1024x728
    // free area gives 984x668, so the window becomes 984x660.
    if (const QScreen *ecran = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        const QSize libre = ecran->availableGeometry().size() - QSize(40, 60);
        taille = taille.boundedTo(libre);
    }
    resize(taille);
}

QString frmFusion::dossierDeRecherche() const
{
    return choix_->dossier();
}

void frmFusion::choisirDossier(const QString &dossier)
{
    choix_->choisir(dossier);
}

// Lists only the chosen folder, without recursion. Patterns are split on ';', trimmed and emptied
// ones dropped: " *.a ; ;*.b" gives "*.a" and "*.b". With no patterns left, QDir lists every file.
void frmFusion::remplirFichiersDuDossier()
{
    filList->clear();
    const QString dossier = choix_->dossier();
    if (dossier.isEmpty())
        return;
    QStringList motifs;
    for (const QString &m : txtSearchSpec->text().split(u';', Qt::SkipEmptyParts))
        if (!m.trimmed().isEmpty())
            motifs << m.trimmed();
    // Un dossier de milliers de fichiers ne doit pas figer la fenêtre.
    const QStringList noms =
        QDir(dossier).entryList(motifs, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    // Only the first limite_ names are shown.
    filList->addItems(noms.mid(0, limite_));
}

// Locks the folder choice and the pattern while a search runs, and turns cmdExit into a cancel
// button; the result lists stay enabled.
void frmFusion::activerPendantRecherche(bool recherche)
{
    choix_->volumes()->setEnabled(!recherche);
    choix_->arbre()->setEnabled(!recherche);
    txtSearchSpec->setEnabled(!recherche);
    cmdSearch->setEnabled(!recherche);
    picRecherche->setVisible(recherche);
    cmdExit->setText(recherche ? TexteAnnuler : TexteFermer);
}

void frmFusion::cmdSearch_Click()
{
    if (rechercheFaite_)
        reinitialiser();
    else
        rechercher();
}

// The enRecherche_ guard stops a second, nested search from starting through events processed
// inside the progress callback.
void frmFusion::rechercher()
{
    const QString racine = choix_->dossier();
    if (enRecherche_ || racine.isEmpty())
        return;
    lstFoundFiles->clear();
    lstAddFiles->clear();
    lblCount->setText(QStringLiteral("0"));
    lblCountSelect->setText(QStringLiteral("0"));
    lblCountFusion->setText(QStringLiteral("0"));
    cmdAjouter->setEnabled(false);
    cmdFusionner->setEnabled(false);

    // Flags are reset before any events are processed, so a cancel left over from an earlier
    // search cannot stop this one.
    enRecherche_ = true;
    annule_ = false;
    fermerApresRecherche_ = false;
    activerPendantRecherche(true);
    cmdExit->setFocus();

    // Le fichier global ouvert peut se trouver dans l'arbre : il est listé, pas coché.
    const QString global = QFileInfo(c_.NomFichier).fileName();
    int trouves = 0;
    int coches = 0;
    FinRecherche fin;
    {
        PointeurOccupe pointeur;
        QElapsedTimer depuisAffichage;
        depuisAffichage.start();
        // Chaque entrée est cochée avant d'entrer dans la liste : pas de signal par entrée.
        fin = ChercherFichiers(
            racine, txtSearchSpec->text(),
            [&] {
                // Throttle: the counter is redrawn and events handled at most once per
                // IntervalleAffichageMs.
                if (depuisAffichage.hasExpired(IntervalleAffichageMs)) {
                    lblCount->setText(QString::number(trouves));
                    QCoreApplication::processEvents();
                    depuisAffichage.restart();
                }
                return annule_;
            },
            [&](const QString &chemin) {
                // Paths are refused once limite_ entries exist: with a limite_ of 3, the fourth
                // path returns false and is not listed.
                if (trouves >= limite_)
                    return false;
                QListWidgetItem *entree = Entree(chemin);
                entree->setFlags(entree->flags() | Qt::ItemIsUserCheckable);
                const bool estLeGlobal =
                    !global.isEmpty() && QFileInfo(chemin).fileName().compare(global, Qt::CaseInsensitive) == 0;
                entree->setCheckState(estLeGlobal ? Qt::Unchecked : Qt::Checked);
                // coches counts the checked entries as they are added and becomes the initial
                // "selected" count.
                coches += estLeGlobal ? 0 : 1;
                lstFoundFiles->addItem(entree);
                ++trouves;
                return true;
            });
        // Ce que l'utilisateur a fait depuis le dernier affichage vaut encore
        // pour la recherche : un clic sur « Annuler » resté en file ne doit pas
        // tomber sur « Fermer ».
        lblCount->setText(QString::number(trouves));
        QCoreApplication::processEvents();
    }
    // The block has ended, so the busy cursor is already restored before the controls are
    // re-enabled.
    enRecherche_ = false;
    rechercheFaite_ = true;
    activerPendantRecherche(false);
    cmdSearch->setText(TexteReinitialiser);
    lblCountSelect->setText(QString::number(coches));
    cmdAjouter->setEnabled(coches > 0);

    // A close requested during the search was held back by reject; now that enRecherche_ is false,
    // calling reject really closes, and no message is shown.
    if (fermerApresRecherche_) {
        reject();
        return;
    }
    if (fin == FinRecherche::Interrompue)
        dialogues_.information(this, QStringLiteral("Tessera"), ListePleine);
    // Focus goes to the results when there are any, otherwise back to the search button.
    if (lstFoundFiles->count() > 0) {
        lstFoundFiles->setCurrentRow(0);
        lstFoundFiles->setFocus();
    } else {
        cmdSearch->setFocus();
    }
}

// Clears both result lists and counters and returns the tree to depart_ if it is still a
// directory, otherwise to DossierPropose(QString()). chkPresents is left as it was.
void frmFusion::reinitialiser()
{
    lstFoundFiles->clear();
    lstAddFiles->clear();
    lblCount->setText(QStringLiteral("0"));
    lblCountSelect->setText(QStringLiteral("0"));
    lblCountFusion->setText(QStringLiteral("0"));
    cmdSearch->setText(TexteRechercher);
    cmdExit->setText(TexteFermer);
    cmdAjouter->setEnabled(false);
    cmdFusionner->setEnabled(false);
    rechercheFaite_ = false;
    choix_->choisir(QFileInfo(depart_).isDir() ? depart_ : DossierPropose(QString()));
    choix_->arbre()->setFocus();
}

// Recounts every entry on each itemChanged rather than tracking deltas. Ajouter is re-enabled
// whenever at least one entry is checked; Fusionner is only turned off at zero, never turned on
// here.
void frmFusion::lstFoundFiles_ItemCheck()
{
    int coches = 0;
    for (int k = 0; k < lstFoundFiles->count(); ++k)
        coches += lstFoundFiles->item(k)->checkState() == Qt::Checked ? 1 : 0;
    lblCountSelect->setText(QString::number(coches));
    cmdAjouter->setEnabled(coches > 0);
    if (coches == 0)
        cmdFusionner->setEnabled(false);
}

// Rebuilds lstAddFiles from scratch with the checked entries, in list order, so repeated clicks
// never duplicate entries.
void frmFusion::cmdAjouter_Click()
{
    lstAddFiles->clear();
    int n = 0;
    for (int k = 0; k < lstFoundFiles->count(); ++k) {
        const QListWidgetItem *trouve = lstFoundFiles->item(k);
        if (trouve->checkState() != Qt::Checked)
            continue;
        lstAddFiles->addItem(Entree(trouve->data(Qt::UserRole).toString()));
        ++n;
    }
    QStringList ajoutes;
    for (int k = 0; k < lstAddFiles->count(); ++k)
        ajoutes << lstAddFiles->item(k)->data(Qt::UserRole).toString();
    // Overwrites any manual choice on each add: checked when FichiersDUneAutreAnnee says the added
    // files belong to another school year than the document.
    chkPresents->setChecked(FichiersDUneAutreAnnee(c_, ajoutes));
    lblCountFusion->setText(QString::number(n));
    // Ajouter stays disabled until a check changes again and lstFoundFiles_ItemCheck re-enables
    // it.
    cmdAjouter->setEnabled(false);
    cmdFusionner->setEnabled(n > 0);
    if (n > 0)
        cmdFusionner->setFocus();
}

void frmFusion::cmdFusionner_Click()
{
    // Disabled first so a repeated click cannot run this again before accept takes effect.
    cmdFusionner->setEnabled(false);
    fichiersAFusionner_.clear();
    for (int k = 0; k < lstAddFiles->count(); ++k)
        fichiersAFusionner_ << lstAddFiles->item(k)->data(Qt::UserRole).toString();
    accept();
}

// During a search this only asks it to stop and the window stays open; rechercher then restores
// the buttons.
void frmFusion::cmdExit_Click()
{
    if (enRecherche_)
        annule_ = true;
    else
        reject();
}

// Overrides QDialog::reject, so Escape, the close box and cmdExit all come through here.
void frmFusion::reject()
{
    // Pendant une recherche, Échap ou le cadre (QDialog::closeEvent passe
    // par ici) l'arrêtent d'abord ; la fenêtre se ferme quand elle a rendu la main.
    if (enRecherche_) {
        annule_ = true;
        fermerApresRecherche_ = true;
        return;
    }
    // Clearing fichiersAFusionner_ makes choisirFichiers return an empty list after any close
    // without confirmation.
    fichiersAFusionner_.clear();
    lstFoundFiles->clear();
    lstAddFiles->clear();
    QDialog::reject();
}

// A zero-delay timer runs selectAll after the current event has been handled, so a mouse press
// that gave focus cannot then move the cursor and undo the selection.
bool frmFusion::eventFilter(QObject *objet, QEvent *evenement)
{
    // Le type de fichiers se retape en entier : tout son texte est choisi
    // quand il prend le focus (après le clic, qui placerait le curseur).
    if (objet == txtSearchSpec && evenement->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtSearchSpec, &QLineEdit::selectAll);
    return QDialog::eventFilter(objet, evenement);
}
