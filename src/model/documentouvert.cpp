#include "model/documentouvert.h"

#include "model/classes.h"
#include "model/dates.h"
#include "model/fichierglobal.h"
#include "model/fichiertexte.h"
#include "model/referentiel.h"
#include "model/reglages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Assez d'élèves pour avancer vite, assez peu pour ne jamais bloquer un clic
// plus d'une image (16 ms) avec 200 compétences par élève.
constexpr int ElevesParMorceau = 150;

} // namespace

DocumentOuvert::DocumentOuvert(Compet c, QObject *parent)
    : QObject(parent), c_(std::move(c)), moi_(Instance::Courante(Instance::NouveauJeton()))
{
}

DocumentOuvert::~DocumentOuvert()
{
    rendreVerrou();
}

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

namespace {

// Le document remplacé (des dizaines de milliers de petits blocs) est libéré,
// mais la bibliothèque C garde ces pages pour plus tard : le programme pèserait
// deux documents, l'ancien et le nouveau. On les rend au système.
void RendreMemoireLiberee()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

QString DocumentOuvert::nouveauDepart(const QString &chemin, bool modifie, Acces acces)
{
    const bool etaitModifie = this->modifie();
    historique_.vider(!modifie);
    c_.NomFichier = chemin;
    etatConnu_ = LireEtatFichier(chemin);
    // Un autre document : si sa copie ne s'écrit pas non plus, le professeur
    // doit l'apprendre pour lui aussi.
    echecSignale_ = false;
    const QString remarque = suivreVerrou(chemin, acces);
    // Après un arrêt brutal, le lancement suivant rouvre ce fichier-ci. Un
    // réglage qui ne s'écrit pas n'empêche pas de travailler : Quitter le redira.
    NoterFichierAttache(c_);
    emit documentRemplace();
    emit fichierChange();
    annoncer(etaitModifie);
    RendreMemoireLiberee();
    return remarque;
}

CompteRendu DocumentOuvert::ouvrir(const QString &chemin, const std::optional<QString> &attache, Acces acces)
{
    if (DansDossierVersions(chemin, DossierSauvegardes()))
        return restaurerVersion(chemin, acces);
    LectureGlobale lecture = LireFichierGlobal(chemin);
    CompteRendu cr = lecture.compteRendu;
    if (!cr)
        return cr;
    adopterReferentiel(lecture.fichierCompet, cr);
    lecture.compteRendu = std::move(cr);
    cr = AppliquerLecture(c_, std::move(lecture));
    // Les changements abandonnés n'ont plus de copie à proposer.
    terminerRecuperation();
    const QString remarque = nouveauDepart(attache.value_or(chemin), false, acces);
    if (!remarque.isEmpty())
        cr = CompteRendu::partiel(QStringList{cr.message, remarque}.join(u'\n').trimmed());
    return cr;
}

CompteRendu DocumentOuvert::restaurerVersion(const QString &version, Acces acces)
{
    LectureGlobale lecture = LireFichierGlobal(version);
    CompteRendu cr = lecture.compteRendu;
    if (!cr)
        return cr;
    const VersionGardee gardee = LireVersionGardee(version);
    adopterReferentiel(lecture.fichierCompet, cr);
    lecture.compteRendu = std::move(cr);
    cr = AppliquerLecture(c_, std::move(lecture));
    terminerRecuperation();
    // Le document est la version, qui reste à enregistrer dans son fichier.
    const QString remarque = nouveauDepart(gardee.original, true, acces);
    if (!remarque.isEmpty())
        cr = CompteRendu::partiel(QStringList{cr.message, remarque}.join(u'\n').trimmed());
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
    // Un nouveau départ : plus de verrou tant qu'on n'en demande pas.
    deverrouillerFichiers();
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
    suivreVerrou(QString(), Acces::Ecriture);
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
    emit referentielChange();
    return cr;
}

void DocumentOuvert::adopterReferentiel(const QString &nom, CompteRendu &cr)
{
    QString remarque;
    const bool change = AdopterReferentiel(c_, nom, remarque);
    if (!remarque.isEmpty()) {
        cr.message = QStringList{cr.message, remarque}.join(u'\n').trimmed();
        if (cr.issue == CompteRendu::Issue::Reussi)
            cr.issue = CompteRendu::Issue::Partiel;
    }
    if (change)
        emit referentielChange();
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
    // Jamais par-dessus un fichier qu'une autre instance tient.
    bool verrouPris = false;
    if (verrous_ && EstFichierDuProgramme(c_, chemin)) {
        Verrou tenu;
        switch (PrendreVerrou(chemin, moi_, &tenu)) {
        case PriseVerrou::Tenu:
            return CompteRendu::echec(QStringLiteral("« %1 » est ouvert %2 : il n'a pas été remplacé. Enregistrez "
                                                     "le document sous un autre nom.")
                                          .arg(NomAffiche(chemin), DescriptionVerrou(tenu, moi_)));
        case PriseVerrou::Pris:
            verrouPris = true;
            break;
        case PriseVerrou::Impossible:
            break;
        }
    }
    // La version remplacée est gardée : dix par fichier.
    QString remarqueVersion;
    if (const CompteRendu version = GarderVersionPrecedente(chemin, DossierSauvegardes(), QDateTime::currentDateTime());
        !version)
        remarqueVersion = QStringLiteral("La version précédente n'a pas pu être gardée : %1").arg(version.message);
    CompteRendu cr = EcrireFichierGlobal(c_, chemin);
    if (!cr) {
        if (verrouPris && CheminDesigne(chemin) != verrouille_)
            RendreVerrou(chemin, moi_);
        return cr;
    }
    cr.message = QStringList{cr.message, remarqueVersion}.join(u'\n').trimmed();
    const bool etaitModifie = modifie();
    const bool autreFichier = chemin != c_.NomFichier || lectureSeule_;
    c_.NomFichier = chemin;
    etatConnu_ = LireEtatFichier(chemin);
    suivreVerrou(chemin, Acces::Ecriture);
    if (autreFichier)
        NoterFichierAttache(c_);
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

// ---------------------------------------------------------------- verrou

void DocumentOuvert::verrouillerFichiers()
{
    verrous_ = true;
}

void DocumentOuvert::deverrouillerFichiers()
{
    rendreVerrou();
    verrous_ = false;
    if (lectureSeule_) {
        lectureSeule_ = false;
        emit fichierChange();
    }
}

void DocumentOuvert::rendreVerrou()
{
    if (!verrouille_.isEmpty())
        RendreVerrou(verrouille_, moi_);
    verrouille_.clear();
}

QString DocumentOuvert::suivreVerrou(const QString &chemin, Acces acces)
{
    const QString designe = CheminDesigne(chemin);
    QString remarque;
    bool lectureSeule = false;
    if (!verrous_ || !EstFichierDuProgramme(c_, chemin)) {
        rendreVerrou();
    } else if (acces == Acces::LectureSeule) {
        rendreVerrou();
        lectureSeule = true;
    } else {
        Verrou tenu;
        switch (PrendreVerrou(chemin, moi_, &tenu)) {
        case PriseVerrou::Pris:
            if (verrouille_ != designe)
                rendreVerrou();
            verrouille_ = designe;
            break;
        case PriseVerrou::Impossible:
            // Un dossier où l'on ne peut rien créer (lecture seule) : personne
            // n'y enregistre, pas de verrou.
            rendreVerrou();
            break;
        case PriseVerrou::Tenu:
            // Pris par une autre instance depuis la question de la fenêtre.
            rendreVerrou();
            lectureSeule = true;
            remarque = QStringLiteral("« %1 » est ouvert %2 : il est ouvert en lecture seule.")
                           .arg(NomAffiche(chemin), DescriptionVerrou(tenu, moi_));
            break;
        }
    }
    lectureSeule_ = lectureSeule;
    return remarque;
}

std::optional<Verrou> DocumentOuvert::verrouDAutrui(const QString &chemin) const
{
    if (!verrous_ || !EstFichierDuProgramme(c_, chemin))
        return std::nullopt;
    Verrou v;
    if (EtudierVerrou(chemin, moi_, &v) != EtatVerrou::Tenu)
        return std::nullopt;
    return v;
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
    CopieRecuperation copie;
    copie.original = c_.NomFichier;
    copie.copie = EmplacementRecuperation(DossierRecuperation(), copie.original, moi_, adoptee_);
    copie.quand = QDateTime::currentDateTime();
    copie.eleves = c_.NbEleves;
    copie.ecrivain = moi_;
    const CompteRendu cr = EcrireRecuperation(copie, contenu);
    if (!cr) {
        // Dit une fois ; la copie suivante réessaiera, et une copie précédente
        // (complète) reste en place.
        if (!echecSignale_)
            emit recuperationImpossible(cr.message);
        echecSignale_ = true;
        return;
    }
    echecSignale_ = false;
    // Le fichier attaché a changé d'emplacement : l'ancienne copie n'a plus lieu d'être.
    if (!copieEcrite_.isEmpty() && copieEcrite_ != copie.copie)
        SupprimerRecuperation(copieEcrite_, moi_.jeton);
    copieEcrite_ = copie.copie;
    if (!adoptee_.isEmpty() && adoptee_ != copie.copie)
        SupprimerRecuperation(adoptee_, jetonAdoptee_);
    adoptee_.clear();
    jetonAdoptee_.clear();
}

Recuperations DocumentOuvert::examinerRecuperations()
{
    return ExaminerRecuperations(DossierRecuperation(), c_.NomFichier);
}

CompteRendu DocumentOuvert::recuperer(const CopieRecuperation &copie, Acces acces)
{
    LectureGlobale lecture;
    CompteRendu cr;
    if (copie.ancienFormat) {
        lecture = LireFichierGlobal(copie.copie);
        cr = lecture.compteRendu;
    } else {
        CopieLue lue = LireRecuperation(copie.copie);
        cr = lue.compteRendu;
        lecture = std::move(lue.lecture);
    }
    if (!cr) {
        const QString deCote = MettreRecuperationDeCote(copie);
        return CompteRendu::echec(
            QStringLiteral("La copie de récupération n'a pas pu être rouverte : %1.%2")
                .arg(cr.message,
                     deCote.isEmpty() ? QString()
                                      : QStringLiteral("\r\nElle est gardée dans « %1 » sous le nom « %2 ».")
                                            .arg(NomAffiche(QFileInfo(deCote).absolutePath()),
                                                 QFileInfo(deCote).fileName())));
    }
    adopterReferentiel(lecture.fichierCompet, cr);
    lecture.compteRendu = std::move(cr);
    cr = AppliquerLecture(c_, std::move(lecture));
    terminerRecuperation();
    // Le document récupéré appartient à son fichier, qu'il reste à enregistrer.
    const QString remarque = nouveauDepart(copie.original, true, acces);
    if (copie.ancienFormat) {
        // Proposée une fois : rouverte, elle est mise de côté (jamais effacée).
        MettreRecuperationDeCote(copie);
    } else {
        // Elle devient la nôtre : effacée quand notre propre copie la remplace.
        adoptee_ = copie.copie;
        jetonAdoptee_ = copie.ecrivain.jeton;
    }
    // Protégé tout de suite, sans attendre la minuterie.
    lancerRecuperation();
    if (!remarque.isEmpty())
        cr = CompteRendu::partiel(QStringList{cr.message, remarque}.join(u'\n').trimmed());
    return cr;
}

QString DocumentOuvert::mettreRecuperationDeCote(const CopieRecuperation &copie)
{
    return MettreRecuperationDeCote(copie);
}

void DocumentOuvert::terminerRecuperation()
{
    recuperationEnCours_.reset();
    // Seulement les copies de ce document : celle d'une session interrompue
    // attend d'être proposée.
    SupprimerRecuperation(copieEcrite_, moi_.jeton);
    SupprimerRecuperation(adoptee_, jetonAdoptee_);
    copieEcrite_.clear();
    adoptee_.clear();
    jetonAdoptee_.clear();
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
