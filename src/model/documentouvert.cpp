#include "model/documentouvert.h"

#include "model/classes.h"
#include "model/dates.h"
#include "model/fichierglobal.h"
#include "model/referentiel.h"
#include "model/reglages.h"

#include <QDateTime>
#include <QDir>
#include <QTimer>

namespace {

// Assez d'élèves pour avancer vite, assez peu pour ne jamais bloquer un clic
// plus d'une image (16 ms) avec 200 compétences par élève.
constexpr int ElevesParMorceau = 150;

} // namespace

DocumentOuvert::DocumentOuvert(Compet c, QObject *parent) : QObject(parent), c_(std::move(c)) {}

DocumentOuvert::~DocumentOuvert() = default;

void DocumentOuvert::annoncer(bool etaitModifie)
{
    // Une copie en cours décrit un document qui n'est plus : elle recommencera.
    recuperationEnCours_.reset();
    emit historiqueChange();
    if (modifie() != etaitModifie)
        emit modifieChange(modifie());
}

bool DocumentOuvert::modifier(const std::function<Modification(Compet &)> &operation)
{
    const bool etaitModifie = modifie();
    Modification m = operation(c_);
    if (m.estVide())
        return false;
    const Modification::Parties parties = m.parties();
    historique_.pousser(std::move(m));
    emit documentChange(parties);
    annoncer(etaitModifie);
    return true;
}

void DocumentOuvert::annuler()
{
    const bool etaitModifie = modifie();
    const Modification *m = historique_.annuler();
    if (!m)
        return;
    m->annuler(c_);
    emit documentChange(m->parties());
    annoncer(etaitModifie);
}

void DocumentOuvert::retablir()
{
    const bool etaitModifie = modifie();
    const Modification *m = historique_.retablir();
    if (!m)
        return;
    m->refaire(c_);
    emit documentChange(m->parties());
    annoncer(etaitModifie);
}

void DocumentOuvert::oublierHistorique()
{
    const bool etaitModifie = modifie();
    historique_.vider(!etaitModifie);
    annoncer(etaitModifie);
}

void DocumentOuvert::nouveauDepart(const QString &chemin, bool modifie)
{
    const bool etaitModifie = this->modifie();
    historique_.vider(!modifie);
    c_.NomFichier = chemin;
    etatConnu_ = LireEtatFichier(chemin);
    emit documentRemplace();
    emit fichierChange();
    annoncer(etaitModifie);
}

CompteRendu DocumentOuvert::ouvrir(const QString &chemin, const std::optional<QString> &attache)
{
    LectureGlobale lecture = LireFichierGlobal(chemin);
    if (!lecture.compteRendu)
        return lecture.compteRendu;
    const CompteRendu cr = AppliquerLecture(c_, std::move(lecture));
    // Les changements abandonnés n'ont plus de copie à proposer.
    terminerRecuperation();
    nouveauDepart(attache.value_or(chemin), false);
    return cr;
}

void DocumentOuvert::importer(Importation importation, const QString &chemin)
{
    AppliquerImportation(c_, std::move(importation));
    terminerRecuperation();
    nouveauDepart(chemin, false);
}

void DocumentOuvert::remplacerTout(Compet c)
{
    const QString fichier = c.NomFichier;
    c_ = std::move(c);
    recuperationEnCours_.reset();
    nouveauDepart(fichier, false);
}

void DocumentOuvert::nouveau()
{
    NouveauDocument(c_);
    terminerRecuperation();
    nouveauDepart(QString(), false);
}

void DocumentOuvert::demonstration()
{
    CreerDocumentDemo(c_);
    nouveauDepart(QString(), false);
}

void DocumentOuvert::detacher()
{
    c_.NomFichier.clear();
    etatConnu_ = EtatFichier();
    emit fichierChange();
}

bool DocumentOuvert::transformer(const std::function<bool(Compet &)> &transformation)
{
    if (!transformation(c_))
        return false;
    const bool etaitModifie = modifie();
    historique_.vider(false);
    emit documentRemplace();
    annoncer(etaitModifie);
    return true;
}

CompteRendu DocumentOuvert::chargerReferentiel()
{
    const CompteRendu cr = ChargerReferentiel(c_);
    ConstruireDomaines(c_);
    InitCompetences(c_);
    return cr;
}

void DocumentOuvert::completerEnTete()
{
    if (c_.DateSaisie.isEmpty())
        c_.DateSaisie = DateDuJour();
    // Sans année scolaire, celle de la date de saisie : les livrets l'impriment.
    if (c_.AnneeScolaire.trimmed().isEmpty())
        if (const auto annee = AnneeScolaireDe(c_.DateSaisie))
            c_.AnneeScolaire = annee->texte();
}

