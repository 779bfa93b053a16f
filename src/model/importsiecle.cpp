#include "model/importsiecle.h"

#include "model/dates.h"
#include "model/document.h"
#include "model/encodage.h"
#include "model/fichiertexte.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// La pseudo-classe des élèves qui ne sont plus suivis.
const QString Inactifs = QStringLiteral("Inactifs");

// Les octets arrivent par morceaux de cette taille.
constexpr qint64 TailleMorceau = 64 * 1024;

CompteRendu Introuvable(const QString &nom)
{
    CompteRendu cr = CompteRendu::echec(QStringLiteral("Le fichier « %1 » est introuvable.").arg(nom));
    cr.issue = CompteRendu::Issue::Introuvable;
    return cr;
}

CompteRendu ArchiveAbimee(const QString &nom)
{
    return CompteRendu::echec(
        QStringLiteral("L'archive « %1 » est abîmée, ou n'est pas une archive .zip : rien n'a été importé.").arg(nom));
}

// --- D'où viennent les octets : l'entrée de l'archive, le fichier XML, ou la
// mémoire. Chaque source peut se rouvrir depuis le début (un export qui se dit
// UTF-8 sans l'être se relit en Windows-1252).

class Source
{
public:
    virtual ~Source() = default;
    // Au plus `max` octets ; 0 à la fin, -1 sur une erreur.
    virtual qint64 lire(char *dest, qint64 max) = 0;
    // Le refus d'une erreur de lecture.
    virtual CompteRendu erreur() const = 0;
    // Le refus d'un contenu de plus de 64 Mo.
    virtual CompteRendu tropGros() const = 0;
};

using OuvrirSource = std::function<CompteRendu(std::unique_ptr<Source> &)>;

class SourceMemoire : public Source
{
public:
    SourceMemoire(QByteArrayView octets, const QString &nom) : octets_(octets), nom_(nom) {}
    qint64 lire(char *dest, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, octets_.size() - position_);
        std::copy_n(octets_.data() + position_, n, dest);
        position_ += n;
        return n;
    }
    CompteRendu erreur() const override { return CompteRendu::echec(QString()); }
    CompteRendu tropGros() const override
    {
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » est trop volumineux pour être un export de la base élèves.").arg(nom_));
    }

private:
    QByteArrayView octets_;
    QString nom_;
    qsizetype position_ = 0;
};

class SourceFichier : public Source
{
public:
    explicit SourceFichier(const QString &chemin) : fichier_(chemin) {}
    bool ouvrir() { return fichier_.open(QIODevice::ReadOnly); }
    qint64 lire(char *dest, qint64 max) override { return fichier_.read(dest, max); }
    CompteRendu erreur() const override
    {
        return CompteRendu::echec(
            QStringLiteral("Erreur de lecture du fichier « %1 ».").arg(NomAffiche(fichier_.fileName())));
    }
    CompteRendu tropGros() const override
    {
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » est trop volumineux pour être un export de la base élèves.")
                .arg(NomAffiche(fichier_.fileName())));
    }

private:
    QFile fichier_;
};

struct FermerArchive
{
    void operator()(zip_t *a) const { zip_discard(a); }
};
struct FermerEntree
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

class SourceZip : public Source
{
public:
    SourceZip(std::unique_ptr<zip_t, FermerArchive> archive, std::unique_ptr<zip_file_t, FermerEntree> entree,
              const QString &nom)
        : archive_(std::move(archive)), entree_(std::move(entree)), nom_(nom)
    {
    }
    qint64 lire(char *dest, qint64 max) override { return zip_fread(entree_.get(), dest, zip_uint64_t(max)); }
    CompteRendu erreur() const override { return ArchiveAbimee(nom_); }
    CompteRendu tropGros() const override
    {
        return CompteRendu::echec(QStringLiteral("L'archive « %1 » se décompresse en plus de %2 Mo : ce n'est pas "
                                                 "un export de la base élèves, rien n'a été importé.")
                                      .arg(nom_)
                                      .arg(TailleMaxFichier / (1024 * 1024)));
    }

private:
    // L'entrée se ferme avant l'archive.
    std::unique_ptr<zip_t, FermerArchive> archive_;
    std::unique_ptr<zip_file_t, FermerEntree> entree_;
    QString nom_;
};

