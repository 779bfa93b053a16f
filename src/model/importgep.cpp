#include "model/importgep.h"

#include "model/dates.h"
#include "model/document.h"
#include "model/encodage.h"
#include "model/fichiertexte.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <shapefil.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Les champs du fichier GEP dont le document a besoin.
enum Champ { DIVCOD, ELENOM, ELEPRE, ELEDATNAIS, ELEMEFDD, ELEMEFDF, ETOCOD_AD, NbChamps };
constexpr const char *NomsChamps[NbChamps] = {"DIVCOD",   "ELENOM",   "ELEPRE",   "ELEDATNAIS",
                                              "ELEMEFDD", "ELEMEFDF", "ETOCOD_AD"};

// Classe d'un élève sans division dans GEP.
const QString SansClasse = QStringLiteral("#NULL#");

// --- Ouverture de la table par shapelib.
//
// shapelib remplace l'extension donnée par « .dbf », puis « .DBF » : à côté
// d'un F_ELE.dbf, choisir F_ELE.DBF ouvrirait l'autre fichier. Il lit aussi un
// fichier .cpg voisin pour la page de code. Ses fonctions de fichiers sont donc
// remplacées : la table ouverte est exactement le fichier choisi, aucun .cpg
// n'est lu (la page de code vient de l'octet de la table), et ses messages
// d'erreur sont gardés au lieu d'aller sur la sortie d'erreur.
thread_local const QByteArray *tableChoisie = nullptr;

bool FinitPar(const char *nom, const char *fin)
{
    const size_t n = std::strlen(nom);
    const size_t f = std::strlen(fin);
    return n >= f && std::strcmp(nom + n - f, fin) == 0;
}

SAFile OuvrirTable(const char *nom, const char *)
{
    if (!tableChoisie || FinitPar(nom, ".cpg") || FinitPar(nom, ".CPG"))
        return nullptr;
    return reinterpret_cast<SAFile>(std::fopen(tableChoisie->constData(), "rb"));
}

void ErreurShapelib(const char *) {}

struct FermerTable
{
    void operator()(DBFHandle h) const { DBFClose(h); }
};
using Table = std::unique_ptr<DBFInfo, FermerTable>;

Table OuvrirTableChoisie(const QString &chemin)
{
    const QByteArray nom = QFile::encodeName(chemin);
    SAHooks crochets;
    SASetupDefaultHooks(&crochets);
    crochets.FOpen = OuvrirTable;
    crochets.Error = ErreurShapelib;
    tableChoisie = &nom;
    Table table(DBFOpenLL(nom.constData(), "rb", &crochets));
    tableChoisie = nullptr;
    return table;
}

// shapelib ne vérifie pas que la liste des champs (32 octets chacun, après
// les 32 de l'en-tête) finit par son octet 0x0D avant la fin annoncée de
// l'en-tête : sans lui, l'en-tête a été coupé ou abîmé, les noms des champs
// ne veulent plus rien dire et les lignes se liraient décalées.
bool ListeDesChampsComplete(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray entete = f.read(32);
    if (entete.size() < 32)
        return false;
    const qsizetype longueur = qsizetype(uchar(entete[8])) | qsizetype(uchar(entete[9])) << 8;
    const QByteArray champs = f.read(qMax<qsizetype>(0, longueur - 32));
    for (qsizetype p = 0; p < champs.size(); p += 32)
        if (champs[p] == '\r')
            return true;
    return false;
}

// L'octet de pilote de langue (29) de l'en-tête dBase. Les tables des anciens
// logiciels sous DOS sont en page de code 850 ; celles en 437 se lisent aussi
// en 850, qui a les mêmes lettres aux mêmes places (437 n'a pas les autres).
// Toute autre table, ou une table qui ne dit rien (0), est en Windows-1252.
Encodage EncodageDeLaTable(int pilote)
{
    switch (pilote) {
    case 0x02: case 0x0A: case 0x0E: case 0x10: case 0x12: case 0x14:
    case 0x16: case 0x1A: case 0x1D: case 0x25: case 0x37:  // DOS 850
    case 0x01: case 0x09: case 0x0B: case 0x0D: case 0x0F: case 0x11:
    case 0x15: case 0x18: case 0x19: case 0x1B:  // DOS 437
        return Encodage::Cp850;
    default:
        return Encodage::Windows1252;
    }
}

