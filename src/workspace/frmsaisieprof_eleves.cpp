// L'espace du professeur, côté élèves : la liste des classes (choisir, créer,
// renommer, enlever), la fiche de l'élève (modifier, ajouter, insérer,
// supprimer) et l'échange de listes d'élèves par le presse-papier.

#include "frmsaisieprof.h"

#include "classes.h"
#include "collage.h"
#include "commun/dialogues.h"
#include "commun/nommer.h"
#include "compet.h"
#include "document.h"
#include "fiche.h"
#include "grille.h"
#include "modification.h"
#include "modelegrille.h"
#include "validation.h"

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
#include <QVBoxLayout>

namespace {

const QString Titre = QStringLiteral("Tessera");


} // namespace

// ---------------------------------------------------------------- classes

QString frmSaisieProf::TexteIndiceClasse()
{
    return QStringLiteral("Si vous souhaitez modifier le nom d'une classe existante, vous devez le modifier puis "
                          "valider en appuyant sur 'Entrée'.")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Si vous souhaitez créer une classe (nouvelle), vous devez saisir un nom de classe différent "
                         "des noms existants puis cliquer sur 'Ajouter'.");
}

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
    cmbClasse->setInsertPolicy(QComboBox::NoInsert);
    // Pas de complétion : taper « 3 » ne doit pas devenir « 3A ».
    cmbClasse->setCompleter(nullptr);
    cmbClasse->lineEdit()->setAccessibleName(QStringLiteral("Classe"));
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

    connect(cmbClasse, &QComboBox::currentIndexChanged, this, &frmSaisieProf::classeChoisie);
    connect(cmbClasse, &QComboBox::editTextChanged, this, &frmSaisieProf::texteClasseModifie);
    connect(cmbClasse->lineEdit(), &QLineEdit::returnPressed, this, &frmSaisieProf::renommerClasse);
    connect(cmdAjouterClasse, &QPushButton::clicked, this, &frmSaisieProf::ajouterClasse);
    connect(cmdEnleverClasse, &QPushButton::clicked, this, &frmSaisieProf::enleverClasse);
    majBoutonsClasse();
}

void frmSaisieProf::rafraichirClasses()
{
    fixerListeClasses(RafraichirClasses(c_), classeAffichee());
}

void frmSaisieProf::fixerListeClasses(const QStringList &classes, const QString &classe)
{
    {
        const QSignalBlocker bloque(cmbClasse);
        cmbClasse->clear();
        cmbClasse->addItems(classes);
        const qsizetype index = classes.indexOf(classe);
        cmbClasse->setCurrentIndex(classes.isEmpty() ? -1 : int(qMax(qsizetype(0), index)));
        if (classes.isEmpty())
            cmbClasse->setEditText(QString());
    }
    c_.NbClasses = int(classes.size());
    classeChoisie(cmbClasse->currentIndex());
    choisirClasse(cmbClasse->currentIndex());
}

void frmSaisieProf::classeChoisie(int index)
{
    cacherFiche();
    classePrecedente_ = index >= 0 ? cmbClasse->itemText(index) : QString();
    majBoutonsClasse();
}

void frmSaisieProf::majBoutonsClasse()
{
    const bool texte = !cmbClasse->currentText().isEmpty();
    cmdAjouterClasse->setEnabled(texte);
    cmdEnleverClasse->setEnabled(cmbClasse->currentIndex() >= 0 && (cmbClasse->count() == 0 || texte));
}

void frmSaisieProf::texteClasseModifie(const QString &texte)
{
    majBoutonsClasse();
    if (!charge_ || indiceMontre_ || texte == classePrecedente_ || !cmbClasse->lineEdit()->hasFocus())
        return;
    // Une seule fois par fenêtre.
    indiceMontre_ = true;
    dialogues_.information(this, QStringLiteral("Important"), TexteIndiceClasse(), Icone::Avertissement);
    cmbClasse->lineEdit()->setFocus();
    cmbClasse->lineEdit()->end(false);
}