// L'entrée XML de l'archive : une seule entrée de fichier (les dossiers ne
// comptent pas), nommée « *.xml ». Sa taille annoncée n'est pas crue : la
// lecture s'arrête d'elle-même à 64 Mo.
CompteRendu OuvrirArchive(const QString &chemin, std::unique_ptr<Source> &source)
{
    const QString nom = NomAffiche(chemin);
    int code = 0;
    std::unique_ptr<zip_t, FermerArchive> archive(
        zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive)
        return ArchiveAbimee(nom);
    const zip_int64_t nbEntrees = zip_get_num_entries(archive.get(), 0);
    zip_int64_t choisie = -1;
    int nbFichiers = 0;
    QString nomEntree;
    for (zip_int64_t k = 0; k < nbEntrees; ++k) {
        const char *n = zip_get_name(archive.get(), zip_uint64_t(k), ZIP_FL_ENC_GUESS);
        if (!n)
            return ArchiveAbimee(nom);
        const QString entree = QString::fromUtf8(n);
        if (entree.endsWith(u'/'))
            continue;
        ++nbFichiers;
        choisie = k;
        nomEntree = entree;
    }
    if (nbFichiers != 1 || !nomEntree.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) {
        const QString contenu = nbFichiers == 0 ? QStringLiteral("elle est vide")
            : nbFichiers == 1 ? QStringLiteral("elle contient « %1 »").arg(nomEntree)
                              : QStringLiteral("elle contient %1 fichiers").arg(nbFichiers);
        return CompteRendu::echec(
            QStringLiteral("L'archive « %1 » n'est pas un export de la base élèves : elle doit contenir le seul "
                           "fichier XML des élèves (ElevesSansAdresses.xml), et %2.")
                .arg(nom, contenu));
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), zip_uint64_t(choisie), 0, &stat) != 0)
        return ArchiveAbimee(nom);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return CompteRendu::echec(
            QStringLiteral("L'archive « %1 » est protégée par un mot de passe : décompressez-la, puis ouvrez le "
                           "fichier XML qu'elle contient.")
                .arg(nom));
    std::unique_ptr<zip_file_t, FermerEntree> entree(zip_fopen_index(archive.get(), zip_uint64_t(choisie), 0));
    if (!entree)
        return ArchiveAbimee(nom);
    source = std::make_unique<SourceZip>(std::move(archive), std::move(entree), nom);
    return {};
}

CompteRendu OuvrirFichierXml(const QString &chemin, std::unique_ptr<Source> &source)
{
    auto fichier = std::make_unique<SourceFichier>(chemin);
    if (!fichier->ouvrir())
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » ne peut pas être lu : vérifiez les droits d'accès.").arg(NomAffiche(chemin)));
    source = std::move(fichier);
    return {};
}

// --- L'encodage, d'après le début du fichier

// Le nom d'encodage de la déclaration XML (« <?xml version="1.0"
// encoding="ISO-8859-15"?> ») ; UTF-8, la règle de XML, quand elle n'en dit rien.
QByteArray NomEncodageDeclare(QByteArrayView xml)
{
    const QByteArray defaut = QByteArrayLiteral("UTF-8");
    if (!xml.startsWith("<?xml"))
        return defaut;
    const qsizetype fin = xml.indexOf("?>");
    const QByteArrayView declaration = xml.first(fin < 0 ? qMin<qsizetype>(xml.size(), 200) : fin);
    qsizetype p = declaration.indexOf("encoding");
    if (p < 0)
        return defaut;
    p += 8;
    while (p < declaration.size() && (declaration[p] == ' ' || declaration[p] == '=' || declaration[p] == '\t'))
        ++p;
    if (p >= declaration.size() || (declaration[p] != '"' && declaration[p] != '\''))
        return defaut;
    const qsizetype fermante = declaration.indexOf(declaration[p], p + 1);
    if (fermante < 0)
        return defaut;
    return declaration.sliced(p + 1, fermante - p - 1).toByteArray();
}

// Comment décoder, d'après les premiers octets : un BOM l'emporte sur la
// déclaration, comme le veut XML.
struct Lecture
{
    DecodeurProgressif::Forme forme = DecodeurProgressif::Forme::Utf8;
    qsizetype saut = 0;      // octets du BOM
    bool repli = false;      // UTF-8 annoncé : relu en Windows-1252 s'il est mal formé
};

