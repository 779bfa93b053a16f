// L'espace du professeur, côté élèves : la liste des classes (choisir, créer,
// renommer, enlever), la fiche de l'élève (modifier, ajouter, insérer,
// supprimer) et l'échange de listes d'élèves par le presse-papier.

#include "workspace/frmsaisieprof.h"

#include "commun/dialogues.h"
#include "commun/nommer.h"
#include "model/classes.h"
#include "model/collage.h"
#include "model/compet.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "model/fiche.h"
#include "model/modification.h"
#include "model/validation.h"
#include "workspace/grille.h"
#include "workspace/modelegrille.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// Title of the message boxes this file shows for a refused date, a failed class creation,
// insertion or paste.
const QString Titre = QStringLiteral("Tessera");


} // namespace

// ---------------------------------------------------------------- classes

QString frmSaisieProf::TexteIndiceClasse()
{
    // Shown at most once per window, by texteClasseModifie, the first time the teacher types a
    // different name in the class box; the two paragraphs are separated by CR LF.
    return QStringLiteral("Si vous souhaitez modifier le nom d'une classe existante, vous devez le modifier puis "
                          "valider en appuyant sur 'Entrée'.")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Si vous souhaitez créer une classe (nouvelle), vous devez saisir un nom de classe différent "
                         "des noms existants puis cliquer sur 'Ajouter'.");
}

// Question asked by enleverClasse before anything is removed; the class name is inserted as is,
// between the two fixed parts.
QString frmSaisieProf::QuestionSupprimerClasse(const QString &classe)
{
    return QStringLiteral("Confirmez votre choix ! Voulez-vous supprimer tous les élèves de la classe de : ") + classe
        + QStringLiteral(" ? ");
}

void frmSaisieProf::construireClasses()
{
    // La liste des classes se modifie en place : un nom tapé puis Entrée
    // renomme la classe choisie ; « Ajouter » crée une classe de ce nom.
    cmbClasse->setEditable(true);
    // With NoInsert, Enter never makes the combo add the typed text as a new item on its own;
    // renommerClasse and ajouterClasse decide what the list holds and rebuild it through
    // fixerListeClasses.
    cmbClasse->setInsertPolicy(QComboBox::NoInsert);
    // Pas de complétion : taper « 3 » ne doit pas devenir « 3A ».
    cmbClasse->setCompleter(nullptr);
    cmbClasse->lineEdit()->setAccessibleName(QStringLiteral("Classe"));
    // The edit field gets an invisible label as well as an accessible name, so it is announced as
    // the class field even though no visible label is attached to it.
    EtiquetteInvisible(cmbClasse->lineEdit(), QStringLiteral("Classe"));
    cmdAjouterClasse = Bouton(this, QStringLiteral("cmdAjouterClasse"), QStringLiteral("A&jouter"),
                              QStringLiteral("Créer une classe du nom tapé"));
    // « Enlever », « Copier » et « Coller » n'ont pas de raccourci Alt : toutes
    // leurs lettres servent déjà dans la fenêtre, et deux raccourcis identiques
    // ne font que désigner leurs boutons tour à tour, sans en actionner aucun.
    cmdEnleverClasse = Bouton(this, QStringLiteral("cmdEnleverClasse"), QStringLiteral("Enlever"),
                              QStringLiteral("Supprimer la classe choisie et tous ses élèves"));
    // À côté de la liste des classes.
    auto *boutons = new QHBoxLayout;
    boutons->setSpacing(4);
    boutons->addWidget(cmdAjouterClasse);
    boutons->addWidget(cmdEnleverClasse);
    ajouterAuxChoix(boutons, 0, 5);
    setTabOrder(cmbClasse, cmdAjouterClasse);
    setTabOrder(cmdAjouterClasse, cmdEnleverClasse);

    // Each change of chosen item records its name in classePrecedente_, which renommerClasse later
    // uses as the old name of the class being renamed.
    connect(cmbClasse, &QComboBox::currentIndexChanged, this, &frmSaisieProf::classeChoisie);
    // Les boutons suivent le texte, d'où qu'il vienne ; l'avertissement ne
    // vient que d'une frappe (choisir une classe dans la liste change aussi
    // le texte, sans rien renommer).
    connect(cmbClasse, &QComboBox::editTextChanged, this, &frmSaisieProf::majBoutonsClasse);
    // textEdited fires only for keyboard input, unlike editTextChanged, so picking an item in the
    // list never triggers the one-time hint.
    connect(cmbClasse->lineEdit(), &QLineEdit::textEdited, this, &frmSaisieProf::texteClasseModifie);
    connect(cmbClasse->lineEdit(), &QLineEdit::returnPressed, this, &frmSaisieProf::renommerClasse);
    connect(cmdAjouterClasse, &QPushButton::clicked, this, &frmSaisieProf::ajouterClasse);
    connect(cmdEnleverClasse, &QPushButton::clicked, this, &frmSaisieProf::enleverClasse);
    // Sets the buttons' initial enabled state before any text or class exists, since no signal has
    // fired yet.
    majBoutonsClasse();
}