void frmSaisieProf::renommerClasse()
{
    const QString tape = NettoyerSaisie(cmbClasse->currentText().trimmed());
    if (tape.isEmpty())
        return;
    QStringList classes;
    for (int k = 0; k < cmbClasse->count(); ++k)
        classes << cmbClasse->itemText(k);
    // Un nom déjà pris choisit simplement cette classe : deux classes ne se
    // fusionnent jamais par un renommage.
    if (!classes.contains(tape)) {
        classes.append(tape);
        classes.removeAll(classePrecedente_);
        Modification m(QStringLiteral("Renommer la classe %1 en %2").arg(classePrecedente_, tape));
        if (RenommerClasse(c_, classePrecedente_, tape, &m))
            pousser(std::move(m));
    }
    classePrecedente_.clear();
    fixerListeClasses(classes, tape);
}

void frmSaisieProf::ajouterClasse()
{
    cacherFiche();
    const QString nom = NettoyerSaisie(cmbClasse->currentText().trimmed());
    if (nom.isEmpty())
        return;
    QStringList classes;
    for (int k = 0; k < cmbClasse->count(); ++k)
        classes << cmbClasse->itemText(k);
    if (classes.contains(nom)) {
        QApplication::beep();
        return;
    }
    Modification m(QStringLiteral("Créer la classe %1").arg(nom));
    const CompteRendu cr = CreerClasse(c_, nom, nullptr, &m);
    if (!cr) {
        if (!cr.message.isEmpty())
            dialogues_.information(this, Titre, cr.message, Icone::Critique);
        return;
    }
    classes.append(nom);
    fixerListeClasses(classes, nom);
    pousser(std::move(m));
}

void frmSaisieProf::enleverClasse()
{
    cacherFiche();
    const int index = cmbClasse->currentIndex();
    if (index < 0 || cmbClasse->count() == 0)
        return;
    const QString classe = cmbClasse->itemText(index);
    if (!dialogues_.question(this, QStringLiteral("Supprimer Classe..."), QuestionSupprimerClasse(classe)))
        return;
    Modification m(QStringLiteral("Supprimer la classe %1").arg(classe));
    SupprimerClasse(c_, classe, &m);
    QStringList classes;
    for (int k = 0; k < cmbClasse->count(); ++k)
        if (k != index)
            classes << cmbClasse->itemText(k);
    pousser(std::move(m));
    if (classes.isEmpty()) {
        // Plus aucune classe : plus de fichier attaché (les réglages gardent le
        // dernier chemin, et le fichier sur le disque n'a pas changé).
        c_.NomFichier.clear();
        fixerTitre();
    }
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
    for (QLineEdit *champ : {txtNomEleve, txtPrenomEleve, txtDateNaissance})
        champ->installEventFilter(this);
    connect(cmdValiderEleve, &QPushButton::clicked, this, &frmSaisieProf::validerFiche);
    connect(cmdAnnulerEleve, &QPushButton::clicked, this, &frmSaisieProf::annulerFiche);
    connect(cmdAjoutEleve, &QPushButton::clicked, this, [this] { ajouterEleve(false); });
    connect(cmdInsEleve, &QPushButton::clicked, this, [this] { ajouterEleve(true); });
    connect(cmdSuppEleve, &QPushButton::clicked, this, &frmSaisieProf::supprimerEleve);
    connect(cmdCopier, &QPushButton::clicked, this, &frmSaisieProf::copier);
    connect(cmdColler, &QPushButton::clicked, this, &frmSaisieProf::coller);
}

bool frmSaisieProf::ficheOuverte() const
{
    return picEleve->isVisible();
}

int frmSaisieProf::eleveDeLaFiche() const
{
    return c_.EleveCourant;
}

bool frmSaisieProf::pressePapierATexte() const
{
    const QMimeData *donnees = QGuiApplication::clipboard()->mimeData();
    return donnees && donnees->hasText();
}

void frmSaisieProf::ouvrirFiche(int eleve)
{
    if (eleve < 1 || eleve > c_.NbEleves)
        return;
    c_.EleveCourant = eleve;
    remplirFiche();
    picEleve->show();
    picEleve->raise();

    cmdColler->setEnabled(pressePapierATexte() || !tamponCopie_.isEmpty());
    txtNomEleve->setFocus();
    txtNomEleve->selectAll();
}

