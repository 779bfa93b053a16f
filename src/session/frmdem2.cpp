#include "session/frmdem2.h"

#include "model/documentouvert.h"

#include "commun/dialogues.h"
#include "commun/nommer.h"
#include "model/cheminseleve.h"
#include "model/document.h"
#include "model/fichierglobal.h"
#include "model/reglages.h"
#include "model/repertoires.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <initializer_list>

namespace {

const QString Titre = QStringLiteral("Tessera");
const QString MessageDifferents =
    QStringLiteral("Les deux mots de passe tapés sont différents : tapez à nouveau la confirmation.");
const QString MessagePasseFaux = QStringLiteral("Ce mot de passe n'est pas le bon : tapez-le à nouveau.");

// Taille d'ouverture : les deux dispositions y tiennent sans rien couper.
constexpr QSize TailleFenetre(620, 460);

// Les sauts de ligne « \r\n » des textes deviennent « \n » dans une étiquette.
QString ConseilEleve()
{
    return QStringLiteral("Faites apparaître la liste des classes en cliquant sur la flèche et sélectionnez votre classe.")
        + u'\n' + QStringLiteral(" Sélectionnez votre nom et tapez votre date de naissance puis cliquez sur 'OK'.");
}

QString ConseilProf()
{
    return QStringLiteral("Après installation, vous devez choisir l'option Professeur, puis saisir un mot de passe de "
                          "4 caractères, confirmez ce mot de passe puis validez.")
        + u'\n' + QStringLiteral("Dans le cas d'une mise à jour de l'installation, reprenez l'ancien mot de passe. ");
}

QLabel *NouvelleEtiquette(QWidget *parent, const QString &nom, const QString &texte)
{
    auto *etiquette = Nommer(new QLabel(texte, parent), nom);
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setWordWrap(true);
    return etiquette;
}

QLineEdit *NouveauMotDePasse(QWidget *parent, const QString &nom)
{
    auto *saisie = Nommer(new QLineEdit(parent), nom);
    saisie->setEchoMode(QLineEdit::Password);
    saisie->setMaxLength(4);
    saisie->setFixedWidth(140);
    return saisie;
}

// Une étiquette posée au-dessus de sa case ; cachées toutes deux, la paire
// ne laisse aucun vide dans le formulaire.
QVBoxLayout *Paire(QLabel *etiquette, QWidget *champ)
{
    auto *paire = new QVBoxLayout;
    paire->setSpacing(4);
    paire->addWidget(etiquette);
    paire->addWidget(champ, 0, Qt::AlignLeft);
    return paire;
}

bool MemeTexte(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

frmDem2::frmDem2(DocumentOuvert &document, Dialogues &dialogues, const QString &argumentLigneCommande,
                 QWidget *parent)
    : QWidget(parent), document(document), c(document.c()), session(document.programme()), dialogues(dialogues),
      argument(argumentLigneCommande)
{
    setObjectName(QStringLiteral("frmDem2"));
    ConstruireFenetre();
    FixerTailleMinimale();
    charger();
}

void frmDem2::ConstruireFenetre()
{
    lblInfo = NouvelleEtiquette(this, QStringLiteral("lblInfo"),
                                QStringLiteral("Choisir une option, répondre aux demandes puis valider"));
    QFont gras = lblInfo->font();
    gras.setBold(true);
    lblInfo->setFont(gras);

    fraChoix = Nommer(new QGroupBox(QStringLiteral("Votre choix"), this), QStringLiteral("fraChoix"));
    fraChoix->setToolTip(QStringLiteral("Choisir une option"));
    optEleveProf[0] = Nommer(new QRadioButton(QStringLiteral("&Elève"), fraChoix), QStringLiteral("optEleveProf_0"));
    optEleveProf[1] =
        Nommer(new QRadioButton(QStringLiteral("&Professeur"), fraChoix), QStringLiteral("optEleveProf_1"));
    auto *choix = new QHBoxLayout(fraChoix);
    choix->setContentsMargins(14, 8, 14, 10);
    choix->setSpacing(36);
    choix->addWidget(optEleveProf[0]);
    choix->addWidget(optEleveProf[1]);
    choix->addStretch(1);

    cadreConseil = Nommer(new QFrame(this), QStringLiteral("cadreConseil"));
    cadreConseil->setStyleSheet(QStringLiteral(
        "#cadreConseil { background: #EEF4FB; border: 1px solid #C6D6EA; border-radius: 6px; }"
        "#cadreConseil QLabel { color: #1B2F45; }"
        // Rouge sombre : plus de 7 fois le contraste du fond, lisible par tous.
        "#cadreConseil QLabel#lblPasseFaux { color: #A1131A; font-weight: bold; }"));
    lblConseilEleve = NouvelleEtiquette(cadreConseil, QStringLiteral("lblConseilEleve"), QString());
    lblConseilProf = NouvelleEtiquette(cadreConseil, QStringLiteral("lblConseilProf"), QString());
    // Un mauvais mot de passe se dit ici, sans boîte à fermer : le professeur retape aussitôt.
    lblPasseFaux = NouvelleEtiquette(cadreConseil, QStringLiteral("lblPasseFaux"), MessagePasseFaux);
    lblPasseFaux->hide();
    auto *conseil = new QVBoxLayout(cadreConseil);
    conseil->setContentsMargins(14, 10, 14, 10);
    conseil->addWidget(lblConseilEleve);
    conseil->addWidget(lblConseilProf);
    conseil->addWidget(lblPasseFaux);

    lblClasseEleve = NouvelleEtiquette(this, QStringLiteral("lblClasseEleve"), QStringLiteral("Sélectionner votre classe"));
    cmbClasse = Nommer(new QComboBox(this), QStringLiteral("cmbClasse"));
    lblNomEleve =
        NouvelleEtiquette(this, QStringLiteral("lblNomEleve"), QStringLiteral("Sélectionner vos nom et prénom"));
    cmbNomEleve = Nommer(new QComboBox(this), QStringLiteral("cmbNomEleve"));
    cmbClasse->setAccessibleName(QStringLiteral("Classe"));
    cmbNomEleve->setAccessibleName(QStringLiteral("Nom et prénom"));
    for (QComboBox *liste : {cmbClasse, cmbNomEleve}) {
        liste->setEditable(false);
        // Largeur fixe : elle ne doit pas dépendre de la classe choisie.
        liste->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        liste->setMinimumContentsLength(30);
        liste->setMaxVisibleItems(15);
    }
    lblDateNaissance = NouvelleEtiquette(this, QStringLiteral("lblDateNaissance"),
                                         QStringLiteral("Saisir votre date de naissance sous la forme : jj/mm/aaaa"));
    txtDateNaissance = Nommer(new QLineEdit(this), QStringLiteral("txtDateNaissance"));
    txtDateNaissance->setToolTip(QStringLiteral("Saisir la date de naissance élève (jj/mm/aaaa)"));
    txtDateNaissance->setFixedWidth(140);

    lblPasse = NouvelleEtiquette(this, QStringLiteral("lblPasse"), QStringLiteral("Taper votre mot de passe"));
    txtPasse = NouveauMotDePasse(this, QStringLiteral("txtPasse"));
    lblConfirme = NouvelleEtiquette(this, QStringLiteral("lblConfirme"), QStringLiteral("Confirmer votre mot de passe"));
    txtConfirme = NouveauMotDePasse(this, QStringLiteral("txtConfirme"));

    lblProduit = NouvelleEtiquette(this, QStringLiteral("lblProduit"), QStringLiteral("Conçu et réalisé par l'atelier Corvane"));
    lblProduit->setWordWrap(false);
    QFont petite = lblProduit->font();
    petite.setPointSizeF(std::max(7.0, petite.pointSizeF() - 1.0));
    lblProduit->setFont(petite);
    QPalette grise = lblProduit->palette();
    // Assez foncé pour un contraste de 4,5:1 sur le fond de la fenêtre.
    grise.setColor(QPalette::WindowText, QColor(0x5A, 0x64, 0x70));
    lblProduit->setPalette(grise);

    cmdOKButton = Nommer(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOKButton"));
    cmdCancelButton = Nommer(new QPushButton(QStringLiteral("&Annuler"), this), QStringLiteral("cmdCancelButton"));
    cmdQuitter = Nommer(new QPushButton(QStringLiteral("&Quitter"), this), QStringLiteral("cmdQuitter"));
    for (QPushButton *bouton : {cmdOKButton, cmdCancelButton, cmdQuitter}) {
        // Hors d'une boîte de dialogue, Entrée n'active un bouton que s'il le demande.
        bouton->setAutoDefault(true);
        bouton->setMinimumWidth(96);
    }
    cmdOKButton->setDefault(true);

    auto *formulaire = new QVBoxLayout;
    formulaire->setSpacing(12);
    formulaire->addLayout(Paire(lblClasseEleve, cmbClasse));
    formulaire->addLayout(Paire(lblNomEleve, cmbNomEleve));
    formulaire->addLayout(Paire(lblDateNaissance, txtDateNaissance));
    formulaire->addLayout(Paire(lblPasse, txtPasse));
    formulaire->addLayout(Paire(lblConfirme, txtConfirme));

    auto *pied = new QHBoxLayout;
    pied->setSpacing(8);
    pied->addWidget(lblProduit, 0, Qt::AlignLeft | Qt::AlignBottom);
    pied->addStretch(1);
    pied->addWidget(cmdOKButton);
    pied->addWidget(cmdCancelButton);
    pied->addWidget(cmdQuitter);

    auto *general = new QVBoxLayout(this);
    general->setContentsMargins(22, 18, 22, 16);
    general->setSpacing(14);
    general->addWidget(lblInfo);
    general->addWidget(fraChoix);
    general->addWidget(cadreConseil);
    general->addSpacing(4);
    general->addLayout(formulaire);
    general->addStretch(1);
    auto *filet = Nommer(new QFrame(this), QStringLiteral("filet"));
    filet->setFrameShape(QFrame::HLine);
    filet->setFrameShadow(QFrame::Sunken);
    general->addWidget(filet);
    general->addLayout(pied);

    // Chaque étiquette nomme sa case pour les lecteurs d'écran.
    lblClasseEleve->setBuddy(cmbClasse);
    lblNomEleve->setBuddy(cmbNomEleve);
    lblDateNaissance->setBuddy(txtDateNaissance);
    lblPasse->setBuddy(txtPasse);
    lblConfirme->setBuddy(txtConfirme);

    setTabOrder(optEleveProf[0], optEleveProf[1]);
    setTabOrder(optEleveProf[1], cmbClasse);
    setTabOrder(cmbClasse, cmbNomEleve);
    setTabOrder(cmbNomEleve, txtDateNaissance);
    setTabOrder(txtDateNaissance, txtPasse);
    setTabOrder(txtPasse, txtConfirme);
    setTabOrder(txtConfirme, cmdOKButton);
    setTabOrder(cmdOKButton, cmdCancelButton);
    setTabOrder(cmdCancelButton, cmdQuitter);

    // Un clic sur l'option déjà cochée remet aussi sa disposition.
    connect(optEleveProf[0], &QRadioButton::toggled, this, [this](bool coche) { if (coche) DispositionEleve(); });
    connect(optEleveProf[0], &QRadioButton::clicked, this, &frmDem2::DispositionEleve);
    connect(optEleveProf[1], &QRadioButton::toggled, this, [this](bool coche) { if (coche) DispositionProfesseur(); });
    connect(optEleveProf[1], &QRadioButton::clicked, this, &frmDem2::DispositionProfesseur);
    connect(cmbClasse, &QComboBox::activated, this, &frmDem2::ClasseChoisie);
    connect(cmbNomEleve, &QComboBox::activated, this, &frmDem2::NomChoisi);
    connect(txtPasse, &QLineEdit::returnPressed, this, &frmDem2::EntreeMotDePasse);
    connect(txtPasse, &QLineEdit::textEdited, this, &frmDem2::OterAvisMotDePasse);
    connect(txtConfirme, &QLineEdit::returnPressed, this, &frmDem2::EntreeConfirmation);
    connect(txtDateNaissance, &QLineEdit::returnPressed, cmdOKButton, &QPushButton::click);
    connect(cmdOKButton, &QPushButton::clicked, this, [this] {
        if (optEleveProf[0]->isChecked())
            OKEleve();
        else if (optEleveProf[1]->isChecked())
            OKProfesseur();
    });
    connect(cmdCancelButton, &QPushButton::clicked, this, &frmDem2::Annuler);
    connect(cmdQuitter, &QPushButton::clicked, this, &frmDem2::finProgramme);
    txtPasse->installEventFilter(this);
}

void frmDem2::FixerTailleMinimale()
{
    // Mesurée une fois, sur les deux dispositions complètes, à la largeur la
    // plus étroite : rien n'est jamais coupé, et la fenêtre ne change pas de
    // contraintes à chaque contrôle montré ou caché.
    lblConseilEleve->setText(ConseilEleve());
    lblConseilProf->setText(ConseilProf());
    const QList<QWidget *> eleve{lblConseilEleve, lblClasseEleve, cmbClasse, lblNomEleve, cmbNomEleve,
                                 lblDateNaissance, txtDateNaissance};
    const QList<QWidget *> professeur{lblConseilProf, lblPasseFaux, lblPasse, txtPasse, lblConfirme, txtConfirme};
    QLayout *general = layout();
    const auto mesurer = [general](const QList<QWidget *> &visibles, const QList<QWidget *> &caches, int largeur) {
        for (QWidget *w : visibles)
            w->setVisible(true);
        for (QWidget *w : caches)
            w->setVisible(false);
        general->invalidate();
        const int l = std::max(largeur, general->totalMinimumSize().width());
        return QSize(l, general->totalMinimumHeightForWidth(l));
    };
    const int largeur = std::max(mesurer(eleve, professeur, 0).width(), mesurer(professeur, eleve, 0).width());
    const int hauteur =
        std::max(mesurer(eleve, professeur, largeur).height(), mesurer(professeur, eleve, largeur).height());
    setMinimumSize(largeur, hauteur);
    lblConseilProf->clear();
    lblPasseFaux->hide();
}

void frmDem2::Centrer()
{
    const QRect dispo = screen()->availableGeometry();
    const QSize taille = TailleFenetre.expandedTo(minimumSize()).boundedTo(dispo.size());
    resize(taille);
    // Le cadre n'est connu qu'une fois la fenêtre montrée ; avant, il compte pour rien.
    const QSize cadre = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
    const QSize totale = taille + cadre;
    move(dispo.topLeft() + QPoint((dispo.width() - totale.width()) / 2, (dispo.height() - totale.height()) / 2));
}

void frmDem2::charger()
{
    // Une attente laissée par la fenêtre précédente ne doit pas survivre ici.
    while (QGuiApplication::overrideCursor() != nullptr)
        QGuiApplication::restoreOverrideCursor();

    setWindowTitle(Titre + u' ' + DescriptionProgramme());
    Centrer();

    lblConseilEleve->setText(ConseilEleve());

    session.ClasseSession.clear();
    session.NomSession.clear();
    session.DateSession.clear();

    document.lireReglages();
    PrendreArgument();

    cmbClasse->clear();
    cmbNomEleve->clear();
    txtDateNaissance->clear();
    txtPasse->clear();
    txtConfirme->clear();
    if (!c.NomFichier.isEmpty()) {
        // Le compte rendu n'est pas montré : un élève peut être devant l'écran.
        document.ouvrir(c.NomFichier);
        cmbClasse->addItems(ListeClasses(c));
        cmbClasse->setCurrentIndex(-1);
        optEleveProf[0]->setChecked(true);
    } else {
        DecocherOptions();
    }
    DispositionEleve();
}

void frmDem2::PrendreArgument()
{
    if (argument.isEmpty())
        return;
    QString chemin = argument;
    // Le point cherché est celui du nom du fichier, pas celui d'un dossier « ../ ».
    if (!QFileInfo(chemin).fileName().contains(u'.'))
        chemin += u'.' + c.ExtFichier;
    // Un nom relatif se cherche dans le dossier courant, puis à côté du
    // programme ; introuvable, il reste celui du dossier courant, que le
    // message d'erreur citera tel que l'utilisateur l'a tapé.
    if (QFileInfo(chemin).isRelative()) {
        const QString ici = QDir::current().absoluteFilePath(chemin);
        const QString aCote = QDir(c.RepProgramme).absoluteFilePath(chemin);
        const bool seulementACote = !QFileInfo::exists(ici) && !c.RepProgramme.isEmpty() && QFileInfo::exists(aCote);
        chemin = seulementACote ? aCote : ici;
    }
    session.NomFichier = QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
    session.NomFichierCourt = argument;
    document.referentiel().ExtFichier = c.NomFichier.right(3);
}

void frmDem2::DecocherOptions()
{
    // Deux boutons exclusifs refusent d'être décochés tous les deux.
    for (QRadioButton *option : optEleveProf) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

void frmDem2::DispositionProfesseur()
{
    OterAvisMotDePasse();
    for (QWidget *w : std::initializer_list<QWidget *>{lblConseilEleve, lblClasseEleve, cmbClasse, lblNomEleve,
                                                      cmbNomEleve, lblDateNaissance, txtDateNaissance})
        w->hide();
    lblConseilProf->setText(ConseilProf());
    lblConseilProf->show();
    lblPasse->show();
    txtPasse->show();
    txtPasse->setEnabled(true);
    txtPasse->selectAll();
    txtPasse->setFocus();
    const bool premierUsage = c.MotDePasse.isEmpty();
    lblConfirme->setVisible(premierUsage);
    txtConfirme->setVisible(premierUsage);
}

void frmDem2::DispositionEleve()
{
    OterAvisMotDePasse();
    for (QWidget *w : std::initializer_list<QWidget *>{lblPasse, txtPasse, lblConfirme, txtConfirme, lblConseilProf})
        w->hide();
    lblClasseEleve->show();
    cmbClasse->show();
    cmbClasse->setEnabled(true);
    lblConseilEleve->show();
    // Le nom puis la date n'apparaissent qu'à mesure que l'élève avance.
    const bool classeChoisie = cmbClasse->currentIndex() >= 0;
    lblNomEleve->setVisible(classeChoisie);
    cmbNomEleve->setVisible(classeChoisie);
    const bool nomChoisi = classeChoisie && cmbNomEleve->currentIndex() >= 0;
    lblDateNaissance->setVisible(nomChoisi);
    txtDateNaissance->setVisible(nomChoisi);
}

void frmDem2::MontrerConfirmation()
{
    lblConfirme->show();
    txtConfirme->show();
    txtConfirme->setEnabled(true);
}

void frmDem2::ClasseChoisie()
{
    cmbNomEleve->clear();
    txtDateNaissance->clear();
    const QString classe = cmbClasse->currentText();
    QStringList noms;
    for (const Eleve &e : c.Eleves)
        if (e.Classe == classe)
            noms.append(e.NomComplet());
    cmbNomEleve->addItems(noms);
    cmbNomEleve->setCurrentIndex(-1);
    lblNomEleve->show();
    cmbNomEleve->show();
    cmbNomEleve->setEnabled(true);
    lblDateNaissance->hide();
    txtDateNaissance->hide();
}

void frmDem2::NomChoisi()
{
    lblDateNaissance->show();
    txtDateNaissance->show();
    txtDateNaissance->setEnabled(true);
    txtDateNaissance->clear();
    // Le focus reste sur la liste : au clavier, les flèches y parcourent les
    // noms (chacun « choisi » à son tour) ; Tab mène ensuite à la date.
    if (!cmbNomEleve->hasFocus())
        txtDateNaissance->setFocus();
}

void frmDem2::EntreeMotDePasse()
{
    const QString saisie = txtPasse->text();
    if (saisie.size() != 4)
        return;
    if (MotDePasseCorrect(c.MotDePasse, saisie)) {
        AccepterProfesseur(saisie);
    } else if (c.MotDePasse.isEmpty()) {
        MontrerConfirmation();
        txtConfirme->setFocus();
    } else {
        MotDePasseFaux();
    }
}

void frmDem2::EntreeConfirmation()
{
    // Sans mot de passe enregistré seulement : la confirmation ne doit jamais
    // permettre de remplacer un mot de passe qu'on ignore.
    if (txtConfirme->text().size() != 4 || !c.MotDePasse.isEmpty())
        return;
    if (MemeTexte(txtConfirme->text(), txtPasse->text()))
        CreerMotDePasse();
    else
        ConfirmationDifferente();
}

void frmDem2::AccepterProfesseur(const QString &saisie)
{
    // L'ancien mot de passe en clair sera remplacé par son empreinte au prochain enregistrement.
    if (!EstEmpreinte(c.MotDePasse))
        session.MotDePasse = EmpreinteMotDePasse(saisie);
    session.SessionEleve = false;
    txtPasse->clear();
    txtPasse->hide();
    lblPasse->hide();
    emit sessionProfesseur();
}

void frmDem2::CreerMotDePasse()
{
    session.MotDePasse = EmpreinteMotDePasse(txtPasse->text());
    for (QLineEdit *saisie : {txtPasse, txtConfirme})
        saisie->clear();
    for (QWidget *w : std::initializer_list<QWidget *>{lblPasse, txtPasse, lblConfirme, txtConfirme})
        w->hide();
    session.SessionEleve = false;
    // Enregistré tout de suite : un arrêt brutal ne doit pas perdre le mot de passe choisi.
    const CompteRendu cr = document.ecrireReglages();
    if (!cr && !cr.message.isEmpty())
        dialogues.information(this, Titre, cr.message, Icone::Avertissement);
    emit sessionProfesseur();
}

void frmDem2::ConfirmationDifferente()
{
    dialogues.information(this, Titre, MessageDifferents, Icone::Avertissement);
    MontrerConfirmation();
    txtConfirme->clear();
    txtConfirme->setFocus();
}

void frmDem2::MotDePasseFaux()
{
    txtPasse->clear();
    lblPasseFaux->show();
    // Le lecteur d'écran l'annonce avec la case, où le focus reste.
    txtPasse->setAccessibleDescription(MessagePasseFaux);
    txtPasse->setFocus();
}

void frmDem2::OterAvisMotDePasse()
{
    lblPasseFaux->hide();
    txtPasse->setAccessibleDescription(QString());
}

void frmDem2::OKEleve()
{
    session.SessionEleve = true;
    if (cmbClasse->currentIndex() < 0 || cmbNomEleve->currentIndex() < 0)
        return;
    session.ClasseSession = cmbClasse->currentText();
    session.NomSession = cmbNomEleve->currentText();
    session.DateSession = txtDateNaissance->text();
    // La classe n'entre pas dans la recherche : le premier homonyme né ce jour-là l'emporte.
    const int fiche = FicheDeSession(c, c.NomSession, c.DateSession);
    if (fiche == 0) {
        // Aucun message : un élève ne doit pas pouvoir sonder les dates de ses camarades.
        emit finProgramme();
        return;
    }
    // Le fichier-élève de cette fiche, dans le dossier de sa classe : le même
    // nom que l'éclatement et l'enregistrement de l'élève lui donnent.
    const CheminEleve fichier = CheminFichierEleve(QFileInfo(c.NomFichier).absolutePath(), c.Eleves[fiche].Classe,
                                                   NomFichierEleve(c, fiche), c.ExtFichier);
    session.FichierEleve = fichier.valide() ? fichier.chemin : QString();
    emit sessionEleve();
}

void frmDem2::OKProfesseur()
{
    session.SessionEleve = false;
    const QString saisie = txtPasse->text();
    if (MotDePasseCorrect(c.MotDePasse, saisie)) {
        AccepterProfesseur(saisie);
        return;
    }
    if (!c.MotDePasse.isEmpty()) {
        if (saisie.size() == 4)
            MotDePasseFaux();
        return;
    }
    if (saisie.size() != 4)
        return;
    if (txtConfirme->text().size() != 4) {
        MontrerConfirmation();
        txtConfirme->setFocus();
    } else if (MemeTexte(txtConfirme->text(), saisie)) {
        CreerMotDePasse();
    } else {
        ConfirmationDifferente();
    }
}

void frmDem2::Annuler()
{
    // Cocher l'option élève décoche l'autre : deux options exclusives.
    txtPasse->hide();
    txtPasse->clear();
    txtConfirme->clear();
    txtDateNaissance->clear();
    if (cmbClasse->currentIndex() >= 0) {
        cmbClasse->setCurrentIndex(-1);
        cmbNomEleve->clear();
        cmbNomEleve->setCurrentIndex(-1);
    }
    optEleveProf[0]->setChecked(true);
    DispositionEleve();
}

bool frmDem2::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == txtPasse && evenement->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(evenement)->key() == Qt::Key_Delete) {
        const QString texte = txtPasse->text();
        const bool toutSelectionne = txtPasse->selectionStart() == 0 && txtPasse->selectionLength() == texte.size();
        // Le bon mot de passe entièrement sélectionné puis Suppr : on repart sans mot de passe.
        if (texte.size() == 4 && toutSelectionne && MotDePasseCorrect(c.MotDePasse, texte)) {
            txtPasse->clear();
            EffacerMotDePasse(session);
            MontrerConfirmation();
            return true;
        }
    }
    return QWidget::eventFilter(objet, evenement);
}
