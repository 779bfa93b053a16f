#include "workspace/frmsaisieprof.h"

#include "commun/curseur.h"
#include "commun/dialogues.h"
#include "commun/dossiers.h"
#include "exchange/frmeclater.h"
#include "exchange/frmfusion.h"
#include "help/frmabout.h"
#include "help/frmaide.h"
#include "help/textesaide.h"
#include "model/classes.h"
#include "model/compet.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "model/eclatement.h"
#include "model/fichierglobal.h"
#include "model/fusion.h"
#include "model/importgep.h"
#include "model/importliste.h"
#include "model/importsiecle.h"
#include "model/modification.h"
#include "model/naturefichier.h"
#include "model/referentiel.h"
#include "model/reglages.h"
#include "model/sauvegardes.h"
#include "model/validation.h"
#include "pages/imprimantes.h"
#include "views/frmexploit.h"
#include "views/frmliste.h"
#include "views/frmlivret.h"
#include "workspace/grille.h"
#include "workspace/modelegrille.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>

namespace {

const QString Titre = QStringLiteral("Tessera");

} // namespace

frmSaisieProf::frmSaisieProf(DocumentOuvert &document, Dialogues &dialogues, QWidget *parent)
    : frmSaisie(document, dialogues, parent)
{
    setObjectName(QStringLiteral("frmSaisieProf"));
    construireClasses();
    construireFiche();
    construireHistorique();

    const std::array<void (frmSaisieProf::*)(), 13> commandes = {
        nullptr,
        &frmSaisieProf::nouveau,
        &frmSaisieProf::ouvrir,
        nullptr,  // Enregistrer, qui rend un résultat
        &frmSaisieProf::fusionner,
        &frmSaisieProf::eclater,
        &frmSaisieProf::exploiter,
        nullptr,  // Résultats et Livret, qui prennent leur index
        nullptr,
        &frmSaisieProf::imprimante,
        &frmSaisieProf::aide,
        &frmSaisieProf::aPropos,
        nullptr,  // Quitter, porté par la base
    };
    for (size_t k = 1; k < commandes.size(); ++k)
        if (commandes[k])
            connect(cmdMenu[k], &QPushButton::clicked, this, commandes[k]);
    connect(cmdMenu[3], &QPushButton::clicked, this, [this] { enregistrerSous(); });
    connect(cmdMenu[7], &QPushButton::clicked, this, [this] { resultats(7); });
    connect(cmdMenu[8], &QPushButton::clicked, this, [this] { resultats(8); });
    connect(cmbProgramme, &QComboBox::activated, this, &frmSaisieProf::choisirProgramme);
    connect(&document_, &DocumentOuvert::recuperationImpossible, this,
            &frmSaisieProf::signalerRecuperationImpossible);

    // La tabulation suit l'ordre de lecture : en-tête, menu, choix, grille, fiche.
    QList<QWidget *> ordre = {txtCollege, txtCode, txtVille, txtAnneeScolaire, txtDate};
    for (size_t k = 1; k < cmdMenu.size(); ++k)
        ordre << cmdMenu[k];
    ordre << cmbProgramme << cmbClasse << cmdAjouterClasse << cmdEnleverClasse << cmbDomaine << MSGrille2
          << txtNomEleve << txtPrenomEleve << txtDateNaissance << cmdValiderEleve << cmdAnnulerEleve << cmdAjoutEleve
          << cmdInsEleve << cmdSuppEleve << cmdCopier << cmdColler;
    for (qsizetype k = 1; k < ordre.size(); ++k)
        setTabOrder(ordre[k - 1], ordre[k]);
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
    // Le professeur tient le fichier global qu'il a ouvert ; l'élève jamais.
    document_.verrouillerFichiers();
    if (!c_.NomFichier.isEmpty()) {
        const CompteRendu cr = ouvrirFichierGlobal(c_.NomFichier);
        if (cr) {
            if (!cr.message.isEmpty())
                dialogues_.information(this, Titre, cr.message);
            fixerTitre();
            return;
        }
        // Le dernier fichier n'a pas pu être relu : on le dit, et on repart des
        // classes de démonstration sans fichier attaché, pour ne pas risquer de
        // l'écraser par un enregistrement. Les réglages le gardent : une clé
        // USB rebranchée suffit au prochain lancement. (Le professeur qui
        // renonce à un fichier tenu ailleurs n'a rien à lire de plus.)
        if (!cr.message.isEmpty())
            dialogues_.information(this, Titre, cr.message, Icone::Critique);
    }
    document_.demonstration();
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
    document_.modifier([i, j](Compet &c) {
        const bool valider = !c.Eleves[i].Maitrise.estOui(j);
        PhotoResultats photo(c, {i});
        BasculerMaitrise(c, i, j);
        return photo.terminer(c, QStringLiteral("%1 C%2 pour %3")
                                     .arg(valider ? QStringLiteral("Valider") : QStringLiteral("Retirer"))
                                     .arg(j)
                                     .arg(c.Eleves[i].NomComplet()));
    });
}