void frmSaisieProf::remplirFiche()
{
    const Eleve &e = c_.Eleves[c_.EleveCourant];
    sauveNom_ = e.Nom;
    sauvePrenom_ = e.Prenom;
    sauveDate_ = e.DateNaissance;
    txtNomEleve->setText(e.Nom);
    txtPrenomEleve->setText(e.Prenom);
    txtDateNaissance->setText(e.DateNaissance);
    txtClasse->setText(e.Classe);
    fraFiche->setTitle(QStringLiteral("Elève : %1").arg(e.NomComplet().trimmed()));
}

void frmSaisieProf::cacherFiche()
{
    if (picEleve && picEleve->isVisible()) {
        const bool avaitLeFocus = picEleve->isAncestorOf(QApplication::focusWidget());
        picEleve->hide();
        if (avaitLeFocus)
            MSGrille2->setFocus();
    }
}

void frmSaisieProf::reconstruire(int eleve)
{
    c_.NbElevesClasse = NbElevesDeClasse(c_, classeAffichee());
    construireGrille();
    const int ligne = int(modele_->eleves().indexOf(eleve));
    if (ligne >= 0) {
        MSGrille2->setCurrentIndex(modele_->index(ligne, 0));
        MSGrille2->scrollTo(modele_->index(ligne, 0));
    }
}

void frmSaisieProf::validerNom()
{
    PhotoFiches photo(c_, {c_.EleveCourant});
    Eleve &e = c_.Eleves[c_.EleveCourant];
    e.Classe = classeAffichee();
    e.Nom = NettoyerSaisie(txtNomEleve->text());
    txtNomEleve->setText(e.Nom);
    sauveNom_ = e.Nom;
    pousser(photo.terminer(c_, QStringLiteral("Modifier le nom de %1").arg(e.NomComplet())));
    modele_->rafraichir();
    txtPrenomEleve->setFocus();
    txtPrenomEleve->end(false);
}

void frmSaisieProf::validerPrenom()
{
    PhotoFiches photo(c_, {c_.EleveCourant});
    Eleve &e = c_.Eleves[c_.EleveCourant];
    e.Prenom = NettoyerSaisie(txtPrenomEleve->text());
    txtPrenomEleve->setText(e.Prenom);
    sauvePrenom_ = e.Prenom;
    pousser(photo.terminer(c_, QStringLiteral("Modifier le prénom de %1").arg(e.NomComplet())));
    modele_->rafraichir();
    txtDateNaissance->setFocus();
    txtDateNaissance->end(false);
}

void frmSaisieProf::validerDateNaissance()
{
    const auto date = LireDateNaissance(txtDateNaissance->text());
    if (!date) {
        // Une date impossible est refusée : la précédente revient.
        const QString tape = txtDateNaissance->text();
        txtDateNaissance->setText(sauveDate_);
        dialogues_.information(this, Titre, MessageDateNaissance(tape), Icone::Avertissement);
        txtDateNaissance->setFocus();
        txtDateNaissance->selectAll();
        return;
    }
    PhotoFiches photo(c_, {c_.EleveCourant});
    c_.Eleves[c_.EleveCourant].DateNaissance = *date;
    txtDateNaissance->setText(*date);
    sauveDate_ = *date;
    pousser(photo.terminer(
        c_, QStringLiteral("Modifier la date de naissance de %1").arg(c_.Eleves[c_.EleveCourant].NomComplet())));
    cacherFiche();
}

bool frmSaisieProf::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evenement)->key() == Qt::Key_Escape
        && (objet == txtNomEleve || objet == txtPrenomEleve || objet == txtDateNaissance)) {
        echapFiche(objet);
        return true;
    }
    return frmSaisie::eventFilter(objet, evenement);
}