std::optional<Lecture> LectureSelonDebut(QByteArrayView debut, QByteArray &nomDeclare)
{
    using Forme = DecodeurProgressif::Forme;
    if (const qsizetype bom = LongueurBom(debut); bom > 0)
        return Lecture{Forme::Utf8, bom, false};
    if (debut.startsWith("\xFF\xFE"))
        return Lecture{Forme::Utf16Le, 2, false};
    if (debut.startsWith("\xFE\xFF"))
        return Lecture{Forme::Utf16Be, 2, false};
    nomDeclare = NomEncodageDeclare(debut);
    const auto forme = DecodeurProgressif::FormeSelonNom(QString::fromLatin1(nomDeclare));
    if (!forme)
        return std::nullopt;
    return Lecture{*forme, 0, *forme == Forme::Utf8};
}

// --- Le XML

struct EleveLu
{
    QString id;
    QString nomDeFamille;
    QString nomAncien;  // « NOM » des exports d'avant « NOM_DE_FAMILLE »
    QString nomUsage;
    QString prenom;
    QString naissance;
    QString sortie;
};

struct ExportLu
{
    QString uaj;
    QString annee;
    std::vector<EleveLu> eleves;
    QHash<QString, qsizetype> rangs;   // ELEVE_ID -> rang dans eleves
    QHash<QString, QString> classes;   // ELEVE_ID -> code de la division
};

// Ce qu'est chaque élément ouvert, d'après son nom et son parent.
enum class Noeud
{
    Racine, Parametres, Donnees, Eleves, Eleve, Structures, StructuresEleve, Structure,
    Uaj, Annee, NomDeFamille, NomAncien, NomUsage, Prenom, Naissance, Sortie, Code, Type,
    Autre,
};

bool EstChamp(Noeud n)
{
    return n >= Noeud::Uaj && n < Noeud::Autre;
}

Noeud NoeudEnfant(Noeud parent, QStringView nom)
{
    struct Lien
    {
        Noeud parent;
        const char16_t *nom;
        Noeud enfant;
    };
    static constexpr Lien Liens[] = {
        {Noeud::Racine, u"PARAMETRES", Noeud::Parametres},
        {Noeud::Racine, u"DONNEES", Noeud::Donnees},
        {Noeud::Parametres, u"UAJ", Noeud::Uaj},
        {Noeud::Parametres, u"ANNEE_SCOLAIRE", Noeud::Annee},
        {Noeud::Donnees, u"ELEVES", Noeud::Eleves},
        {Noeud::Donnees, u"STRUCTURES", Noeud::Structures},
        {Noeud::Eleves, u"ELEVE", Noeud::Eleve},
        {Noeud::Eleve, u"NOM_DE_FAMILLE", Noeud::NomDeFamille},
        {Noeud::Eleve, u"NOM", Noeud::NomAncien},
        {Noeud::Eleve, u"NOM_USAGE", Noeud::NomUsage},
        {Noeud::Eleve, u"PRENOM", Noeud::Prenom},
        {Noeud::Eleve, u"DATE_NAISS", Noeud::Naissance},
        {Noeud::Eleve, u"DATE_SORTIE", Noeud::Sortie},
        {Noeud::Structures, u"STRUCTURES_ELEVE", Noeud::StructuresEleve},
        {Noeud::StructuresEleve, u"STRUCTURE", Noeud::Structure},
        {Noeud::Structure, u"CODE_STRUCTURE", Noeud::Code},
        {Noeud::Structure, u"TYPE_STRUCTURE", Noeud::Type},
    };
    for (const Lien &l : Liens)
        if (l.parent == parent && nom == QStringView(l.nom))
            return l.enfant;
    return Noeud::Autre;
}

// Encore dans l'établissement au jour de l'importation : parti avant
// aujourd'hui, il n'y est plus ; une date de sortie illisible n'écarte personne.
bool Present(const EleveLu &e, QDate jour)
{
    const auto sortie = LireDate(e.sortie);
    return !sortie || *sortie >= jour;
}

// La lecture de l'export, élément par élément : chaque fiche est rangée dès
// qu'elle se ferme, et les bornes se vérifient en chemin.
class Lecteur
{
public:
    Lecteur(const QString &nom, QDate jour) : nom_(nom), jour_(jour) {}

