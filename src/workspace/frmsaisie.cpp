#include "workspace/frmsaisie.h"

#include "commun/curseur.h"
#include "commun/dialogues.h"
#include "commun/nommer.h"
#include "model/compet.h"
#include "model/dates.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "model/modification.h"
#include "model/referentiel.h"
#include "model/reglages.h"
#include "workspace/grille.h"
#include "workspace/modelegrille.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QMimeData>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct EntreeMenu
{
    const char16_t *legende;
    const char16_t *bulle;
};

// Le menu : index, légende, bulle d'aide (l'entrée 0 n'a pas de commande).
constexpr std::array<EntreeMenu, 13> Menu = {{
    {u"", u"Commencer une nouvelle saisie"},
    {u"&Nouveau", u"Commencer une nouvelle saisie"},
    {u"&Ouvrir...", u"Ouvrir ou importer un fichier existant"},
    {u"&Enregistrer...", u"Sauvegarder les données en cours dans un fichier"},
    {u"F&usionner...", u"Enregistrer les résultats élèves dans le fichier global ouvert"},
    {u"E&clater...", u"Eclater le fichier global en fichiers-élèves"},
    {u"E&xploiter...", u"Exploiter les résultats-élèves"},
    {u"&Résultats / Classe", u"Afficher les résultats de la classe sélectionnée"},
    {u"&Livret / Elève", u"Afficher le livret de l'élève sélectionné"},
    {u"Im&primante", u"Configurer l'imprimante"},
    {u"Aide &? ", u"Afficher l'aide du programme"},
    {u"&A propos", u"Afficher les informations liées au programme"},
    {u"&Quitter", u"Quitter le programme"},
}};

} // namespace

frmSaisie::frmSaisie(DocumentOuvert &document, Dialogues &dialogues, QWidget *parent)
    : QWidget(parent), document_(document), c_(document.c()), dialogues_(dialogues)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    construireFenetre();
    // La fenêtre suit le document : ce qui change se redessine.
    connect(&document_, &DocumentOuvert::documentChange, this, [this](Modification::Parties parties) {
        if (charge_)
            documentChange(parties);
    });
    connect(&document_, &DocumentOuvert::documentRemplace, this, [this] {
        if (charge_)
            documentRemplace();
    });
    connect(&document_, &DocumentOuvert::fichierChange, this, &frmSaisie::fixerTitre);
    connect(&document_, &DocumentOuvert::referentielChange, this, &frmSaisie::referentielRemplace);
}

void frmSaisie::documentChange(Modification::Parties parties)
{
    if (parties & Modification::Partie::EnTete)
        rafraichirEnTete();
    if (parties & (Modification::Partie::Identites | Modification::Partie::Fiches)) {
        rafraichirClasses();
        construireGrille();
    } else if (parties & Modification::Partie::Resultats) {
        modele_->rafraichir();
    }
}

void frmSaisie::documentRemplace()
{
    rafraichirEnTete();
    // L'en-tête vient du document : les réglages n'ont pas été changés par la saisie.
    document_.programme().ReglagesModifies = false;
    rafraichirClasses();
    construireGrille();
}

frmSaisie::~frmSaisie() = default;