// Example: the list was ["3A","3B","4A"] with "4A" (index 2) shown, and the document now holds
// ["3A","3B"]; "4A" is gone, qBound clamps 2 to 1 and "3B" is chosen. With no class left, the name
// is kept and fixerListeClasses empties the box.
void frmSaisieProf::rafraichirClasses()
{
    // Les classes du document, dans l'ordre de leurs premiers élèves ; la classe
    // montrée reste choisie quand elle existe encore, sinon sa voisine.
    const QStringList classes = ListeClasses(c_);
    // classeVoulue_ wins over the shown class for this one refresh only, hence it is cleared right
    // away.
    QString choisie = classeVoulue_.isEmpty() ? classeAffichee() : classeVoulue_;
    classeVoulue_.clear();
    if (!classes.contains(choisie) && !classes.isEmpty())
        choisie = classes[qBound(0, cmbClasse->currentIndex(), int(classes.size()) - 1)];
    fixerListeClasses(classes, choisie);
}

// Reads back the items in their displayed order, which is the window's own order rather than the
// document's.
QStringList frmSaisieProf::classesDeLaListe() const
{
    QStringList classes;
    for (int k = 0; k < cmbClasse->count(); ++k)
        classes << cmbClasse->itemText(k);
    return classes;
}

void frmSaisieProf::fixerListeClasses(const QStringList &classes, const QString &classe)
{
    {
        // Signals are blocked while the items are cleared and refilled, so classeChoisie is not
        // called for each intermediate index (-1 after clear, 0 after the first add) but once
        // below with the final one.
        const QSignalBlocker bloque(cmbClasse);
        cmbClasse->clear();
        cmbClasse->addItems(classes);
        const qsizetype index = classes.indexOf(classe);
        // When the wanted class is absent, indexOf gives -1 and qMax turns it into 0: with
        // ["3A","3B"] and "5C", "3A" is chosen. An empty list gives -1.
        cmbClasse->setCurrentIndex(classes.isEmpty() ? -1 : int(qMax(qsizetype(0), index)));
        // With no class left, the edit field is also emptied, so majBoutonsClasse then disables
        // both buttons.
        if (classes.isEmpty())
            cmbClasse->setEditText(QString());
    }
    // classeChoisie runs first so classePrecedente_ and the buttons match the new choice, then
    // choisirClasse receives the same index.
    classeChoisie(cmbClasse->currentIndex());
    choisirClasse(cmbClasse->currentIndex());
}

void frmSaisieProf::documentChange(Modification::Parties parties)
{
    // La fiche reste ouverte sur ce qu'elle vient de changer ; tout autre
    // changement (une annulation, une classe enlevée) la referme.
    if (!ficheEnCours_)
        cacherFiche();
    if (parties & (Modification::Partie::Identites | Modification::Partie::Fiches)) {
        // La liste des classes a son ordre à elle, que tiennent les opérations
        // de la fenêtre (une classe renommée vient en dernier, une classe
        // vidée reste) ; une annulation la refait d'après le document. Puis
        // la grille de la classe montrée se refait.
        if (listeTenue_)
            construireGrille();
        else
            rafraichirClasses();
        // Identities, fiches and results are handled here, so they are masked off before the base
        // class handles whatever parts remain.
        parties &= ~Modification::Parties(Modification::Partie::Identites | Modification::Partie::Fiches
                                          | Modification::Partie::Resultats);
    }
    frmSaisie::documentChange(parties);
    // Runs last, once the list and its current index have settled.
    majBoutonsClasse();
}

