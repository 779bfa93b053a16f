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
#include <QSet>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// La pseudo-classe des élèves qui ne sont plus suivis.
const QString Inactifs = QStringLiteral("Inactifs");

CompteRendu Introuvable(const QString &nom)
{
    CompteRendu cr = CompteRendu::echec(QStringLiteral("Le fichier « %1 » est introuvable.").arg(nom));
    cr.issue = CompteRendu::Issue::Introuvable;
    return cr;
}

// --- L'archive .zip

struct FermerArchive
{
    void operator()(zip_t *a) const { zip_discard(a); }
};
struct FermerEntree
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// Les octets de l'archive, bornés comme tout fichier lu (ses octets nuls
// l'empêchent de passer par LireOctets, qui attend du texte).
CompteRendu LireArchive(const QString &chemin, QByteArray &octets)
{
    const QString nom = NomAffiche(chemin);
    const QFileInfo info(chemin);
    if (!info.exists())
        return Introuvable(nom);
    if (!info.isFile())
        return CompteRendu::echec(QStringLiteral("« %1 » n'est pas un fichier ordinaire : Tessera ne le lit pas.").arg(nom));
    const auto tropGros = [&nom] {
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » est trop volumineux pour être un export de la base élèves.").arg(nom));
    };
    if (info.size() > TailleMaxFichier)
        return tropGros();
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » ne peut pas être lu : vérifiez les droits d'accès.").arg(nom));
    octets = fichier.read(qMin(info.size(), TailleMaxFichier) + 1);
    if (fichier.error() != QFileDevice::NoError)
        return CompteRendu::echec(QStringLiteral("Erreur de lecture du fichier « %1 ».").arg(nom));
    // Jamais plus que la limite, même si le fichier grandit pendant la lecture.
    if (octets.size() > TailleMaxFichier)
        return tropGros();
    return {};
}

// --- Le XML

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

// Le texte du fichier XML. Un BOM l'emporte sur la déclaration, comme le veut XML.
std::optional<QString> DecoderXml(QByteArrayView xml, QByteArray &encodage)
{
    if (const qsizetype bom = LongueurBom(xml); bom > 0)
        return DecoderTexte(xml.sliced(bom), Encodage::Utf8);
    if (auto utf16 = DecoderUtf16(xml))
        return utf16;
    encodage = NomEncodageDeclare(xml);
    return DecoderSelonNom(xml, QString::fromLatin1(encodage));
}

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
    QSet<QString> ids;
    QHash<QString, QString> classes;  // ELEVE_ID -> code de la division
};

bool Est(const QXmlStreamReader &x, QLatin1StringView nom)
{
    return x.name() == nom;
}

QString Texte(QXmlStreamReader &x)
{
    return x.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
}

void LireParametres(QXmlStreamReader &x, ExportLu &lu)
{
    while (x.readNextStartElement()) {
        if (Est(x, QLatin1StringView("UAJ")))
            lu.uaj = Texte(x);
        else if (Est(x, QLatin1StringView("ANNEE_SCOLAIRE")))
            lu.annee = Texte(x);
        else
            x.skipCurrentElement();
    }
}

void LireEleves(QXmlStreamReader &x, ExportLu &lu)
{
    while (x.readNextStartElement()) {
        if (!Est(x, QLatin1StringView("ELEVE"))) {
            x.skipCurrentElement();
            continue;
        }
        EleveLu e;
        e.id = x.attributes().value(QLatin1StringView("ELEVE_ID")).trimmed().toString();
        while (x.readNextStartElement()) {
            if (Est(x, QLatin1StringView("NOM_DE_FAMILLE")))
                e.nomDeFamille = Texte(x);
            else if (Est(x, QLatin1StringView("NOM")))
                e.nomAncien = Texte(x);
            else if (Est(x, QLatin1StringView("NOM_USAGE")))
                e.nomUsage = Texte(x);
            else if (Est(x, QLatin1StringView("PRENOM")))
                e.prenom = Texte(x);
            else if (Est(x, QLatin1StringView("DATE_NAISS")))
                e.naissance = Texte(x);
            else if (Est(x, QLatin1StringView("DATE_SORTIE")))
                e.sortie = Texte(x);
            else
                x.skipCurrentElement();
        }
        // Un élève sans identifiant ne peut pas être relié à sa classe ; un
        // identifiant répété ne fait pas deux élèves.
        if (!e.id.isEmpty() && !lu.ids.contains(e.id)) {
            lu.ids.insert(e.id);
            lu.eleves.push_back(std::move(e));
        }
    }
}