void frmSaisie::construireFenetre()
{
    // En-tête de l'établissement.
    fraEnTete = Nommer(new QGroupBox(QStringLiteral("Etablissement"), this), QStringLiteral("fraEnTete"));
    txtCollege = Nommer(new QLineEdit(fraEnTete), QStringLiteral("txtCollege"));
    txtCode = Nommer(new QLineEdit(fraEnTete), QStringLiteral("txtCode"));
    txtVille = Nommer(new QLineEdit(fraEnTete), QStringLiteral("txtVille"));
    txtAnneeScolaire = Nommer(new QLineEdit(fraEnTete), QStringLiteral("txtAnneeScolaire"));
    txtDate = Nommer(new QLineEdit(fraEnTete), QStringLiteral("txtDate"));
    // Même sur un petit écran, où le contenu défile, les champs restent lisibles.
    txtCollege->setMinimumWidth(180);
    txtVille->setMinimumWidth(120);
    txtCode->setMinimumWidth(80);
    txtCode->setMaximumWidth(110);
    txtAnneeScolaire->setMaximumWidth(100);
    txtDate->setMaximumWidth(100);
    auto *enTete = new QHBoxLayout(fraEnTete);
    auto ajouter = [enTete, this](const QString &libelle, QLineEdit *champ, int etirement) {
        auto *l = new QLabel(libelle, fraEnTete);
        l->setBuddy(champ);
        enTete->addWidget(l);
        enTete->addWidget(champ, etirement);
    };
    ajouter(QStringLiteral("Nom :"), txtCollege, 3);
    ajouter(QStringLiteral("Code :"), txtCode, 0);
    ajouter(QStringLiteral("Ville :"), txtVille, 2);
    ajouter(QStringLiteral("Année scolaire :"), txtAnneeScolaire, 0);
    ajouter(QStringLiteral("Date de saisie :"), txtDate, 0);

    // Menu.
    fraMenu = Nommer(new QGroupBox(QStringLiteral("Menu"), this), QStringLiteral("fraMenu"));
    auto *menu = new QVBoxLayout(fraMenu);
    menu->setSpacing(4);
    for (int k = 0; k < 13; ++k) {
        auto *bouton = new QPushButton(QString::fromUtf16(Menu[size_t(k)].legende), fraMenu);
        bouton->setObjectName(QStringLiteral("cmdMenu_%1").arg(k));
        bouton->setProperty("index", k);
        bouton->setToolTip(QString::fromUtf16(Menu[size_t(k)].bulle));
        bouton->setAutoDefault(false);
        cmdMenu[size_t(k)] = bouton;
        if (k == 0) {
            bouton->hide();
            continue;
        }
        if (k == 12)
            menu->addStretch(1);
        menu->addWidget(bouton);
    }
    fraMenu->setFixedWidth(170);

    // Programme, domaine, classe.
    cmbProgramme = Nommer(new QComboBox(this), QStringLiteral("cmbProgramme"));
    cmbDomaine = Nommer(new QComboBox(this), QStringLiteral("cmbDomaine"));
    cmbClasse = Nommer(new QComboBox(this), QStringLiteral("cmbClasse"));
    cmbProgramme->setAccessibleName(QStringLiteral("Programme"));
    cmbDomaine->setAccessibleName(QStringLiteral("Domaine"));
    cmbClasse->setAccessibleName(QStringLiteral("Classe"));
    lblNbCompV = Nommer(new QLabel(this), QStringLiteral("lblNbCompV"));
    lblCommentDomaine = Nommer(new QLabel(this), QStringLiteral("lblCommentDomaine"));
    lblNbCompV->setToolTip(QStringLiteral("Compétences du domaine / compétences comptées du programme"));
    lblCommentDomaine->setWordWrap(true);
    QFont italique = lblCommentDomaine->font();
    italique.setItalic(true);
    lblCommentDomaine->setFont(italique);
    // Les noms de domaine sont longs : la liste déroulée les montre en entier,
    // la case fermée garde une largeur raisonnable et son texte en bulle.
    cmbDomaine->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbDomaine->setMinimumContentsLength(20);
    cmbClasse->setMinimumContentsLength(10);
    cmbClasse->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto *choix = choix_ = new QGridLayout;
    auto *lblProgramme = new QLabel(QStringLiteral("Programme :"), this);
    auto *lblDomaine = new QLabel(QStringLiteral("Domaine :"), this);
    auto *lblClasse = new QLabel(QStringLiteral("Classe :"), this);
    lblProgramme->setBuddy(cmbProgramme);
    lblDomaine->setBuddy(cmbDomaine);
    lblClasse->setBuddy(cmbClasse);
    choix->addWidget(lblProgramme, 0, 0);
    choix->addWidget(cmbProgramme, 0, 1, 1, 2);
    choix->addWidget(lblClasse, 0, 3);
    choix->addWidget(cmbClasse, 0, 4);
    choix->addWidget(lblDomaine, 1, 0);
    choix->addWidget(cmbDomaine, 1, 1, 1, 2);
    choix->addWidget(lblNbCompV, 1, 3, 1, 2);
    choix->addWidget(lblCommentDomaine, 2, 1, 1, 4);
    choix->setColumnStretch(1, 3);
    choix->setColumnStretch(2, 1);
    choix->setColumnStretch(4, 1);

    // La grille.
    MSGrille2 = new GrilleCompetences(this);
    modele_ = new ModeleGrille(c_, this);
    MSGrille2->fixerModele(modele_);

    auto *droite = new QVBoxLayout;
    droite->addLayout(choix);
    droite->addWidget(MSGrille2, 1);
    auto *corps = corps_ = new QHBoxLayout;
    corps->addWidget(fraMenu);
    corps->addLayout(droite, 1);
    // Tout le contenu dans une zone qui défile : sur un petit écran, ou avec un
    // fort facteur d'échelle, la fenêtre tient dans l'écran et rien n'est caché.
    auto *contenu = Nommer(new QWidget, QStringLiteral("contenu"));
    auto *tout = new QVBoxLayout(contenu);
    tout->addWidget(fraEnTete);
    tout->addLayout(corps, 1);
    defilement_ = Nommer(new QScrollArea(this), QStringLiteral("defilement"));
    defilement_->setFrameShape(QFrame::NoFrame);
    defilement_->setWidgetResizable(true);
    // Sans cadre, la zone prise au clavier ne se verrait pas ; le contrôle qui
    // a le focus, lui, est toujours amené dans la vue.
    defilement_->setFocusPolicy(Qt::NoFocus);
    defilement_->setWidget(contenu);
    auto *cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->addWidget(defilement_);

    connect(cmbDomaine, &QComboBox::currentIndexChanged, this, &frmSaisie::choisirDomaine);
    connect(cmbClasse, &QComboBox::currentIndexChanged, this, &frmSaisie::choisirClasse);
    connect(MSGrille2, &GrilleCompetences::cliqueCellule, this, &frmSaisie::clicCellule);
    connect(MSGrille2, &GrilleCompetences::cliqueEnTete, this, &frmSaisie::clicEnTete);
    connect(MSGrille2, &GrilleCompetences::doubleCliqueNom, this, &frmSaisie::doubleClicNom);
    connect(cmdMenu[12], &QPushButton::clicked, this, [this] {
        quitterDemande_ = true;
        close();
    });

    relierEnTete(txtCollege, &Compet::College, txtCode);
    relierEnTete(txtCode, &Compet::Code, txtVille);
    relierEnTete(txtVille, &Compet::Ville, txtAnneeScolaire);
    // L'année scolaire et la date ne se prennent qu'entières : à Entrée, ou
    // quand le champ perd le focus. Refusées, le focus reste dans le champ.
    connect(txtAnneeScolaire, &QLineEdit::returnPressed, this, [this] {
        if (validerAnneeScolaire())
            txtDate->setFocus();
    });
    connect(txtAnneeScolaire, &QLineEdit::editingFinished, this, &frmSaisie::validerAnneeScolaire);
    connect(txtDate, &QLineEdit::returnPressed, this, [this] {
        if (validerDate())
            cmbClasse->setFocus();
    });
    connect(txtDate, &QLineEdit::editingFinished, this, &frmSaisie::validerDate);
}