void frmSaisieProf::classeChoisie(int index)
{
    // A class switch closes the fiche, since it belongs to a student of the previous class; a
    // change made by the fiche itself does not.
    if (!ficheEnCours_)
        cacherFiche();
    classePrecedente_ = index >= 0 ? cmbClasse->itemText(index) : QString();
    majBoutonsClasse();
}

void frmSaisieProf::majBoutonsClasse()
{
    const bool texte = !cmbClasse->currentText().isEmpty();
    cmdAjouterClasse->setEnabled(texte);
    // Enlever needs a chosen class; with one chosen the list cannot be empty, so in practice it
    // also needs non-empty text.
    cmdEnleverClasse->setEnabled(cmbClasse->currentIndex() >= 0 && (cmbClasse->count() == 0 || texte));
}

void frmSaisieProf::texteClasseModifie(const QString &texte)
{
    // Nothing is shown while the document is still loading, once the hint has appeared, or while
    // the typed text still equals the chosen class name.
    if (!charge_ || indiceMontre_ || texte == classePrecedente_)
        return;
    // Une seule fois par fenêtre.
    indiceMontre_ = true;
    dialogues_.information(this, QStringLiteral("Important"), TexteIndiceClasse(), Icone::Avertissement);
    // The message box took the focus; it goes back to the edit field with the cursor after the
    // typed text, without selecting it, so typing continues where it stopped.
    cmbClasse->lineEdit()->setFocus();
    cmbClasse->lineEdit()->end(false);
}

void frmSaisieProf::renommerClasse()
{
    // The typed name is trimmed and cleaned before use; an empty result, e.g. only spaces, renames
    // nothing.
    const QString tape = NettoyerSaisie(cmbClasse->currentText().trimmed());
    if (tape.isEmpty())
        return;
    const QString ancienne = classePrecedente_;
    QStringList classes = classesDeLaListe();
    // Un nom déjà pris choisit simplement cette classe : deux classes ne se
    // fusionnent jamais par un renommage.
    if (!classes.contains(tape)) {
        // The renamed class moves to the end: renaming "3A" to "5A" in ["3A","3B","4A"] gives
        // ["3B","4A","5A"].
        classes.append(tape);
        classes.removeAll(ancienne);
        // Keeps documentChange from rebuilding the list from the document, which would lose this
        // order.
        const QScopedValueRollback tenue(listeTenue_, true);
        document_.modifier([&](Compet &c) {
            Modification m(QStringLiteral("Renommer la classe %1 en %2").arg(ancienne, tape));
            RenommerClasse(c, ancienne, tape, &m);
            return m;
        });
    }
    // fixerListeClasses sets classePrecedente_ again through classeChoisie, this time to the new
    // name.
    classePrecedente_.clear();
    fixerListeClasses(classes, tape);
}

void frmSaisieProf::ajouterClasse()
{
    cacherFiche();
    const QString nom = NettoyerSaisie(cmbClasse->currentText().trimmed());
    if (nom.isEmpty())
        return;
    QStringList classes = classesDeLaListe();
    // An existing name only beeps: the list and the document stay unchanged.
    if (classes.contains(nom)) {
        QApplication::beep();
        return;
    }
    CompteRendu cr;
    {
        // The rollback is scoped to this block so listeTenue_ is false again before the failure
        // message and the list update.
        const QScopedValueRollback tenue(listeTenue_, true);
        document_.modifier([&](Compet &c) {
            Modification m(QStringLiteral("Créer la classe %1").arg(nom));
            cr = CreerClasse(c, nom, nullptr, &m);
            return m;
        });
    }
    // A failure message appears only when CreerClasse gave one; an empty message fails silently.
    if (!cr) {
        if (!cr.message.isEmpty())
            dialogues_.information(this, Titre, cr.message, Icone::Critique);
        return;
    }
    // The new class goes at the end of the window's list and becomes the chosen class.
    classes.append(nom);
    fixerListeClasses(classes, nom);
}