// Date dBase : huit chiffres aaaammjj.
std::optional<QDate> DateDBase(const QString &valeur)
{
    if (valeur.size() != 8)
        return std::nullopt;
    for (QChar ch : valeur)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    const QDate date(valeur.left(4).toInt(), valeur.mid(4, 2).toInt(), valeur.right(2).toInt());
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Date de naissance du document : « jj/mm/aaaa », le texte que l'élève tape
// pour entrer dans sa session et que le livret imprime. Une date dBase y est
// convertie ; un texte est gardé tel qu'il est.
QString DateNaissance(const QString &valeur)
{
    if (const auto date = DateDBase(valeur))
        return date->toString(QStringLiteral("dd/MM/yyyy"));
    if (valeur == QStringLiteral("00000000"))  // date dBase vide
        return QString();
    return valeur;
}

// L'année scolaire en cours : celle du document, à défaut celle de sa date de
// saisie, à défaut celle d'aujourd'hui.
AnneeScolaire AnneeEnCours(const Document &c)
{
    if (const auto annee = LireAnneeScolaire(c.AnneeScolaire))
        return *annee;
    if (const auto annee = AnneeScolaireDe(c.DateSaisie))
        return *annee;
    return *AnneeScolaireDe(DateDuJour());
}

// L'élève est de l'année scolaire quand sa scolarité la recouvre : elle n'a pas
// commencé après le 31 août de l'année de fin, et elle n'a pas fini avant le
// 1er septembre de l'année de début. Une date vide (scolarité en cours) ou
// illisible ne borne rien : un élève n'est jamais écarté sur une date qu'on ne
// sait pas lire. Ainsi un élève inscrit en cours d'année, ou parti en cours
// d'année, est de l'année ; celui qui a quitté l'établissement en juin
// dernier, ou qui n'y entrera qu'en septembre prochain, n'en est pas.
bool EstDeLAnnee(const QString &debut, const QString &fin, const AnneeScolaire &annee)
{
    const auto d = LireDateGep(debut);
    const auto f = LireDateGep(fin);
    return (!d || *d <= QDate(annee.fin, 8, 31)) && (!f || *f >= QDate(annee.debut, 9, 1));
}

CompteRendu Refus(const QString &raison)
{
    return CompteRendu::echec(ImportationNonReussie + QStringLiteral("\r\n") + raison);
}

} // namespace

std::optional<QDate> LireDateGep(const QString &valeur)
{
    if (const auto date = DateDBase(valeur))
        return date;
    return LireDate(valeur);
}