void frmSaisieProf::clicEnTete(int colonne)
{
    if (!ModeleGrille::estColonneMaitrise(colonne) || modele_->eleves().isEmpty())
        return;
    const int j = modele_->competence(colonne);
    if (j == 0)
        return;
    const bool coche = modele_->enTeteCoche(colonne);
    if (!dialogues_.question(this, Titre, QuestionEnTeteMaitrise(c_, j, coche)))
        return;
    modele_->fixerEnTeteCoche(colonne, !coche);
    const QList<int> eleves = modele_->eleves();
    const QString texte = QStringLiteral("%1 C%2 pour la classe %3")
                              .arg(!coche ? QStringLiteral("Valider") : QStringLiteral("Retirer"))
                              .arg(j)
                              .arg(classeAffichee());
    document_.modifier([&](Compet &c) {
        const auto [premiere, derniere] = ColonnesTouchees(c, j);
        PhotoResultats photo(c, eleves, premiere, derniere);
        AppliquerMaitriseClasse(c, eleves, j, !coche);
        return photo.terminer(c, texte);
    });
}

void frmSaisieProf::doubleClicNom(int ligne)
{
    // L'élève de la ligne, par sa place et non par son nom : les 20 élèves
    // vides d'un nouveau document portent tous le même.
    if (classeAffichee().isNull())
        return;
    if (const int i = modele_->eleve(ligne))
        ouvrirFiche(i);
}

bool frmSaisieProf::enregistrerSous()
{
    if (cmbClasse->count() == 0)
        return false;
    // La boîte s'ouvre toujours dans un dossier qui existe.
    const QString dossier = DossierPropose(c_.NomFichier);
    // Après une importation, le nom proposé prend l'extension du programme :
    // « F_ELE.DBF » deviendrait sinon un fichier global à la place de l'export.
    const QFileInfo attache(c_.NomFichier);
    // En lecture seule, un autre nom : le fichier est à celui qui le tient.
    const QString nom = c_.NomFichier.isEmpty() ? QString(QStringLiteral("SansNom.") + c_.ExtFichier)
        : document_.lectureSeule() ? QString(attache.completeBaseName() + QStringLiteral(" - copie.") + c_.ExtFichier)
                                   : QString(attache.completeBaseName() + u'.' + c_.ExtFichier);
    QString chemin;
    // Un fichier changé par un autre programme n'est remplacé qu'avec l'accord
    // du professeur ; sinon la boîte revient, pour un autre nom.
    do {
        chemin = dialogues_.fichierAEnregistrer(this, QStringLiteral("Enregistrer un fichier"),
                                                chemin.isEmpty() ? dossier : QFileInfo(chemin).absolutePath(), nom,
                                                QStringLiteral("Fichier %1 (*.%1)").arg(c_.ExtFichier), c_.ExtFichier);
        if (chemin.isEmpty())
            return false;
    } while (!remplacementAccepte(chemin));
    CompteRendu cr;
    {
        CurseurOccupe occupe;
        cr = document_.enregistrer(chemin);
    }
    if (!cr) {
        // L'ancien fichier est intact et le document reste à enregistrer.
        dialogues_.information(this, Titre, cr.message, Icone::Critique);
        return false;
    }
    if (!cr.message.isEmpty())
        dialogues_.information(this, Titre, cr.message);
    return true;
}

// ---------------------------------------------------------------- menu

void frmSaisieProf::documentRemplace()
{
    cacherFiche();
    classeVoulue_.clear();
    frmSaisie::documentRemplace();
}

void frmSaisieProf::nouveau()
{
    // « Annuler » à la question arrête tout : la saisie en cours n'est pas perdue.
    if (document_.modifie() && !proposerEnregistrement())
        return;
    document_.nouveau();
}