void frmSaisieProf::enleverClasse()
{
    cacherFiche();
    const int index = cmbClasse->currentIndex();
    // Enlever is enabled only with a chosen class, but the check keeps a stray call from removing
    // anything.
    if (index < 0 || cmbClasse->count() == 0)
        return;
    const QString classe = cmbClasse->itemText(index);
    if (!dialogues_.question(this, QStringLiteral("Supprimer Classe..."), QuestionSupprimerClasse(classe)))
        return;
    {
        const QScopedValueRollback tenue(listeTenue_, true);
        document_.modifier([&classe](Compet &c) {
            Modification m(QStringLiteral("Supprimer la classe %1").arg(classe));
            SupprimerClasse(c, classe, &m);
            return m;
        });
    }
    // Because listeTenue_ made documentChange only rebuild the grid, the combo still holds the
    // removed class here, and index still points at it.
    QStringList classes = classesDeLaListe();
    classes.removeAt(index);
    if (classes.isEmpty()) {
        // Plus aucune classe : plus de fichier attaché (les réglages gardent le
        // dernier chemin, et le fichier sur le disque n'a pas changé).
        document_.detacher();
    }
    // The class that took the removed one's place is chosen, else the previous one: from
    // ["3A","3B","4A"], removing index 1 chooses "4A" and removing index 2 chooses "3B"; removing
    // the only class gives an empty name.
    fixerListeClasses(classes, index < classes.size() ? classes[index] : classes.value(index - 1));
}

// ---------------------------------------------------------------- fiche de l'élève