bool frmSaisie::validerDate()
{
    // Texte inchangé depuis la dernière validation (ou remis après un refus) : rien à faire.
    if (validationEnCours_ || !txtDate->isModified())
        return true;
    const QString texte = txtDate->text();
    // Vide, la date de saisie devient celle du jour.
    const std::optional<QDate> date = texte.trimmed().isEmpty() ? QDate::currentDate() : LireDate(texte);
    if (!date) {
        refuserEnTete(txtDate, texte,
                      QStringLiteral("n'est pas une date possible : tapez la date de saisie sous la forme "
                                     "jj/mm/aaaa, par exemple 05/03/2026. La date précédente est remise."));
        return false;
    }
    txtDate->setText(DateDuJour(*date));
    if (LireDate(c_.DateSaisie) == date)
        return true;
    const QString saisie = txtDate->text();
    document_.modifier([&saisie](Compet &c) {
        Modification m(QStringLiteral("Modifier la date de saisie"));
        // L'année scolaire suit la date de saisie.
        const QString annee = AnneeScolaireDe(saisie)->texte();
        m.noterEnTete(&Document::DateSaisie, c.DateSaisie, saisie);
        m.noterEnTete(&Document::AnneeScolaire, c.AnneeScolaire, annee);
        c.DateSaisie = saisie;
        c.AnneeScolaire = annee;
        c.ReglagesModifies = true;
        return m;
    });
    return true;
}