QStringList frmSaisieProf::FiltresOuverture(const QString &extension, const QStringList &autres)
{
    QStringList motifs{QString(QStringLiteral("*.") + extension)};
    for (const QString &autre : autres)
        if (const QString motif = QStringLiteral("*.") + autre; !motifs.contains(motif, Qt::CaseInsensitive))
            motifs << motif;
    return {QStringLiteral("Fichiers Tessera (%1)").arg(motifs.join(u' ')),
            QStringLiteral("Fichiers Texte & Tab (*.txt)"),
            QStringLiteral("Fichiers Texte & points-virgules (*.csv)"),
            QStringLiteral("Fichier GEP : F_ELE.DBF  (*.dbf)"),
            QStringLiteral("Export de la base élèves (*.zip *.xml)")};
}

void frmSaisieProf::ouvrir()
{
    if (document_.modifie() && !proposerEnregistrement())
        return;
    // Un fichier global d'un autre programme s'ouvre aussi : il ramène son référentiel.
    QStringList autres;
    for (const ReferentielDisponible &r : ListerReferentiels(c_))
        if (!r.extension.isEmpty())
            autres << r.extension;
    const QString chemin = dialogues_.fichierAOuvrir(this, QStringLiteral("Ouvrir un fichier"),
                                                     DossierPropose(c_.NomFichier),
                                                     FiltresOuverture(c_.ExtFichier, autres), nullptr);
    if (chemin.isEmpty())
        return;
    // Le fichier s'ouvre selon ce qu'il est (ses premiers octets, son
    // extension), quel que soit le filtre choisi dans la boîte : un fichier
    // global s'ouvre, une liste ou un export s'importe. Rien d'un fichier
    // refusé n'atteint le document ni le fichier attaché.
    CompteRendu cr;
    Importation importation;
    // Une version gardée n'est jamais importée ni attachée : elle se restaure.
    const NatureFichier nature = DansDossierVersions(chemin, DossierSauvegardes())
        ? NatureFichier::Global
        : NatureDuFichier(chemin, c_.ExtFichier);
    switch (nature) {
    case NatureFichier::Global:
        cr = ouvrirFichierGlobal(chemin);
        break;
    case NatureFichier::Liste: {
        CurseurOccupe occupe;
        importation = LireListe(chemin);
        break;
    }
    case NatureFichier::Gep: {
        // LireGep n'accepte que « .dbf » ou « .DBF » et dit pourquoi il
        // refuse, sous le titre « Erreur ».
        {
            CurseurOccupe occupe;
            importation = LireGep(chemin, c_);
        }
        if (!importation.compteRendu) {
            dialogues_.information(this, QStringLiteral("Erreur"), importation.compteRendu.message, Icone::Critique);
            return;
        }
        break;
    }
    case NatureFichier::ExportSiecle: {
        // Export de la base élèves : l'archive téléchargée, ou le XML qu'elle contient.
        CurseurOccupe occupe;
        importation = LireSiecle(chemin);
        break;
    }
    case NatureFichier::Inconnue:
        importation.compteRendu = CompteRendu::echec(
            QStringLiteral("« %1 » n'est ni un fichier de Tessera (.%2), ni une liste d'élèves (.txt ou .csv), ni "
                           "un fichier GEP (.dbf), ni un export de la base élèves (.zip ou .xml) : il n'a pas été "
                           "ouvert.")
                .arg(QDir::toNativeSeparators(chemin), c_.ExtFichier));
        break;
    }
    if (nature != NatureFichier::Global) {
        cr = importation.compteRendu;
        if (cr)
            document_.importer(std::move(importation), chemin);
    }
    if (!cr) {
        if (!cr.message.isEmpty())
            dialogues_.information(this, Titre, cr.message, Icone::Critique);
        return;
    }
    if (!cr.message.isEmpty())
        dialogues_.information(this, Titre, cr.message);
}

namespace {

// Une barre d'avancement, qui ne paraît que si le travail dure (plus de deux
// secondes sur un disque lent) ; la fenêtre reste dessinée pendant ce temps.
class Avancement
{
public:
    Avancement(QWidget *parent, const QString &texte) : boite_(texte, QString(), 0, 100, parent)
    {
        boite_.setWindowTitle(QStringLiteral("Tessera"));
        boite_.setWindowModality(Qt::WindowModal);
        boite_.setMinimumDuration(2000);
        boite_.setCancelButton(nullptr);
    }
    std::function<void(int, int)> rappel()
    {
        return [this](int fait, int total) {
            boite_.setMaximum(qMax(1, total));
            boite_.setValue(fait);
        };
    }

private:
    QProgressDialog boite_;
};

} // namespace