void frmSaisieProf::construireFiche()
{
    picEleve = Nommer(new QFrame(this), QStringLiteral("picEleve"));
    picEleve->setFrameShape(QFrame::StyledPanel);
    fraFiche = Nommer(new QGroupBox(QStringLiteral("Elève"), picEleve), QStringLiteral("fraFiche"));
    txtNomEleve = Nommer(new QLineEdit(fraFiche), QStringLiteral("txtNomEleve"));
    txtPrenomEleve = Nommer(new QLineEdit(fraFiche), QStringLiteral("txtPrenomEleve"));
    txtDateNaissance = Nommer(new QLineEdit(fraFiche), QStringLiteral("txtDateNaissance"));
    txtClasse = Nommer(new QLineEdit(fraFiche), QStringLiteral("txtClasse"));
    // The class field cannot be edited: modifierFiche always writes the shown class into the
    // student.
    txtClasse->setReadOnly(true);
    txtDateNaissance->setPlaceholderText(QStringLiteral("jj/mm/aaaa"));
    txtDateNaissance->setToolTip(QStringLiteral("Date de naissance sous la forme jj/mm/aaaa"));
    auto *formulaire = new QFormLayout;
    formulaire->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Des raccourcis qui ne croisent pas ceux du menu (N, P, ...).
    formulaire->addRow(QStringLiteral("No&m :"), txtNomEleve);
    formulaire->addRow(QStringLiteral("Prénom :"), txtPrenomEleve);
    formulaire->addRow(QStringLiteral("&Date de naissance :"), txtDateNaissance);
    formulaire->addRow(QStringLiteral("Classe :"), txtClasse);
    txtClasse->setAccessibleName(QStringLiteral("Classe de l'élève"));

    cmdValiderEleve = Bouton(fraFiche, QStringLiteral("cmdValiderEleve"), QStringLiteral("&Valider"),
                             QStringLiteral("Enregistrer le nom, le prénom et la date de naissance"));
    cmdAnnulerEleve = Bouton(fraFiche, QStringLiteral("cmdAnnulerEleve"), QStringLiteral("Annuler"),
                             QStringLiteral("Remettre les valeurs précédentes et fermer la fiche (Échap)"));
    cmdAjoutEleve = Bouton(fraFiche, QStringLiteral("cmdAjoutEleve"), QStringLiteral("Ajouter en &fin"),
                           QStringLiteral("Ajouter cet élève à la fin de la classe"));
    cmdInsEleve = Bouton(fraFiche, QStringLiteral("cmdInsEleve"), QStringLiteral("&Insérer"),
                         QStringLiteral("Insérer cet élève avant l'élève de la fiche"));
    cmdSuppEleve = Bouton(fraFiche, QStringLiteral("cmdSuppEleve"), QStringLiteral("&Supprimer"),
                          QStringLiteral("Supprimer l'élève de la fiche, avec ses résultats"));
    cmdCopier = Bouton(fraFiche, QStringLiteral("cmdCopier"), QStringLiteral("Copier"),
                       QStringLiteral("Copier l'élève (nom, prénom, date de naissance) dans le presse-papier"));
    cmdColler = Bouton(fraFiche, QStringLiteral("cmdColler"), QStringLiteral("Coller"),
                       QStringLiteral("Coller des élèves « Nom ; Prénom ; Date de naissance » à partir de cet "
                                      "élève"));
    auto *boutons = new QGridLayout;
    boutons->addWidget(cmdValiderEleve, 0, 0);
    boutons->addWidget(cmdAnnulerEleve, 0, 1);
    boutons->addWidget(cmdAjoutEleve, 1, 0);
    boutons->addWidget(cmdInsEleve, 1, 1);
    boutons->addWidget(cmdSuppEleve, 2, 0, 1, 2);
    boutons->addWidget(cmdCopier, 3, 0);
    boutons->addWidget(cmdColler, 3, 1);

    auto *fiche = new QVBoxLayout(fraFiche);
    fiche->addLayout(formulaire);
    fiche->addLayout(boutons);
    fiche->addStretch(1);
    auto *cadre = new QVBoxLayout(picEleve);
    cadre->setContentsMargins(4, 4, 4, 4);
    cadre->addWidget(fraFiche);
    // The panel is hidden until ouvrirFiche shows it and keeps a fixed width, so opening it does
    // not resize the grid's columns.
    picEleve->setFixedWidth(270);
    picEleve->hide();

    // À droite de la grille.
    ajouterACoteDeLaGrille(picEleve);

    setTabOrder(txtNomEleve, txtPrenomEleve);
    setTabOrder(txtPrenomEleve, txtDateNaissance);
    setTabOrder(txtDateNaissance, cmdValiderEleve);
    setTabOrder(cmdValiderEleve, cmdAnnulerEleve);
    setTabOrder(cmdAnnulerEleve, cmdAjoutEleve);
    setTabOrder(cmdAjoutEleve, cmdInsEleve);
    setTabOrder(cmdInsEleve, cmdSuppEleve);
    setTabOrder(cmdSuppEleve, cmdCopier);
    setTabOrder(cmdCopier, cmdColler);

    connect(txtNomEleve, &QLineEdit::returnPressed, this, &frmSaisieProf::validerNom);
    connect(txtPrenomEleve, &QLineEdit::returnPressed, this, &frmSaisieProf::validerPrenom);
    connect(txtDateNaissance, &QLineEdit::returnPressed, this, &frmSaisieProf::validerDateNaissance);
    // The filter lets eventFilter catch Escape and the undo and redo shortcuts in these three
    // fields.
    for (QLineEdit *champ : {txtNomEleve, txtPrenomEleve, txtDateNaissance})
        champ->installEventFilter(this);
    connect(cmdValiderEleve, &QPushButton::clicked, this, &frmSaisieProf::validerFiche);
    connect(cmdAnnulerEleve, &QPushButton::clicked, this, &frmSaisieProf::annulerFiche);
    // Both buttons share one slot: false appends at the end of the class, true inserts at the
    // fiche's position.
    connect(cmdAjoutEleve, &QPushButton::clicked, this, [this] { ajouterEleve(false); });
    connect(cmdInsEleve, &QPushButton::clicked, this, [this] { ajouterEleve(true); });
    connect(cmdSuppEleve, &QPushButton::clicked, this, &frmSaisieProf::supprimerEleve);
    connect(cmdCopier, &QPushButton::clicked, this, &frmSaisieProf::copier);
    connect(cmdColler, &QPushButton::clicked, this, &frmSaisieProf::coller);
}