void LireStructures(QXmlStreamReader &x, ExportLu &lu)
{
    while (x.readNextStartElement()) {
        if (!Est(x, QLatin1StringView("STRUCTURES_ELEVE"))) {
            x.skipCurrentElement();
            continue;
        }
        const QString id = x.attributes().value(QLatin1StringView("ELEVE_ID")).trimmed().toString();
        while (x.readNextStartElement()) {
            if (!Est(x, QLatin1StringView("STRUCTURE"))) {
                x.skipCurrentElement();
                continue;
            }
            QString code;
            QString type;
            while (x.readNextStartElement()) {
                if (Est(x, QLatin1StringView("CODE_STRUCTURE")))
                    code = Texte(x);
                else if (Est(x, QLatin1StringView("TYPE_STRUCTURE")))
                    type = Texte(x);
                else
                    x.skipCurrentElement();
            }
            // La division (« D ») est la classe ; les groupes (« G ») n'en sont pas.
            if (type == u"D" && !code.isEmpty() && code.compare(Inactifs, Qt::CaseInsensitive) != 0
                && !lu.classes.contains(id))
                lu.classes.insert(id, code);
        }
    }
}

// Un seul passage, quel que soit l'ordre des élèves et des structures : les
// deux sont rapprochés par leur identifiant une fois tout lu.
void LireExport(QXmlStreamReader &x, ExportLu &lu)
{
    while (x.readNextStartElement()) {
        if (Est(x, QLatin1StringView("PARAMETRES"))) {
            LireParametres(x, lu);
        } else if (Est(x, QLatin1StringView("DONNEES"))) {
            while (x.readNextStartElement()) {
                if (Est(x, QLatin1StringView("ELEVES")))
                    LireEleves(x, lu);
                else if (Est(x, QLatin1StringView("STRUCTURES")))
                    LireStructures(x, lu);
                else
                    x.skipCurrentElement();
            }
        } else {
            x.skipCurrentElement();
        }
    }
    // Ce qui suit la racine doit encore être du XML correct.
    while (!x.atEnd())
        x.readNext();
}

} // namespace

CompteRendu ExtraireXmlSiecle(QByteArrayView zip, const QString &nom, QByteArray &xml)
{
    const auto abimee = [&nom] {
        return CompteRendu::echec(
            QStringLiteral("L'archive « %1 » est abîmée, ou n'est pas une archive .zip : rien n'a été importé.")
                .arg(nom));
    };
    zip_error_t erreur;
    zip_error_init(&erreur);
    zip_source_t *source = zip_source_buffer_create(zip.data(), zip_uint64_t(zip.size()), 0, &erreur);
    zip_error_fini(&erreur);
    if (!source)
        return abimee();
    zip_error_init(&erreur);
    std::unique_ptr<zip_t, FermerArchive> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &erreur));
    zip_error_fini(&erreur);
    if (!archive) {
        zip_source_free(source);
        return abimee();
    }

    // Une seule entrée de fichier (les dossiers ne comptent pas), en .xml.
    const zip_int64_t nbEntrees = zip_get_num_entries(archive.get(), 0);
    zip_int64_t choisie = -1;
    int nbFichiers = 0;
    QString nomEntree;
    for (zip_int64_t k = 0; k < nbEntrees; ++k) {
        const char *n = zip_get_name(archive.get(), zip_uint64_t(k), ZIP_FL_ENC_GUESS);
        if (!n)
            return abimee();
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
        return abimee();
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return CompteRendu::echec(
            QStringLiteral("L'archive « %1 » est protégée par un mot de passe : décompressez-la, puis ouvrez le "
                           "fichier XML qu'elle contient.")
                .arg(nom));
    std::unique_ptr<zip_file_t, FermerEntree> entree(zip_fopen_index(archive.get(), zip_uint64_t(choisie), 0));
    if (!entree)
        return abimee();

    // La taille annoncée par l'archive n'est pas crue : on lit par morceaux, et
    // pas un octet au-delà de la limite des fichiers (une archive piégée se
    // décompresse en gigaoctets).
    xml.clear();
    char tampon[64 * 1024];
    for (;;) {
        const zip_int64_t lus = zip_fread(entree.get(), tampon, sizeof tampon);
        if (lus < 0)
            return abimee();
        if (lus == 0)
            break;
        if (xml.size() + lus > TailleMaxFichier) {
            xml.clear();
            return CompteRendu::echec(
                QStringLiteral("L'archive « %1 » se décompresse en plus de %2 Mo : ce n'est pas un export de la "
                               "base élèves, rien n'a été importé.")
                    .arg(nom)
                    .arg(TailleMaxFichier / (1024 * 1024)));
        }
        xml.append(tampon, qsizetype(lus));
    }
    return {};
}