    // Rend un refus dès qu'une borne est franchie ; `fini` passe à vrai à la
    // fin du document.
    CompteRendu jeton(QXmlStreamReader &x)
    {
        switch (x.tokenType()) {
        case QXmlStreamReader::StartElement: return ouvrir(x);
        case QXmlStreamReader::Characters:
            if (!pile_.empty() && EstChamp(pile_.back()))
                texte_ += x.text();
            return {};
        case QXmlStreamReader::EndElement: return fermer();
        default: return {};
        }
    }

    bool racineVue() const { return racineVue_; }
    ExportLu &lu() { return lu_; }

private:
    CompteRendu ouvrir(QXmlStreamReader &x)
    {
        if (++elements_ > MaxElementsSiecle)
            return CompteRendu::echec(QStringLiteral("Le fichier « %1 » compte plus d'un million d'éléments XML : ce "
                                                     "n'est pas un export de la base élèves, rien n'a été importé.")
                                          .arg(nom_));
        if (pile_.empty()) {
            if (x.name() != QLatin1StringView("BEE_ELEVES"))
                return CompteRendu::echec(
                    QStringLiteral("Le fichier « %1 » n'est pas l'export des élèves de la base élèves "
                                   "(ElevesSansAdresses.xml) : rien n'a été importé.")
                        .arg(nom_));
            racineVue_ = true;
            pile_.push_back(Noeud::Racine);
            return {};
        }
        const Noeud parent = pile_.back();
        const Noeud n = parent == Noeud::Autre || EstChamp(parent) ? Noeud::Autre : NoeudEnfant(parent, x.name());
        pile_.push_back(n);
        if (EstChamp(n))
            texte_.clear();
        const auto id = [&x] { return x.attributes().value(QLatin1StringView("ELEVE_ID")).trimmed().toString(); };
        if (n == Noeud::Eleve) {
            if (++fichesEleves_ > MaxFichesSiecle)
                return tropDeFiches();
            eleve_ = EleveLu{};
            eleve_.id = id();
        } else if (n == Noeud::StructuresEleve) {
            if (++fichesStructures_ > MaxFichesSiecle)
                return tropDeFiches();
            idStructures_ = id();
        } else if (n == Noeud::Structure) {
            code_.clear();
            type_.clear();
        }
        return {};
    }

    CompteRendu fermer()
    {
        if (pile_.empty())
            return {};
        const Noeud n = pile_.back();
        pile_.pop_back();
        const auto valeur = [this] { return texte_.trimmed(); };
        switch (n) {
        case Noeud::Uaj: lu_.uaj = valeur(); break;
        case Noeud::Annee: lu_.annee = valeur(); break;
        case Noeud::NomDeFamille: eleve_.nomDeFamille = valeur(); break;
        case Noeud::NomAncien: eleve_.nomAncien = valeur(); break;
        case Noeud::NomUsage: eleve_.nomUsage = valeur(); break;
        case Noeud::Prenom: eleve_.prenom = valeur(); break;
        case Noeud::Naissance: eleve_.naissance = valeur(); break;
        case Noeud::Sortie: eleve_.sortie = valeur(); break;
        case Noeud::Code: code_ = valeur(); break;
        case Noeud::Type: type_ = valeur(); break;
        case Noeud::Eleve: return eleveLu();
        case Noeud::Structure: return structureLue();
        default: break;
        }
        return {};
    }

    // Un élève sans identifiant ne peut pas être relié à sa classe ; un
    // identifiant répété ne fait pas deux élèves.
    CompteRendu eleveLu()
    {
        if (eleve_.id.isEmpty() || lu_.rangs.contains(eleve_.id))
            return {};
        lu_.rangs.insert(eleve_.id, qsizetype(lu_.eleves.size()));
        lu_.eleves.push_back(std::move(eleve_));
        const EleveLu &e = lu_.eleves.back();
        return lu_.classes.contains(e.id) && Present(e, jour_) ? unDePlus() : CompteRendu{};
    }

    // La division (« D ») est la classe ; les groupes (« G ») n'en sont pas.
    CompteRendu structureLue()
    {
        if (type_ != u"D" || code_.isEmpty() || code_.compare(Inactifs, Qt::CaseInsensitive) == 0
            || lu_.classes.contains(idStructures_))
            return {};
        lu_.classes.insert(idStructures_, code_);
        const auto rang = lu_.rangs.constFind(idStructures_);
        return rang != lu_.rangs.cend() && Present(lu_.eleves[size_t(*rang)], jour_) ? unDePlus() : CompteRendu{};
    }