void frmSaisieProf::fusionner()
{
    // La fusion consomme les fichiers des élèves : dans un document qui ne
    // peut pas revenir dans son fichier, leurs coches n'y arriveraient jamais.
    if (document_.lectureSeule()) {
        dialogues_.information(this, Titre,
                               QStringLiteral("Ce fichier global est ouvert en lecture seule : les fichiers des élèves "
                                              "se fusionnent dans la fenêtre de Tessera qui le tient."),
                               Icone::Information);
        return;
    }
    if (c_.NomFichier.isEmpty()) {
        dialogues_.information(this, Titre,
                               QStringLiteral("Ouvrez ou enregistrez d'abord un fichier global : les fichiers des "
                                              "élèves sont fusionnés dans le fichier global ouvert."),
                               Icone::Information);
        return;
    }
    cacherFiche();
    const frmFusion::Choix choix = frmFusion::choisirFichiers(this, c_, dialogues_);
    const QStringList &fichiers = choix.fichiers;
    // Le fichier global est sauvegardé tel qu'il est sur le disque : on
    // propose d'abord d'y mettre les changements en cours. « Annuler » arrête
    // la fusion ; « Non » la fait sur le document tel qu'il est.
    if (document_.modifie() && !proposerEnregistrementAvant())
        return;
    if (fichiers.isEmpty())
        return;
    RapportFusion rapport;
    {
        CurseurOccupe occupe;
        Avancement avancement(this, QStringLiteral("Fusion des fichiers-élèves..."));
        const QString global = c_.NomFichier;
        classeVoulue_ = classeAffichee();
        document_.transformer([&](Compet &c) {
            OptionsFusion options;
            options.seulementPresents = choix.seulementPresents;
            rapport = FusionnerFichiers(c, global, fichiers, avancement.rappel(), options);
            return rapport.misAJour + rapport.ajoutes > 0;
        });
    }
    if (!rapport.compteRendu.message.isEmpty())
        dialogues_.information(this, Titre, rapport.compteRendu.message,
                               rapport.compteRendu.reussi() && rapport.nonFusionnes.isEmpty() ? Icone::Information
                                                                                               : Icone::Avertissement);
    if (document_.modifie())
        proposerEnregistrementAvant();
}

void frmSaisieProf::eclater()
{
    if (c_.NomFichier.isEmpty()) {
        dialogues_.information(this, Titre,
                               QStringLiteral("Ouvrez ou enregistrez d'abord un fichier global : c'est lui qui est "
                                              "éclaté en fichiers-élèves."),
                               Icone::Information);
        return;
    }
    QString dossier;
    if (!frmEclater::choisirDossier(this, c_, dialogues_, &dossier))
        return;
    RapportEclatement rapport;
    {
        CurseurOccupe occupe;
        Avancement avancement(this, QStringLiteral("Écriture des fichiers-élèves..."));
        rapport = EclaterFichierGlobal(c_, dossier, avancement.rappel());
    }
    // Des fichiers écrits d'après le document tel qu'il est : ce qui précède
    // ne s'annule plus.
    document_.oublierHistorique();
    if (!rapport.compteRendu.message.isEmpty())
        dialogues_.information(this, Titre, rapport.compteRendu.message,
                               rapport.compteRendu.reussi() ? Icone::Information : Icone::Avertissement);
}

void frmSaisieProf::exploiter()
{
    if (document_.modifie() && !proposerEnregistrementAvant())
        return;
    frmExploit::ouvrir(this, c_, dialogues_, impression_);
}

void frmSaisieProf::resultats(int index)
{
    const QString classe = classeAffichee();
    if (classe.isEmpty()) {
        dialogues_.information(this, Titre, QStringLiteral("Vous devez créer ou sélectionner une classe ! "));
        return;
    }
    if (index == 8) {
        // L'élève de la ligne choisie dans la grille, le premier sinon.
        const int ligne = MSGrille2->currentIndex().isValid() ? MSGrille2->currentIndex().row() + 1 : 1;
        const int eleve = modele_->eleve(ligne) ? modele_->eleve(ligne) : modele_->eleve(1);
        if (eleve < 1) {
            dialogues_.information(this, Titre, QStringLiteral("La classe « %1 » n'a aucun élève.").arg(classe));
            return;
        }
        frmLivret::ouvrir(this, document_, classe, eleve, dialogues_, impression_);
    } else {
        frmListe::ouvrir(this, c_, classe, dialogues_, impression_);
    }
}