namespace {

CompteRendu Lire(Importation &r, const Document &c, const QString &chemin)
{
    const QFileInfo info(chemin);
    const QString nom = NomAffiche(chemin);
    // Le nom doit finir par « dbf » ou « DBF », écrit ainsi.
    if (info.suffix() != QStringLiteral("dbf") && info.suffix() != QStringLiteral("DBF"))
        return Refus(QStringLiteral("« %1 » n'est pas pris pour un fichier GEP : son extension doit s'écrire "
                                    ".dbf ou .DBF (F_ELE.DBF).")
                         .arg(nom));
    if (NomFichierInutilisable(chemin))
        return Refus(QStringLiteral("Le nom du fichier « %1 » commence par un point.").arg(nom));
    if (!info.exists()) {
        CompteRendu cr = Refus(QStringLiteral("Le fichier « %1 » est introuvable.").arg(nom));
        cr.issue = CompteRendu::Issue::Introuvable;
        return cr;
    }
    if (!info.isFile())
        return Refus(QStringLiteral("« %1 » n'est pas un fichier.").arg(nom));

    const Table table = OuvrirTableChoisie(chemin);
    if (!table)
        return Refus(QStringLiteral("Le fichier « %1 » n'est pas une table dBase lisible.").arg(nom));
    if (!ListeDesChampsComplete(chemin))
        return Refus(QStringLiteral("La table « %1 » est abîmée : la liste de ses champs est coupée.").arg(nom));
    DBFHandle h = table.get();
    const auto ligneAbimee = [&nom](int r) {
        return Refus(QStringLiteral("La table « %1 » est abîmée : sa ligne %2 ne se lit pas.").arg(nom).arg(r + 1));
    };

    int champs[NbChamps];
    QStringList absents;
    for (int k = 0; k < NbChamps; ++k) {
        champs[k] = DBFGetFieldIndex(h, NomsChamps[k]);
        if (champs[k] < 0)
            absents << QString::fromLatin1(NomsChamps[k]);
    }
    if (!absents.isEmpty())
        return Refus(QStringLiteral("La table « %1 » n'est pas le fichier GEP des élèves : il lui manque %2 %3.")
                         .arg(nom, absents.size() == 1 ? QStringLiteral("le champ") : QStringLiteral("les champs"),
                              absents.join(QStringLiteral(", "))));

    const Encodage encodage = EncodageDeLaTable(h->iLanguageDriver);
    const AnneeScolaire annee = AnneeEnCours(c);
    const int nbLignes = DBFGetRecordCount(h);

    Tableau1<Eleve> eleves;
    QString code;
    bool premiere = true;
    QString valeurs[NbChamps];
    for (int r = 0; r < nbLignes; ++r) {
        // Une ligne effacée dans dBase n'est plus dans la table. Son premier
        // octet le dit : « * » effacée, un blanc sinon ; autre chose (des
        // zéros, là où l'écriture du fichier s'est arrêtée) est une ligne
        // abîmée, dont l'élève se perdrait sans un mot.
        if (DBFIsRecordDeleted(h, r))
            continue;
        if (h->nCurrentRecord == r && h->pszCurrentRecord[0] != ' ')
            return ligneAbimee(r);
        // shapelib rend chaque valeur dans un tampon que la lecture suivante
        // écrase : chacune est copiée aussitôt.
        for (int k = 0; k < NbChamps; ++k) {
            if (k == ETOCOD_AD && !premiere)
                continue;
            const char *valeur = DBFReadStringAttribute(h, r, champs[k]);
            if (!valeur)
                return ligneAbimee(r);
            valeurs[k] = DecoderTexte(QByteArrayView(valeur), encodage);
        }
        if (premiere) {
            code = NettoyerChamp(valeurs[ETOCOD_AD]);
            premiere = false;
        }
        // Sans division (ou sans classe du tout), l'élève n'est dans aucune
        // classe ; une division faite de sauts de ligne ou de tabulations
        // non plus : nettoyée, elle ne serait qu'un blanc.
        const QString classe = NettoyerChamp(valeurs[DIVCOD]);
        if (valeurs[DIVCOD] == SansClasse || classe.trimmed().isEmpty())
            continue;
        if (!EstDeLAnnee(valeurs[ELEMEFDD], valeurs[ELEMEFDF], annee))
            continue;
        if (eleves.taille() == MaxEleves)
            return Refus(QStringLiteral("Le fichier GEP « %1 » compte plus de %2 élèves de l'année scolaire %3, "
                                        "la limite de Tessera : il n'a pas été importé.")
                             .arg(nom)
                             .arg(MaxEleves)
                             .arg(annee.texte()));
        eleves.ajouter(NouvelEleve(classe, NettoyerChamp(valeurs[ELENOM]),
                                   NettoyerChamp(valeurs[ELEPRE]),
                                   NettoyerChamp(DateNaissance(valeurs[ELEDATNAIS]))));
    }
    if (eleves.estVide())
        return Refus(QStringLiteral("Le fichier GEP « %1 » ne compte aucun élève dans une classe pour l'année "
                                    "scolaire %2 (du %3 au %4).")
                         .arg(nom, annee.texte(), annee.premierJour(), annee.dernierJour()));

    r.code = code;
    r.eleves = std::move(eleves);
    return CompteRendu{};
}

} // namespace

Importation LireGep(const QString &chemin, const Document &enCours)
{
    Importation r;
    r.compteRendu = Lire(r, enCours, chemin);
    if (!r.compteRendu)
        r = Importation{r.compteRendu, {}, {}, {}};
    TranslitererImportation(r);
    return r;
}

CompteRendu ImporterGep(Compet &c, const QString &chemin)
{
    return ImporterSiReussie(c, LireGep(chemin, c));
}