void frmSaisieProf::echapFiche(QObject *champ)
{
    // Échap remet la valeur enregistrée du champ et ferme la fiche.
    Eleve &e = c_.Eleves[c_.EleveCourant];
    if (champ == txtNomEleve)
        e.Nom = sauveNom_;
    else if (champ == txtPrenomEleve)
        e.Prenom = sauvePrenom_;
    else
        e.DateNaissance = sauveDate_;
    modele_->rafraichir();
    cacherFiche();
}

void frmSaisieProf::validerFiche()
{
    const auto date = LireDateNaissance(txtDateNaissance->text());
    if (!date) {
        dialogues_.information(this, Titre, MessageDateNaissance(txtDateNaissance->text()), Icone::Avertissement);
        txtDateNaissance->setFocus();
        txtDateNaissance->selectAll();
        return;
    }
    PhotoFiches photo(c_, {c_.EleveCourant});
    Eleve &e = c_.Eleves[c_.EleveCourant];
    e.Classe = classeAffichee();
    e.Nom = NettoyerSaisie(txtNomEleve->text());
    e.Prenom = NettoyerSaisie(txtPrenomEleve->text());
    e.DateNaissance = *date;
    pousser(photo.terminer(c_, QStringLiteral("Modifier l'élève %1").arg(e.NomComplet())));
    modele_->rafraichir();
    cacherFiche();
}

void frmSaisieProf::annulerFiche()
{
    Eleve &e = c_.Eleves[c_.EleveCourant];
    e.Nom = sauveNom_;
    e.Prenom = sauvePrenom_;
    e.DateNaissance = sauveDate_;
    remplirFiche();
    modele_->rafraichir();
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
    const Identite identite{txtNomEleve->text(), txtPrenomEleve->text(), *date};
    const QString classe = classeAffichee();
    int fiche = c_.EleveCourant;
    Modification m(QStringLiteral("%1 l'élève %2 %3")
                       .arg(inserer ? QStringLiteral("Insérer") : QStringLiteral("Ajouter"), identite.nom,
                            identite.prenom));
    const CompteRendu cr = inserer ? InsererEleve(c_, c_.EleveCourant, classe, identite, &m)
                                   : AjouterEleve(c_, classe, identite, &fiche, &m);
    if (!cr) {
        dialogues_.information(this, Titre, cr.message, Icone::Critique);
        return;
    }
    c_.EleveCourant = fiche;
    pousser(std::move(m));
    cacherFiche();
    reconstruire(fiche);
}

void frmSaisieProf::supprimerEleve()
{
    const int i = c_.EleveCourant;
    Modification m(QStringLiteral("Supprimer l'élève %1").arg(c_.Eleves[i].NomComplet()));
    SupprimerEleve(c_, i, &m);
    c_.EleveCourant = 0;
    pousser(std::move(m));
    cacherFiche();
    reconstruire(qMin(i, c_.NbEleves));
    majBoutonsClasse();
}

// ---------------------------------------------------------------- presse-papier

void frmSaisieProf::copier()
{
    if (c_.EleveCourant < 1 || c_.EleveCourant > c_.NbEleves)
        return;
    // Chaque copie s'ajoute aux précédentes, jusqu'au prochain collage.
    tamponCopie_ += LigneCopiee(c_.Eleves[c_.EleveCourant]);
    QClipboard *pressePapier = QGuiApplication::clipboard();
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
    cacherFiche();
    const QString classe = classeAffichee();
    const int premiere = c_.EleveCourant;
    int ecrites = 0;
    Modification m(QStringLiteral("Coller des élèves dans la classe %1").arg(classe));
    const CompteRendu cr = Coller(c_, classe, premiere, DecouperCollage(texte), &ecrites, &m);
    if (!cr) {
        // Rien n'a été collé : le presse-papier garde son texte.
        dialogues_.information(this, Titre, QStringLiteral("Collage impossible") + QStringLiteral("\r\n") + cr.message,
                               Icone::Avertissement);
        return;
    }
    pousser(std::move(m));
    QGuiApplication::clipboard()->clear();
    tamponCopie_.clear();
    cmdColler->setEnabled(false);
    reconstruire(premiere);
}