bool frmSaisieProf::ficheOuverte() const
{
    // Goes by the panel's visibility, not eleveFiche_, which keeps its last number after
    // cacherFiche hides the panel.
    return picEleve->isVisible();
}

int frmSaisieProf::eleveDeLaFiche() const
{
    return eleveFiche_;
}

bool frmSaisieProf::pressePapierATexte() const
{
    // mimeData may be null, hence the check before hasText.
    const QMimeData *donnees = QGuiApplication::clipboard()->mimeData();
    return donnees && donnees->hasText();
}

void frmSaisieProf::ouvrirFiche(int eleve)
{
    // Students are numbered from 1 to NbEleves; any other number leaves the fiche as it was.
    if (eleve < 1 || eleve > c_.NbEleves)
        return;
    eleveFiche_ = eleve;
    remplirFiche();
    picEleve->show();
    picEleve->raise();

    // Coller is available when the clipboard holds text or this window still has copies waiting in
    // tamponCopie_.
    cmdColler->setEnabled(pressePapierATexte() || !tamponCopie_.isEmpty());
    txtNomEleve->setFocus();
    txtNomEleve->selectAll();
}

void frmSaisieProf::remplirFiche()
{
    // Reads eleveFiche_ without checking it, so callers set it to a valid number first, as
    // ouvrirFiche does.
    const Eleve &e = c_.Eleves[eleveFiche_];
    txtNomEleve->setText(e.Nom);
    txtPrenomEleve->setText(e.Prenom);
    txtDateNaissance->setText(e.DateNaissance);
    txtClasse->setText(e.Classe);
    fraFiche->setTitle(QStringLiteral("Elève : %1").arg(e.NomComplet().trimmed()));
}

void frmSaisieProf::cacherFiche()
{
    // The null check lets documentChange and the class slots call this before construireFiche has
    // built the panel.
    if (picEleve && picEleve->isVisible()) {
        const bool avaitLeFocus = picEleve->isAncestorOf(QApplication::focusWidget());
        picEleve->hide();
        // Focus goes to the grid only when it was inside the hidden panel, so the keyboard stays
        // on the grid rather than wherever Qt would send it.
        if (avaitLeFocus)
            MSGrille2->setFocus();
    }
}

void frmSaisieProf::choisirLigne(int eleve)
{
    // Student numbers map to grid rows through the model's list; a student not shown, e.g. from
    // another class or number 0, selects nothing.
    const int ligne = int(modele_->eleves().indexOf(eleve));
    if (ligne >= 0) {
        MSGrille2->setCurrentIndex(modele_->index(ligne, 0));
        MSGrille2->scrollTo(modele_->index(ligne, 0));
    }
}

void frmSaisieProf::modifierFiche(const QString &texte, bool nom, bool prenom, const QString *date)
{
    const int i = eleveFiche_;
    const QString classe = classeAffichee();
    const QString nouveauNom = NettoyerSaisie(txtNomEleve->text());
    const QString nouveauPrenom = NettoyerSaisie(txtPrenomEleve->text());
    // Both flags hold for the whole change: ficheEnCours_ keeps the fiche open through
    // documentChange, and listeTenue_ keeps the class list's order.
    const QScopedValueRollback enCours(ficheEnCours_, true);
    const QScopedValueRollback tenue(listeTenue_, true);
    document_.modifier([&](Compet &c) {
        // The snapshot of student i lets terminer build the undoable change, labelled with the
        // student's name after the edit.
        PhotoFiches photo(c, {i});
        Eleve &e = c.Eleves[i];
        // Each save also moves the student into the shown class.
        e.Classe = classe;
        if (nom)
            e.Nom = nouveauNom;
        if (prenom)
            e.Prenom = nouveauPrenom;
        if (date)
            e.DateNaissance = *date;
        return photo.terminer(c, texte.arg(e.NomComplet()));
    });
    // The title is read back from c_ after the change, so it shows the name as stored.
    fraFiche->setTitle(QStringLiteral("Elève : %1").arg(c_.Eleves[i].NomComplet().trimmed()));
}