CompteRendu DocumentOuvert::enregistrer(const QString &chemin)
{
    // La version remplacée est gardée : dix par fichier.
    QString remarqueVersion;
    if (const CompteRendu version = GarderVersionPrecedente(chemin, DossierSauvegardes(), QDateTime::currentDateTime());
        !version)
        remarqueVersion = QStringLiteral("La version précédente n'a pas pu être gardée : %1").arg(version.message);
    CompteRendu cr = EcrireFichierGlobal(c_, chemin);
    if (!cr)
        return cr;
    cr.message = QStringList{cr.message, remarqueVersion}.join(u'\n').trimmed();
    const bool etaitModifie = modifie();
    const bool autreFichier = chemin != c_.NomFichier;
    c_.NomFichier = chemin;
    etatConnu_ = LireEtatFichier(chemin);
    terminerRecuperation();
    historique_.marquerPropre();
    if (autreFichier)
        emit fichierChange();
    annoncer(etaitModifie);
    return cr;
}

CompteRendu DocumentOuvert::enregistrerFichierEleve(int eleve, const QString &chemin)
{
    const CompteRendu cr = EcrireFichierEleve(c_, eleve, chemin);
    if (!cr)
        return cr;
    const bool etaitModifie = modifie();
    historique_.marquerPropre();
    annoncer(etaitModifie);
    return cr;
}

bool DocumentOuvert::changeSurDisque(const QString &chemin) const
{
    return QDir::cleanPath(chemin) == QDir::cleanPath(c_.NomFichier) && FichierChangeDepuis(etatConnu_, chemin);
}

// ---------------------------------------------------------------- récupération

void DocumentOuvert::activerRecuperation(int delai)
{
    if (!minuterie_) {
        minuterie_ = new QTimer(this);
        connect(minuterie_, &QTimer::timeout, this, &DocumentOuvert::lancerRecuperation);
    }
    minuterie_->setInterval(delai);
    minuterie_->start();
}

void DocumentOuvert::lancerRecuperation()
{
    if (!modifie() || recuperationEnCours_)
        return;
    recuperationEnCours_ = std::make_unique<ContenuProgressif>(c_);
    QTimer::singleShot(0, this, &DocumentOuvert::avancerRecuperation);
}

void DocumentOuvert::avancerRecuperation()
{
    if (!recuperationEnCours_)
        return;
    if (!recuperationEnCours_->avancer(c_, ElevesParMorceau)) {
        QTimer::singleShot(0, this, &DocumentOuvert::avancerRecuperation);
        return;
    }
    const QByteArray contenu = recuperationEnCours_->contenu();
    recuperationEnCours_.reset();
    // Une copie ratée (disque plein) ne dérange pas le professeur : la suivante
    // réessaiera, et l'enregistrement, lui, le dira.
    if (EcrireRecuperation(DossierRecuperation(), contenu, c_.NomFichier, QDateTime::currentDateTime()))
        copieEcrite_ = true;
}

std::optional<CopieRecuperation> DocumentOuvert::recuperationEnAttente() const
{
    return RecuperationEnAttente(DossierRecuperation());
}

CompteRendu DocumentOuvert::recuperer(const CopieRecuperation &copie)
{
    LectureGlobale lecture = LireFichierGlobal(copie.copie);
    if (!lecture.compteRendu) {
        mettreRecuperationDeCote();
        return lecture.compteRendu;
    }
    const CompteRendu cr = AppliquerLecture(c_, std::move(lecture));
    // Le document récupéré appartient à son fichier, qu'il reste à enregistrer.
    nouveauDepart(copie.original, true);
    return cr;
}

QString DocumentOuvert::mettreRecuperationDeCote()
{
    return MettreRecuperationDeCote(DossierRecuperation());
}

void DocumentOuvert::terminerRecuperation()
{
    recuperationEnCours_.reset();
    // Seulement la copie que ce programme a écrite : celle d'une session
    // interrompue attend d'être proposée.
    if (copieEcrite_)
        SupprimerRecuperation(DossierRecuperation());
    copieEcrite_ = false;
}

// ---------------------------------------------------------------- réglages

void DocumentOuvert::lireReglages()
{
    LireReglages(c_);
}

CompteRendu DocumentOuvert::ecrireReglages()
{
    return EcrireReglages(c_);
}