bool frmSaisie::validerAnneeScolaire()
{
    if (validationEnCours_ || !txtAnneeScolaire->isModified())
        return true;
    const QString texte = txtAnneeScolaire->text();
    QString annee;
    // Vide, l'année scolaire est simplement effacée.
    if (!texte.trimmed().isEmpty()) {
        const auto lue = LireAnneeScolaire(texte);
        if (!lue) {
            refuserEnTete(txtAnneeScolaire, texte,
                          QStringLiteral("n'est pas une année scolaire : tapez l'année de début puis celle de fin, "
                                         "qui la suit d'un an, par exemple 2026/2027. L'année scolaire précédente "
                                         "est remise."));
            return false;
        }
        annee = lue->texte();
    }
    txtAnneeScolaire->setText(annee);
    if (annee == FormaterAnneeScolaire(c_.AnneeScolaire))
        return true;
    document_.modifier([&annee](Compet &c) {
        Modification m(QStringLiteral("Modifier l'année scolaire"));
        m.noterEnTete(&Document::AnneeScolaire, c.AnneeScolaire, annee);
        c.AnneeScolaire = annee;
        c.ReglagesModifies = true;
        return m;
    });
    return true;
}

void frmSaisie::refuserEnTete(QLineEdit *champ, const QString &texte, const QString &explication)
{
    // La valeur précédente revient avant le message : la validation que
    // déclenche la perte du focus la trouve inchangée.
    const QScopedValueRollback garde(validationEnCours_, true);
    champ->setText(champ == txtDate ? FormaterDate(c_.DateSaisie) : FormaterAnneeScolaire(c_.AnneeScolaire));
    QString cite = texte.simplified();
    if (cite.size() > 40)
        cite = cite.left(40) + u'…';
    dialogues_.information(this, QStringLiteral("Tessera"),
                           QStringLiteral("« %1 » ").arg(cite) + explication, Icone::Avertissement);
    champ->setFocus();
    champ->selectAll();
}

void frmSaisie::ajouterACoteDeLaGrille(QWidget *widget)
{
    corps_->addWidget(widget);
}

void frmSaisie::ajouterAuxChoix(QLayout *disposition, int ligne, int colonne)
{
    choix_->addLayout(disposition, ligne, colonne);
}

void frmSaisie::relierEnTete(QLineEdit *champ, QString Document::*valeur, QWidget *suivant)
{
    // Le champ se prend entier, quand sa saisie se termine (Entrée, ou le focus
    // qui part) : un seul pas d'historique par saisie, non par touche.
    connect(champ, &QLineEdit::editingFinished, this, [this, champ, valeur] { validerEnTete(champ, valeur); });
    champs_.append({champ, valeur});
    connect(champ, &QLineEdit::returnPressed, suivant, [suivant] { suivant->setFocus(); });
}

void frmSaisie::validerEnTete(QLineEdit *champ, QString Document::*valeur)
{
    // Un « ; » décalerait les champs du fichier global : il devient « , ».
    const QString texte = NettoyerSaisie(champ->text());
    if (champ->text() != texte)
        champ->setText(texte);
    if (c_.*valeur == texte)
        return;
    document_.modifier([valeur, &texte](Compet &c) {
        Modification m(QStringLiteral("Modifier l'en-tête de l'établissement"));
        m.noterEnTete(valeur, c.*valeur, texte);
        c.*valeur = texte;
        c.ReglagesModifies = true;
        return m;
    });
}

void frmSaisie::terminerSaisies()
{
    // Ce qui a été tapé sans Entrée ni changement de focus compte aussi.
    for (const auto &[champ, valeur] : champs_)
        validerEnTete(champ, valeur);
    validerAnneeScolaire();
    validerDate();
}