void frmSaisieProf::validerNom()
{
    modifierFiche(QStringLiteral("Modifier le nom de %1"), true, false, nullptr);
    // The field shows the stored name, cleaned of what NettoyerSaisie removes, before Enter moves
    // on to the first name.
    txtNomEleve->setText(c_.Eleves[eleveFiche_].Nom);
    txtPrenomEleve->setFocus();
    txtPrenomEleve->end(false);
}

void frmSaisieProf::validerPrenom()
{
    modifierFiche(QStringLiteral("Modifier le prénom de %1"), false, true, nullptr);
    txtPrenomEleve->setText(c_.Eleves[eleveFiche_].Prenom);
    txtDateNaissance->setFocus();
    txtDateNaissance->end(false);
}

void frmSaisieProf::validerDateNaissance()
{
    const auto date = LireDateNaissance(txtDateNaissance->text());
    if (!date) {
        // Une date impossible est refusée : la précédente revient.
        const QString tape = txtDateNaissance->text();
        txtDateNaissance->setText(c_.Eleves[eleveFiche_].DateNaissance);
        dialogues_.information(this, Titre, MessageDateNaissance(tape), Icone::Avertissement);
        txtDateNaissance->setFocus();
        txtDateNaissance->selectAll();
        return;
    }
    // Unlike name and first name, a valid date closes the fiche once it is saved.
    modifierFiche(QStringLiteral("Modifier la date de naissance de %1"), false, false, &*date);
    cacherFiche();
}

bool frmSaisieProf::eventFilter(QObject *objet, QEvent *evenement)
{
    const bool champFiche = objet == txtNomEleve || objet == txtPrenomEleve || objet == txtDateNaissance;
    // Escape is consumed in any of the three fields, so it never reaches the window.
    if (champFiche && evenement->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(evenement)->key() == Qt::Key_Escape) {
        echapFiche(objet);
        return true;
    }
    // Ctrl+Z et Ctrl+Y dans un champ de la fiche : le champ défait sa propre
    // saisie s'il en a une, sinon c'est le document qui annule ou rétablit.
    if (champFiche && evenement->type() == QEvent::ShortcutOverride) {
        const auto *touche = static_cast<QKeyEvent *>(evenement);
        const auto *champ = static_cast<QLineEdit *>(objet);
        const bool defaire = touche->matches(QKeySequence::Undo);
        const bool refaire = touche->matches(QKeySequence::Redo)
            || QKeySequence(touche->keyCombination()) == QKeySequence(Qt::CTRL | Qt::Key_Y);
        if ((defaire && !champ->isUndoAvailable()) || (refaire && !champ->isRedoAvailable()))
            return true;  // non acceptée : le raccourci de la fenêtre la prend
    }
    return frmSaisie::eventFilter(objet, evenement);
}

// The field that received Escape plays no part: every field closes the fiche the same way.
void frmSaisieProf::echapFiche(QObject *)
{
    // Échap oublie ce qui est tapé sans être validé et ferme la fiche.
    cacherFiche();
}

void frmSaisieProf::validerFiche()
{
    // The date is checked first, so an invalid date saves neither the name nor the first name.
    const auto date = LireDateNaissance(txtDateNaissance->text());
    if (!date) {
        dialogues_.information(this, Titre, MessageDateNaissance(txtDateNaissance->text()), Icone::Avertissement);
        txtDateNaissance->setFocus();
        txtDateNaissance->selectAll();
        return;
    }
    // Name, first name and date go in as a single change, undone in one step.
    modifierFiche(QStringLiteral("Modifier l'élève %1"), true, true, &*date);
    cacherFiche();
}

void frmSaisieProf::annulerFiche()
{
    // Rien de ce qui est tapé sans être validé n'a atteint le document.
    cacherFiche();
}