namespace {

CompteRendu LireXml(Importation &r, QByteArrayView xml, const QString &nom, QDate jour)
{
    QByteArray encodage;
    const std::optional<QString> texte = DecoderXml(xml, encodage);
    if (!texte)
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » est écrit dans un encodage que Tessera ne sait pas lire (« %2 ») : "
                           "rien n'a été importé.")
                .arg(nom, QString::fromLatin1(encodage)));

    if (texte->trimmed().isEmpty())
        return CompteRendu::echec(QStringLiteral("Le fichier « %1 » est vide : rien n'a été importé.").arg(nom));

    // Le texte est déjà décodé : le lecteur ignore l'encodage de la déclaration.
    QXmlStreamReader x(*texte);
    if (!x.readNextStartElement())
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » n'est pas un fichier XML lisible (ligne %2) : rien n'a été importé.")
                .arg(nom)
                .arg(x.lineNumber()));
    if (x.name() != QLatin1StringView("BEE_ELEVES"))
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » n'est pas l'export des élèves de la base élèves "
                           "(ElevesSansAdresses.xml) : rien n'a été importé.")
                .arg(nom));
    ExportLu lu;
    LireExport(x, lu);
    if (x.hasError())
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » est abîmé : son XML ne se lit plus à la ligne %2. "
                           "Rien n'a été importé ; téléchargez l'export à nouveau.")
                .arg(nom)
                .arg(x.lineNumber()));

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
        if (classe == lu.classes.cend())
            continue;
        // Parti avant aujourd'hui : plus dans l'établissement. Une date de sortie
        // qu'on ne sait pas lire n'écarte personne.
        if (const auto sortie = LireDate(e.sortie); sortie && *sortie < jour)
            continue;
        if (int(retenus.size()) == MaxEleves)
            return CompteRendu::echec(
                QStringLiteral("L'export « %1 » compte plus de %2 élèves dans des classes, la limite de Tessera : "
                               "il n'a pas été importé.")
                    .arg(nom)
                    .arg(MaxEleves));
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

CompteRendu Lire(Importation &r, const QString &chemin, QDate jour)
{
    const QString nom = NomAffiche(chemin);
    const QString extension = QFileInfo(chemin).suffix().toLower();
    if (extension != u"zip" && extension != u"xml")
        return CompteRendu::echec(
            QStringLiteral("« %1 » n'est pas un export de la base élèves (fichier .zip ou .xml).").arg(nom));
    if (NomFichierInutilisable(chemin))
        return CompteRendu::echec(
            QStringLiteral("Le nom du fichier « %1 » commence par un point : Tessera ne le lit pas.").arg(nom));

    QByteArray xml;
    if (extension == u"zip") {
        QByteArray archive;
        if (CompteRendu cr = LireArchive(chemin, archive); !cr)
            return cr;
        if (CompteRendu cr = ExtraireXmlSiecle(archive, nom, xml); !cr)
            return cr;
    } else if (CompteRendu cr = LireOctets(chemin, xml); !cr) {
        return cr;
    }
    return LireXml(r, xml, nom, jour);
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
    CompteRendu cr = LireXml(r, xml, nom, jour);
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