void frmSaisieProf::imprimante()
{
    LireImprimante(impression_);
    const QString choisie = dialogues_.choisirImprimante(
        this, QStringLiteral("Imprimante"), impression_.aUneImprimante() ? impression_.NomImprimante : QString());
    if (choisie.isEmpty())
        return;
    impression_.ImprimanteChoisie = choisie;
    LireImprimante(impression_);
    LireFormatPage(impression_);
}

void frmSaisieProf::aide()
{
    frmAide::ouvrir(this, c_, dialogues_, TexteAideProfesseur(), false);
}

void frmSaisieProf::aPropos()
{
    frmAbout::ouvrir(this);
}

void frmSaisieProf::choisirProgramme(int index)
{
    if (!dialogues_.question(this, Titre,
                             QStringLiteral("Etes-vous sûr de votre choix ? Avez-vous enregistré les résultats "
                                            "précédents ? "))) {
        cmbProgramme->setCurrentIndex(programmeAffiche_);
        return;
    }
    cacherFiche();
    // Le référentiel choisi ; son bloc [Options] dit son titre et son extension.
    Referentiel &r = document_.referentiel();
    r.FichierCompet = cmbProgramme->itemData(index).toString();
    r.ExtFichier = ExtensionB2i;
    r.TitreProgramme = cmbProgramme->itemText(index);
    chargerReferentiel();
    // Les résultats vidés, rangés par numéros d'un autre référentiel : rien de
    // ce qui précède ne s'annule plus, et le document repart de là, sans les
    // dates des coches qu'il n'a plus.
    Compet neuf(c_);
    for (Eleve &e : neuf.Eleves)
        e.DateAcquis = Resultats(MaxCompet);
    document_.terminerRecuperation();
    document_.remplacerTout(std::move(neuf));
    if (!c_.NomFichier.isEmpty()) {
        // Le fichier global du programme : même nom, extension du programme.
        const QFileInfo attache(c_.NomFichier);
        const QString chemin = attache.dir().filePath(attache.completeBaseName() + u'.' + c_.ExtFichier);
        if (QFileInfo::exists(chemin)) {
            const CompteRendu cr = ouvrirFichierGlobal(chemin);
            if (!cr.message.isEmpty())
                dialogues_.information(this, Titre, cr.message, cr ? Icone::Avertissement : Icone::Critique);
        } else if (dialogues_.question(this, Titre,
                                       QStringLiteral("Le fichier ") + QDir::toNativeSeparators(chemin)
                                           + QStringLiteral(" n'existe pas, souhaitez-vous le créer ? "))) {
            const CompteRendu cr = document_.enregistrer(chemin);
            if (!cr)
                dialogues_.information(this, Titre, cr.message, Icone::Critique);
        } else {
            // Sans nom : l'enregistrement proposera « SansNom ».
            document_.detacher();
        }
    }
}

bool frmSaisieProf::proposerEnregistrement()
{
    const Reponse r = dialogues_.message(this, QStringLiteral("Enregistrer"), QStringLiteral("Voulez-vous enregistrer ?"),
                                         Icone::Avertissement, Boutons::OuiNonAnnuler, Reponse::Oui);
    if (r == Reponse::Oui)
        return enregistrerSous();
    // « Non » : le document qui suit (nouveau, ouvert) remplace celui-ci.
    return r == Reponse::Non;
}

bool frmSaisieProf::proposerEnregistrementAvant()
{
    const Reponse r = dialogues_.message(this, QStringLiteral("Enregistrer"), QStringLiteral("Voulez-vous enregistrer ?"),
                                         Icone::Avertissement, Boutons::OuiNonAnnuler, Reponse::Oui);
    if (r == Reponse::Oui) {
        // Une boîte d'enregistrement annulée : on continue, le document reste à enregistrer.
        enregistrerSous();
        return true;
    }
    // « Non » : pas maintenant ; le document reste à enregistrer.
    return r == Reponse::Non;
}

bool frmSaisieProf::preparerFermeture()
{
    cacherFiche();
    if (cmbClasse->count() > 0 && document_.modifie() && !proposerEnregistrement())
        return false;
    // Une fin propre : plus de copie de récupération, ni de verrou.
    document_.terminerRecuperation();
    document_.deverrouillerFichiers();
    terminerSession();
    return true;
}