void frmSaisieProf::ajouterEleve(bool inserer)
{
    const auto date = LireDateNaissance(txtDateNaissance->text());
    if (!date) {
        dialogues_.information(this, Titre, MessageDateNaissance(txtDateNaissance->text()), Icone::Avertissement);
        txtDateNaissance->setFocus();
        return;
    }
    // The name and first name are taken from the fields as typed; the date is the parsed one.
    const Identite identite{txtNomEleve->text(), txtPrenomEleve->text(), *date};
    const QString classe = classeAffichee();
    const int position = eleveFiche_;
    // AjouterEleve writes the new student's number into fiche; for an insertion fiche keeps
    // position, and that row is selected afterwards.
    int fiche = position;
    CompteRendu cr;
    const QScopedValueRollback tenue(listeTenue_, true);
    document_.modifier([&](Compet &c) {
        Modification m(QStringLiteral("%1 l'élève %2 %3")
                           .arg(inserer ? QStringLiteral("Insérer") : QStringLiteral("Ajouter"), identite.nom,
                                identite.prenom));
        cr = inserer ? InsererEleve(c, position, classe, identite, &m) : AjouterEleve(c, classe, identite, &fiche, &m);
        return m;
    });
    // On failure the fiche stays open with what was typed, so the teacher can correct it.
    if (!cr) {
        dialogues_.information(this, Titre, cr.message, Icone::Critique);
        return;
    }
    cacherFiche();
    choisirLigne(fiche);
}

void frmSaisieProf::supprimerEleve()
{
    const int i = eleveFiche_;
    const QScopedValueRollback tenue(listeTenue_, true);
    document_.modifier([i](Compet &c) {
        // The name is read inside the change, before SupprimerEleve removes the student, so the
        // undo label can still show it.
        Modification m(QStringLiteral("Supprimer l'élève %1").arg(c.Eleves[i].NomComplet()));
        SupprimerEleve(c, i, &m);
        return m;
    });
    eleveFiche_ = 0;
    cacherFiche();
    // The selection stays at the same number, limited to the new count: deleting 10 of 10 selects
    // 9; deleting 4 of 10 selects the student now numbered 4.
    choisirLigne(qMin(i, c_.NbEleves));
}

// ---------------------------------------------------------------- presse-papier

void frmSaisieProf::copier()
{
    if (eleveFiche_ < 1 || eleveFiche_ > c_.NbEleves)
        return;
    // Chaque copie s'ajoute aux précédentes, jusqu'au prochain collage.
    tamponCopie_ += LigneCopiee(c_.Eleves[eleveFiche_]);
    QClipboard *pressePapier = QGuiApplication::clipboard();
    // The clipboard is cleared before being set, so it holds only the accumulated text.
    pressePapier->clear();
    pressePapier->setText(tamponCopie_);
    cmdColler->setEnabled(true);
}

void frmSaisieProf::coller()
{
    if (!pressePapierATexte()) {
        dialogues_.information(this, QStringLiteral("Presse-papier"), QStringLiteral("Collage incompatible ! "),
                               Icone::Critique);
        return;
    }
    const QString texte = QGuiApplication::clipboard()->text();
    if (texte.isEmpty())
        return;
    // The fiche is hidden first, but eleveFiche_ keeps its number, which is where the paste
    // starts.
    cacherFiche();
    const QString classe = classeAffichee();
    const int premiere = eleveFiche_;
    // DecouperCollage splits the text into identities, which Coller places from student premiere
    // on, in the shown class.
    const QList<Identite> lignes = DecouperCollage(texte);
    CompteRendu cr;
    const QScopedValueRollback tenue(listeTenue_, true);
    document_.modifier([&](Compet &c) {
        Modification m(QStringLiteral("Coller des élèves dans la classe %1").arg(classe));
        cr = Coller(c, classe, premiere, lignes, nullptr, &m);
        return m;
    });
    if (!cr) {
        // Rien n'a été collé : le presse-papier garde son texte.
        dialogues_.information(this, Titre, QStringLiteral("Collage impossible") + QStringLiteral("\r\n") + cr.message,
                               Icone::Avertissement);
        return;
    }
    // After a paste the clipboard, the copy buffer and the Coller button are reset, so the next
    // copies start a new list.
    QGuiApplication::clipboard()->clear();
    tamponCopie_.clear();
    cmdColler->setEnabled(false);
    choisirLigne(premiere);
}