void frmSaisie::charger()
{
    charge_ = false;

    // Taille d'après l'écran, centrée.
    if (const QScreen *ecran = screen()) {
        const QRect zone = ecran->availableGeometry();
        resize(qRound(zone.width() * 0.92), qRound(zone.height() * 0.9));
        move(zone.center() - rect().center());
    }

    document_.completerEnTete();
    rafraichirEnTete();

    if (c_.FichierCompet.isEmpty()) {
        // Aucun programme encore choisi : celui du B2i.
        Referentiel &r = document_.referentiel();
        r.FichierCompet = FichierB2i;
        r.ExtFichier = ExtensionB2i;
        r.TitreProgramme = TitreB2i;
    }
    chargerReferentiel();

    chargerDocument();
    // Le fichier lu apporte son propre en-tête.
    document_.completerEnTete();
    rafraichirEnTete();
    document_.programme().ReglagesModifies = false;
    rafraichirClasses();
    charge_ = true;
    construireGrille();
    apresChargement();
}

void frmSaisie::chargerReferentiel()
{
    if (c_.TitreProgramme.isEmpty())
        document_.referentiel().TitreProgramme = c_.FichierCompet == FichierB2i ? TitreB2i : c_.FichierCompet;
    const CompteRendu cr = document_.chargerReferentiel();
    if (!cr.message.isEmpty())
        dialogues_.information(this, QStringLiteral("Tessera"), cr.message, cr ? Icone::Avertissement : Icone::Critique);
}

void frmSaisie::referentielRemplace()
{
    if (c_.FichierCompet == FichierB2i)
        document_.referentiel().ExtFichier = ExtensionB2i;
    remplirProgrammes();
    QStringList domaines;
    for (int d = 1; d <= c_.NbDomaines; ++d)
        domaines << c_.Domaines[d].Nom;
    cmbDomaine->blockSignals(true);
    cmbDomaine->clear();
    cmbDomaine->addItems(domaines);
    cmbDomaine->setCurrentIndex(domaines.isEmpty() ? -1 : 0);
    cmbDomaine->blockSignals(false);
    domaineCourant_ = domaines.isEmpty() ? 0 : 1;
    rafraichirLibelles();
}

void frmSaisie::remplirProgrammes()
{
    // Chaque entrée porte le nom du fichier de son référentiel.
    QList<std::pair<QString, QString>> entrees;
    const bool b2i = c_.FichierCompet.compare(FichierB2i, Qt::CaseInsensitive) == 0;
    if (proposeTousLesProgrammes()) {
        entrees.append({entreeProgramme(), FichierB2i});
        for (const ReferentielDisponible &r : ListerReferentiels(c_))
            if (r.fichier != FichierB2i)
                entrees.append({r.titre, r.fichier});
    } else if (b2i) {
        entrees.append({entreeProgramme(), FichierB2i});
    }
    // Le référentiel en place est toujours dans la liste, même absent des dossiers.
    qsizetype choisi = -1;
    for (qsizetype k = 0; k < entrees.size() && choisi < 0; ++k)
        if (entrees[k].second.compare(c_.FichierCompet, Qt::CaseInsensitive) == 0)
            choisi = k;
    if (choisi < 0 && !c_.FichierCompet.isEmpty()) {
        entrees.append({c_.TitreProgramme.isEmpty() ? c_.FichierCompet : c_.TitreProgramme, c_.FichierCompet});
        choisi = entrees.size() - 1;
    }
    cmbProgramme->blockSignals(true);
    cmbProgramme->clear();
    for (const auto &[titre, fichier] : std::as_const(entrees))
        cmbProgramme->addItem(titre, fichier);
    cmbProgramme->setCurrentIndex(int(choisi));
    cmbProgramme->blockSignals(false);
    programmeAffiche_ = int(choisi);
}

void frmSaisie::rafraichirEnTete()
{
    txtCollege->setText(c_.College);
    txtCode->setText(c_.Code);
    txtVille->setText(c_.Ville);
    txtAnneeScolaire->setText(FormaterAnneeScolaire(c_.AnneeScolaire));
    txtDate->setText(FormaterDate(c_.DateSaisie));
}