    // Un élève de plus, inscrit dans une classe et présent : le 2001e arrête tout.
    CompteRendu unDePlus()
    {
        if (++retenus_ <= MaxEleves)
            return {};
        return CompteRendu::echec(QStringLiteral("L'export « %1 » compte plus de %2 élèves dans des classes, la "
                                                 "limite de Tessera : il n'a pas été importé.")
                                      .arg(nom_)
                                      .arg(MaxEleves));
    }

    CompteRendu tropDeFiches() const
    {
        return CompteRendu::echec(QStringLiteral("L'export « %1 » compte plus de %2 fiches d'élèves : ce n'est pas "
                                                 "l'export d'un établissement, rien n'a été importé.")
                                      .arg(nom_)
                                      .arg(MaxFichesSiecle));
    }

    QString nom_;
    QDate jour_;
    ExportLu lu_;
    std::vector<Noeud> pile_;
    QString texte_;
    EleveLu eleve_;
    QString idStructures_;
    QString code_;
    QString type_;
    qint64 elements_ = 0;
    int fichesEleves_ = 0;
    int fichesStructures_ = 0;
    int retenus_ = 0;
    bool racineVue_ = false;
};

// Au-delà de MaxBlancsSiecle blancs d'affilée, les suivants sont ôtés : ils
// ne portent rien (les valeurs sont prises sans leurs blancs) et le lecteur
// XML les garderait tous d'un seul tenant.
class Blancs
{
public:
    void reduire(QString &texte)
    {
        const qsizetype n = texte.size();
        qsizetype ecrit = 0;
        QChar *d = texte.data();
        for (qsizetype k = 0; k < n; ++k) {
            const QChar ch = d[k];
            if (ch == u' ' || ch == u'\n' || ch == u'\r' || ch == u'\t') {
                if (++suite_ > MaxBlancsSiecle)
                    continue;
            } else {
                suite_ = 0;
            }
            d[ecrit++] = ch;
        }
        texte.truncate(ecrit);
    }

private:
    int suite_ = 0;
};

// Le refus d'un XML qui ne se lit pas, avant ou après la racine.
CompteRendu XmlIllisible(const QXmlStreamReader &x, const QString &nom, bool racineVue)
{
    if (!racineVue)
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » n'est pas un fichier XML lisible (ligne %2) : rien n'a été importé.")
                .arg(nom)
                .arg(x.lineNumber()));
    return CompteRendu::echec(QStringLiteral("Le fichier « %1 » est abîmé : son XML ne se lit plus à la ligne %2. "
                                             "Rien n'a été importé ; téléchargez l'export à nouveau.")
                                  .arg(nom)
                                  .arg(x.lineNumber()));
}