void frmSaisie::rafraichirClasses()
{
    const QString avant = classeAffichee();
    const QStringList classes = ListeClasses(c_);
    cmbClasse->blockSignals(true);
    cmbClasse->clear();
    cmbClasse->addItems(classes);
    const int index = classes.indexOf(avant);
    cmbClasse->setCurrentIndex(classes.isEmpty() ? -1 : qMax(0, int(index)));
    cmbClasse->blockSignals(false);
}

void frmSaisie::rafraichirLibelles()
{
    const int n = domaineCourant_ ? c_.Domaines[domaineCourant_].NbCompet : 0;
    lblNbCompV->setText(QStringLiteral("%1 / %2").arg(n).arg(c_.NbCompetNum));
    lblCommentDomaine->setText(domaineCourant_ ? c_.Domaines[domaineCourant_].Comment : QString());
    cmbDomaine->setToolTip(domaineCourant_ ? c_.Domaines[domaineCourant_].Nom : QString());
}

QString frmSaisie::classeAffichee() const
{
    // Le texte de l'élément choisi, pas celui que l'on tape dans la liste.
    return cmbClasse->currentIndex() >= 0 ? cmbClasse->itemText(cmbClasse->currentIndex()) : QString();
}

void frmSaisie::construireGrille()
{
    if (!charge_)
        return;
    CurseurOccupe occupe;
    MSGrille2->setUpdatesEnabled(false);
    MSGrille2->fixerTexteCoin(texteCoinGrille(), facteurHauteurEnTete());
    modele_->construire(domaineCourant_, elevesAffiches());
    MSGrille2->setUpdatesEnabled(true);
}

void frmSaisie::choisirDomaine(int index)
{
    // Le domaine se prend par sa position : deux domaines peuvent porter le même nom.
    domaineCourant_ = index >= 0 && index < c_.NbDomaines ? index + 1 : 0;
    construireGrille();
    montrerHautGrille();
    rafraichirLibelles();
}

void frmSaisie::choisirClasse(int)
{
    construireGrille();
    montrerHautGrille();
}

void frmSaisie::montrerHautGrille()
{
    // Une autre classe ou un autre domaine se montre depuis son début : la
    // position de l'ancienne grille cacherait les premiers élèves.
    MSGrille2->verticalScrollBar()->setValue(0);
    MSGrille2->horizontalScrollBar()->setValue(0);
}

QString frmSaisie::fichierAffiche() const
{
    return c_.NomFichier;
}

void frmSaisie::fixerTitre()
{
    QString titre = titreDeBase();
    const QString fichier = fichierAffiche();
    if (!fichier.isEmpty())
        titre += QStringLiteral(" [") + QDir::toNativeSeparators(fichier) + u']';
    // Le fichier est tenu par une autre instance : on ne l'enregistre pas par-dessus.
    if (document_.lectureSeule())
        titre += QStringLiteral(" (lecture seule)");
    setWindowTitle(titre);
}

void frmSaisie::terminerSession()
{
    const CompteRendu cr = document_.ecrireReglages();
    if (!cr)
        dialogues_.information(this, QStringLiteral("Tessera"), cr.message, Icone::Critique);
    QClipboard *pressePapier = QGuiApplication::clipboard();
    if (pressePapier->mimeData() && pressePapier->mimeData()->hasText()
        && !dialogues_.question(this, QStringLiteral("Tessera"),
                                QStringLiteral("Souhaitez-vous conserver le contenu du Presse-papier ?"), Reponse::Non))
        pressePapier->clear();
}

void frmSaisie::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!activee_) {
        activee_ = true;
        // Le message vient une fois la fenêtre affichée.
        QTimer::singleShot(0, this, [this] { premiereActivation(); });
    }
}

void frmSaisie::closeEvent(QCloseEvent *event)
{
    // Ce qui a été tapé sans Entrée compte aussi.
    terminerSaisies();
    const bool parLeCadre = !quitterDemande_;
    quitterDemande_ = false;
    const bool rienEnAttente = !document_.modifie() && !c_.ReglagesModifies;
    if (!preparerFermeture()) {
        event->ignore();
        return;
    }
    event->accept();
    // Fermée par son cadre sans rien en attente, la fenêtre rend la main au
    // choix de session ; sinon le programme se termine.
    if (parLeCadre && rienEnAttente)
        emit retourSession();
    else
        emit quitter();
}