// Une lecture de bout en bout ; `relire` passe à vrai quand un export annoncé
// en UTF-8 ne l'est pas (à relire alors en Windows-1252).
CompteRendu Parcourir(Source &source, const QString &nom, QDate jour, bool windows1252, ExportLu &lu, bool &relire)
{
    QByteArray morceau(TailleMorceau, Qt::Uninitialized);
    const auto lireMorceau = [&](qint64 &total) -> qint64 {
        const qint64 n = source.lire(morceau.data(), morceau.size());
        if (n > 0)
            total += n;
        return n;
    };

    qint64 total = 0;
    qint64 lus = lireMorceau(total);
    if (lus < 0)
        return source.erreur();
    if (lus == 0)
        return CompteRendu::echec(QStringLiteral("Le fichier « %1 » est vide : rien n'a été importé.").arg(nom));

    QByteArray nomDeclare;
    std::optional<Lecture> lecture = LectureSelonDebut(QByteArrayView(morceau).first(lus), nomDeclare);
    if (!lecture)
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » est écrit dans un encodage que Tessera ne sait pas lire (« %2 ») : "
                           "rien n'a été importé.")
                .arg(nom, QString::fromLatin1(nomDeclare)));
    if (windows1252)
        *lecture = Lecture{DecodeurProgressif::Forme::Windows1252, lecture->saut, false};

    DecodeurProgressif decodeur(lecture->forme);
    Blancs blancs;
    QXmlStreamReader x;
    Lecteur lecteur(nom, jour);
    QChar retenu;             // moitié d'une paire UTF-16, qui attend l'autre
    qsizetype enAttente = 0;  // caractères donnés au lecteur depuis son dernier jeton
    bool contenu = false;     // un caractère autre qu'un blanc a été lu
    bool finDeSource = false;
    qsizetype saut = lecture->saut;

    // Le morceau lu, décodé, donné au lecteur XML.
    const auto donner = [&](QByteArrayView octets) {
        QString texte = decodeur.decoder(octets);
        if (finDeSource)
            texte += decodeur.finir();
        if (!retenu.isNull()) {
            texte.prepend(retenu);
            retenu = QChar();
        }
        if (!finDeSource && !texte.isEmpty() && texte.back().isHighSurrogate()) {
            retenu = texte.back();
            texte.chop(1);
        }
        blancs.reduire(texte);
        if (!contenu)
            contenu = !texte.trimmed().isEmpty();
        enAttente += texte.size();
        x.addData(texte);
    };

    bool premier = true;
    for (;;) {
        x.readNext();
        if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError && !finDeSource) {
            // Un texte d'un seul tenant qui n'en finit pas : le lecteur le
            // garderait tout entier en mémoire.
            if (enAttente > MaxJetonSiecle)
                return CompteRendu::echec(QStringLiteral("Le fichier « %1 » n'est pas un export de la base élèves : "
                                                         "il porte un texte de plus d'un million de caractères "
                                                         "d'un seul tenant. Rien n'a été importé.")
                                              .arg(nom));
            if (!premier) {
                lus = lireMorceau(total);
                if (lus < 0)
                    return source.erreur();
                if (total > TailleMaxFichier)
                    return source.tropGros();
            }
            premier = false;
            finDeSource = lus == 0;
            donner(QByteArrayView(morceau).first(lus).sliced(std::min<qint64>(saut, lus)));
            saut = 0;
            if (lecture->repli && decodeur.malForme()) {
                relire = true;
                return {};
            }
            // Le lecteur reprend là où il attendait la suite.
            continue;
        }
        if (x.hasError()) {
            if (!lecteur.racineVue() && !contenu)
                return CompteRendu::echec(QStringLiteral("Le fichier « %1 » est vide : rien n'a été importé.").arg(nom));
            return XmlIllisible(x, nom, lecteur.racineVue());
        }
        enAttente = 0;
        if (CompteRendu cr = lecteur.jeton(x); !cr)
            return cr;
        if (x.tokenType() == QXmlStreamReader::EndDocument)
            break;
    }
    if (!lecteur.racineVue())
        return XmlIllisible(x, nom, false);
    lu = std::move(lecteur.lu());
    return {};
}

// Les élèves retenus, rangés par classe puis par nom et prénom ; l'établissement
// et l'année de l'export.
CompteRendu Assembler(Importation &r, ExportLu &lu, const QString &nom, QDate jour)
{
    // Les codes de classe se comparent par leurs nombres (« 6A2 » avant
    // « 6A10 »), les noms sans casse ni accents, comme dans un annuaire.
    QCollator collateur(QLocale(QLocale::French, QLocale::France));
    collateur.setCaseSensitivity(Qt::CaseInsensitive);
    collateur.setNumericMode(true);
    // Réservés d'avance : un élève (600 résultats vides) ne se recopie pas.
    const size_t place = std::min(lu.eleves.size(), size_t(MaxEleves));
    std::vector<Eleve> retenus;
    std::vector<QCollatorSortKey> clesClasse, clesNom, clesPrenom;
    retenus.reserve(place);
    clesClasse.reserve(place);
    clesNom.reserve(place);
    clesPrenom.reserve(place);
    for (const EleveLu &e : lu.eleves) {
        const auto classe = lu.classes.constFind(e.id);
        if (classe == lu.classes.cend() || !Present(e, jour))
            continue;
        const QString &famille = e.nomDeFamille.isEmpty() ? e.nomAncien : e.nomDeFamille;
        retenus.push_back(NouvelEleve(NettoyerChamp(*classe),
                                      NettoyerChamp(e.nomUsage.isEmpty() ? famille : e.nomUsage),
                                      NettoyerChamp(e.prenom), NettoyerChamp(FormaterDate(e.naissance))));
        clesClasse.push_back(collateur.sortKey(retenus.back().Classe));
        clesNom.push_back(collateur.sortKey(retenus.back().Nom));
        clesPrenom.push_back(collateur.sortKey(retenus.back().Prenom));
    }
    if (retenus.empty())
        return CompteRendu::echec(
            QStringLiteral("L'export « %1 » ne compte aucun élève inscrit dans une classe à ce jour : "
                           "rien n'a été importé.")
                .arg(nom));

    std::vector<size_t> ordre(retenus.size());
    std::iota(ordre.begin(), ordre.end(), size_t(0));
    std::stable_sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) {
        if (const int n = clesClasse[a].compare(clesClasse[b]))
            return n < 0;
        if (const int n = clesNom[a].compare(clesNom[b]))
            return n < 0;
        return clesPrenom[a].compare(clesPrenom[b]) < 0;
    });
    Tableau1<Eleve> eleves;
    eleves.reserver(int(retenus.size()));
    for (size_t k : ordre)
        eleves.ajouter(std::move(retenus[k]));

    if (!lu.uaj.isEmpty())
        r.code = NettoyerChamp(lu.uaj);
    // « 0366 » se lirait 366, que l'en-tête écrirait « 366/367 » et que plus
    // rien ne relirait comme une année : seule une année de quatre chiffres
    // significatifs est prise.
    if (const auto annee = LireAnneeScolaire(lu.annee); annee && annee->debut >= 1000)
        r.anneeScolaire = annee->texte();
    r.eleves = std::move(eleves);
    return {};
}

// Lit l'export que donne `ouvrir`, une seconde fois en Windows-1252 s'il se
// dit UTF-8 sans l'être.
CompteRendu LireExport(Importation &r, const OuvrirSource &ouvrir, const QString &nom, QDate jour)
{
    ExportLu lu;
    for (const bool windows1252 : {false, true}) {
        std::unique_ptr<Source> source;
        if (CompteRendu cr = ouvrir(source); !cr)
            return cr;
        bool relire = false;
        if (CompteRendu cr = Parcourir(*source, nom, jour, windows1252, lu, relire); !cr)
            return cr;
        if (!relire)
            return Assembler(r, lu, nom, jour);
    }
    return {};
}

CompteRendu Lire(Importation &r, const QString &chemin, QDate jour)
{
    const QString nom = NomAffiche(chemin);
    const QFileInfo info(chemin);
    const QString extension = info.suffix().toLower();
    if (extension != u"zip" && extension != u"xml")
        return CompteRendu::echec(
            QStringLiteral("« %1 » n'est pas un export de la base élèves (fichier .zip ou .xml).").arg(nom));
    if (NomFichierInutilisable(chemin))
        return CompteRendu::echec(
            QStringLiteral("Le nom du fichier « %1 » commence par un point : Tessera ne le lit pas.").arg(nom));
    if (!info.exists())
        return Introuvable(nom);
    if (info.isDir())
        return CompteRendu::echec(QStringLiteral("« %1 » est un dossier et non un fichier.").arg(nom));
    // Un périphérique ou un tube n'a pas de fin qu'on puisse attendre.
    if (!info.isFile())
        return CompteRendu::echec(QStringLiteral("« %1 » n'est pas un fichier ordinaire : Tessera ne le lit pas.").arg(nom));
    if (info.size() > TailleMaxFichier)
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » est trop volumineux pour être un export de la base élèves.").arg(nom));
    if (extension == u"zip")
        return LireExport(r, [&](std::unique_ptr<Source> &s) { return OuvrirArchive(chemin, s); }, nom, jour);
    return LireExport(r, [&](std::unique_ptr<Source> &s) { return OuvrirFichierXml(chemin, s); }, nom, jour);
}

Importation Resultat(Importation r, CompteRendu cr)
{
    if (!cr)
        r = Importation{};
    r.compteRendu = std::move(cr);
    TranslitererImportation(r);
    return r;
}

} // namespace

Importation LireXmlSiecle(QByteArrayView xml, const QString &nom, QDate jour)
{
    Importation r;
    CompteRendu cr = LireExport(
        r,
        [&](std::unique_ptr<Source> &s) {
            s = std::make_unique<SourceMemoire>(xml, nom);
            return CompteRendu{};
        },
        nom, jour);
    return Resultat(std::move(r), std::move(cr));
}

Importation LireSiecle(const QString &chemin, QDate jour)
{
    Importation r;
    CompteRendu cr = Lire(r, chemin, jour);
    return Resultat(std::move(r), std::move(cr));
}

CompteRendu ImporterSiecle(Compet &c, const QString &chemin, QDate jour)
{
    return ImporterSiReussie(c, LireSiecle(chemin, jour));
}
