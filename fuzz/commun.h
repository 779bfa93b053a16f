#pragma once

// Outils partagés des cibles de fuzzing. Chaque cible écrit l'entrée dans un
// dossier privé, appelle un lecteur sur un petit document connu, puis vérifie
// des propriétés ; un écart s'affiche et arrête le processus (__builtin_trap),
// ce que libFuzzer enregistre comme une trouvaille.
//
// TESSERA_FUZZ_TOLERER=prop1,prop2 fait passer les entrées qui violent ces
// propriétés-là sans arrêt : de quoi continuer à chercher autre chose pendant
// qu'une trouvaille connue attend sa correction.

#include "model/compet.h"
#include "model/fichierglobal.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <sys/stat.h>

namespace fuzz {

// ------------------------------------------------------------ écarts

// Levée à la place de l'arrêt quand la propriété est tolérée.
struct Tolere
{
};

inline bool EstTolere(const char *propriete)
{
    static const QList<QByteArray> tolerees = qgetenv("TESSERA_FUZZ_TOLERER").split(',');
    for (const QByteArray &p : tolerees)
        if (p.trimmed() == propriete)
            return true;
    return false;
}

// Une valeur lisible dans un message : caractères de contrôle et non ASCII
// en \uXXXX, coupée au-delà de 80 caractères.
inline QString Montrer(const QString &v)
{
    QString m;
    for (qsizetype k = 0; k < v.size() && k < 80; ++k) {
        const char16_t u = v[k].unicode();
        if (u >= 0x20 && u < 0x7F)
            m += QChar(u);
        else
            m += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
    }
    if (v.size() > 80)
        m += QStringLiteral("... (%1 caractères)").arg(v.size());
    return u'«' + m + u'»';
}

inline const QString &Dossier();

[[noreturn]] inline void Ecart(const char *propriete, const QString &detail)
{
    if (EstTolere(propriete))
        throw Tolere{};
    std::fprintf(stderr, "\n== Propriété violée [%s] : %s\n", propriete, qUtf8Printable(detail));
    std::fflush(stderr);
    // L'arrêt ne passe pas par atexit : le dossier privé s'efface ici
    // (libFuzzer garde l'entrée de son côté).
    QDir(Dossier()).removeRecursively();
    __builtin_trap();
}

// `detail` : le message, ou une fonction qui le construit (les vérifications
// des boucles ne paient la mise en forme qu'en cas d'écart).
template <class Detail>
void Verifier(bool condition, const char *propriete, Detail &&detail)
{
    if (condition)
        return;
    if constexpr (std::is_invocable_v<Detail>)
        Ecart(propriete, detail());
    else
        Ecart(propriete, QString(detail));
}

// Le corps d'une cible : un écart toléré abandonne l'entrée en silence.
template <class Corps>
int Executer(Corps &&corps)
{
    try {
        corps();
    } catch (const Tolere &) {
    }
    return 0;
}

// ------------------------------------------------------------ dossier privé

// Dossier propre au processus, sous $TESSERA_FUZZ_TMP, /dev/shm ou $TMPDIR,
// effacé à la sortie normale.
inline const QString &Dossier()
{
    // Tableau sans destructeur : il vit encore quand atexit l'efface.
    static char chemin[4096];
    static const QString dossier = [] {
        QByteArray base = qgetenv("TESSERA_FUZZ_TMP");
        if (base.isEmpty() && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            base = "/dev/shm";
        if (base.isEmpty())
            base = qgetenv("TMPDIR");
        if (base.isEmpty())
            base = "/tmp";
        const QByteArray modele = base + "/tessera-fuzz-XXXXXX";
        if (size_t(modele.size()) >= sizeof chemin)
            std::abort();
        std::memcpy(chemin, modele.constData(), size_t(modele.size()) + 1);
        if (!mkdtemp(chemin)) {
            std::perror("tessera-fuzz : dossier privé impossible à créer");
            std::abort();
        }
        std::atexit([] { QDir(QFile::decodeName(chemin)).removeRecursively(); });
        return QFile::decodeName(chemin);
    }();
    return dossier;
}

inline QString CheminPrive(const QString &nom)
{
    return Dossier() + u'/' + nom;
}

// Le programme ne doit lire ni écrire les réglages ou le dossier personnel de
// qui lance le fuzzing : tout est redirigé dans le dossier privé. À appeler
// depuis LLVMFuzzerInitialize, avant tout autre appel à Qt.
inline void PreparerEnvironnement()
{
    const QByteArray racine = QFile::encodeName(Dossier());
    const struct
    {
        const char *variable;
        const char *sous;
    } dossiers[] = {
        {"HOME", "/maison"},
        {"XDG_CONFIG_HOME", "/maison/.config"},
        {"XDG_DATA_HOME", "/maison/.local/share"},
        {"XDG_CACHE_HOME", "/maison/.cache"},
        {"XDG_RUNTIME_DIR", "/execution"},
    };
    for (const auto &d : dossiers) {
        const QByteArray chemin = racine + d.sous;
        QDir().mkpath(QFile::decodeName(chemin));
        qputenv(d.variable, chemin);
    }
    // Qt exige un dossier d'exécution réservé à son propriétaire.
    ::chmod(QByteArray(racine + "/execution").constData(), 0700);
    // Le dossier du fichier de réglages de l'application, que la cible des
    // réglages écrit elle-même.
    QDir().mkpath(QFile::decodeName(racine + "/maison/.config/Tessera"));
}

// Écrit les octets de l'entrée dans le dossier privé et rend le chemin.
inline QString EcrireEntree(const QString &nom, const uint8_t *octets, size_t taille)
{
    const QString chemin = CheminPrive(nom);
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char *>(octets), qint64(taille)) != qint64(taille)) {
        std::fprintf(stderr, "tessera-fuzz : écriture impossible de %s\n", qUtf8Printable(chemin));
        std::abort();
    }
    return chemin;
}

// ------------------------------------------------------------ document connu

// Un petit document complet : deux classes, trois élèves avec des résultats,
// un référentiel de trois compétences. Un lecteur qui refuse doit le laisser
// tel quel, ce qui ne se voit que s'il n'est pas vide.
inline void RemplirDocumentConnu(Compet &c)
{
    c.College = QStringLiteral("Collège Jean Moulin");
    c.Code = QStringLiteral("0750001A");
    c.Ville = QStringLiteral("Paris");
    c.AnneeScolaire = QStringLiteral("2026/2027");
    c.DateSaisie = QStringLiteral("12/12/2026");
    c.NomProf = QStringLiteral("Mme Martin");
    c.DisciplineProf = QStringLiteral("Technologie");
    c.NomPrincipal = QStringLiteral("M. Léger");
    c.DatePrincipal = QStringLiteral("20/06/2027");

    c.FichierCompet = QStringLiteral("Connu.txt");
    for (int j = 1; j <= 3; ++j) {
        c.NumCompet.ajouter(QString::number(j));
        c.DomaineCompet.ajouter(QStringLiteral("Domaine"));
        c.TexteCompet.ajouter(QStringLiteral("Compétence %1").arg(j));
        c.CommentCompet.ajouter(QString());
        c.LigneLivret.ajouter(QStringLiteral("Compétence %1").arg(j));
    }
    c.NbCompet = 3;
    c.NbCompetNum = 3;
    c.NbLignesLivret = 3;
    c.NbLignesCol1 = 3;
    c.FinCol1 = 3;

    const char16_t *identites[][4] = {
        {u"6A", u"DUPONT", u"Élodie", u"05/03/2015"},
        {u"6A", u"MARTIN", u"Loïc", u"jj/mm/aaaa"},
        {u"5B", u"ŒUVRE", u"François", u"12/01/2014"},
    };
    c.Eleves.vider();
    for (const auto &id : identites) {
        Eleve e;
        e.Classe = QString::fromUtf16(id[0]);
        e.Nom = QString::fromUtf16(id[1]);
        e.Prenom = QString::fromUtf16(id[2]);
        e.DateNaissance = QString::fromUtf16(id[3]);
        c.Eleves.ajouter(std::move(e));
    }
    c.NbEleves = c.Eleves.taille();
    Eleve &e1 = c.Eleves[1];
    e1.Acquis.poser(1, Oui);
    e1.DateAcquis.poser(1, QStringLiteral("05/10/26"));
    e1.Maitrise.poser(1, Oui);
    e1.Acquis.poser(2, Oui);
    e1.DateAcquis.poser(2, QStringLiteral("06/10/26"));
    e1.NbAcquis = 2;
    e1.NbMaitrise = 1;
    c.Eleves[2].Maitrise.poser(3, Oui);
    c.Eleves[2].NbMaitrise = 1;

}

// ------------------------------------------------------------ comparaisons

// Ce qui doit rester intact quand un lecteur refuse un fichier.
struct Instantane
{
    Document document;
    QString fichierCompet;
    int nbCompet = 0;
};

inline Instantane Photographier(const Compet &c)
{
    return {static_cast<const Document &>(c), c.FichierCompet, c.NbCompet};
}

inline const QString Document::*const ChampsEnTete[] = {
    &Document::College, &Document::Code, &Document::Ville, &Document::AnneeScolaire, &Document::DateSaisie,
    &Document::NomProf, &Document::DisciplineProf, &Document::NomPrincipal, &Document::DatePrincipal,
};
inline const char *const NomsEnTete[] = {
    "College", "Code", "Ville", "AnneeScolaire", "DateSaisie",
    "NomProf", "DisciplineProf", "NomPrincipal", "DatePrincipal",
};

inline const QString Eleve::*const ChampsIdentite[] = {&Eleve::Classe, &Eleve::Nom, &Eleve::Prenom,
                                                       &Eleve::DateNaissance};
inline const char *const NomsIdentite[] = {"Classe", "Nom", "Prenom", "DateNaissance"};

inline Resultats Eleve::*const ChampsResultat[] = {&Eleve::Acquis, &Eleve::DateAcquis, &Eleve::Maitrise};
inline const char *const NomsResultat[] = {"Acquis", "DateAcquis", "Maitrise"};

// Première différence entre deux documents, tous champs et toutes les cases
// de résultat comprises ; vide quand ils sont identiques.
inline QString DifferenceDocuments(const Document &a, const Document &b)
{
    for (size_t k = 0; k < std::size(ChampsEnTete); ++k)
        if (a.*ChampsEnTete[k] != b.*ChampsEnTete[k])
            return QStringLiteral("%1 : %2 devenu %3")
                .arg(QLatin1StringView(NomsEnTete[k]), Montrer(a.*ChampsEnTete[k]), Montrer(b.*ChampsEnTete[k]));
    if (a.NbEleves != b.NbEleves || a.Eleves.taille() != b.Eleves.taille())
        return QStringLiteral("NbEleves %1 (%2 fiches) devenu %3 (%4 fiches)")
            .arg(a.NbEleves)
            .arg(a.Eleves.taille())
            .arg(b.NbEleves)
            .arg(b.Eleves.taille());
    for (int i = 1; i <= a.Eleves.taille(); ++i) {
        const Eleve &x = a.Eleves[i];
        const Eleve &y = b.Eleves[i];
        for (size_t k = 0; k < std::size(ChampsIdentite); ++k)
            if (x.*ChampsIdentite[k] != y.*ChampsIdentite[k])
                return QStringLiteral("élève %1, %2 : %3 devenu %4")
                    .arg(i)
                    .arg(QLatin1StringView(NomsIdentite[k]), Montrer(x.*ChampsIdentite[k]),
                         Montrer(y.*ChampsIdentite[k]));
        for (size_t k = 0; k < std::size(ChampsResultat); ++k)
            if (x.*ChampsResultat[k] != y.*ChampsResultat[k])
                return QStringLiteral("élève %1 : résultats %2 changés").arg(i).arg(QLatin1StringView(NomsResultat[k]));
        if (x.NbAcquis != y.NbAcquis || x.NbMaitrise != y.NbMaitrise || x.TauxAcquis != y.TauxAcquis
            || x.TauxMaitrise != y.TauxMaitrise)
            return QStringLiteral("élève %1 : compteurs changés").arg(i);
    }
    return QString();
}

// Un lecteur qui a refusé : document, FichierCompet et NbCompet intacts.
inline void VerifierInchange(const Instantane &avant, const Compet &apres)
{
    const QString difference = DifferenceDocuments(avant.document, apres);
    Verifier(difference.isEmpty(), "inchange", QStringLiteral("refusé, mais le document a changé : ") + difference);
    Verifier(avant.fichierCompet == apres.FichierCompet, "inchange",
             QStringLiteral("refusé, mais FichierCompet %1 est devenu %2")
                 .arg(Montrer(avant.fichierCompet), Montrer(apres.FichierCompet)));
    Verifier(avant.nbCompet == apres.NbCompet, "inchange",
             QStringLiteral("refusé, mais NbCompet %1 est devenu %2").arg(avant.nbCompet).arg(apres.NbCompet));
}

// Un refus s'explique toujours à l'utilisateur.
inline void VerifierMessageDeRefus(const CompteRendu &cr)
{
    Verifier(cr.reussi() || !cr.message.trimmed().isEmpty(), "message", QStringLiteral("refus sans message"));
}

// Ce que tout document chargé doit respecter, quel que soit le fichier.
inline void VerifierInvariants(const Compet &c)
{
    Verifier(c.NbEleves == c.Eleves.taille(), "invariant",
             QStringLiteral("NbEleves %1 pour %2 fiches").arg(c.NbEleves).arg(c.Eleves.taille()));
    Verifier(c.NbEleves >= 0 && c.NbEleves <= MaxEleves, "invariant",
             QStringLiteral("NbEleves %1 hors de 0..%2").arg(c.NbEleves).arg(MaxEleves));
    Verifier(c.NbCompet >= 0 && c.NbCompet <= MaxCompet, "invariant",
             QStringLiteral("NbCompet %1 hors de 0..%2").arg(c.NbCompet).arg(MaxCompet));
    for (int i = 1; i <= c.Eleves.taille(); ++i) {
        const Eleve &e = c.Eleves[i];
        for (size_t k = 0; k < std::size(ChampsResultat); ++k)
            Verifier((e.*ChampsResultat[k]).taille() == MaxCompet, "invariant", [&] {
                return QStringLiteral("élève %1 : %2 a %3 cases au lieu de %4")
                    .arg(i)
                    .arg(QLatin1StringView(NomsResultat[k]))
                    .arg((e.*ChampsResultat[k]).taille())
                    .arg(MaxCompet);
            });
        Verifier(e.NbAcquis >= 0 && e.NbAcquis <= c.NbCompet && e.NbMaitrise >= 0 && e.NbMaitrise <= c.NbCompet,
                 "invariant", [&] {
                     return QStringLiteral("élève %1 : %2 acquis et %3 validés pour %4 compétences")
                         .arg(i)
                         .arg(e.NbAcquis)
                         .arg(e.NbMaitrise)
                         .arg(c.NbCompet);
                 });
    }
}

// Lit le fichier `chemin` par le lecteur du fichier global et vérifie ce que
// toute lecture doit respecter : refusée, elle le dit et ne rend aucun élève ;
// acceptée, elle remplace le document connu de `c` et les invariants tiennent.
// Rend vrai quand elle est acceptée.
inline bool ChargerEtVerifier(Compet &c, const QString &chemin)
{
    RemplirDocumentConnu(c);
    LectureGlobale lecture = LireFichierGlobal(chemin);
    if (!lecture.compteRendu) {
        VerifierMessageDeRefus(lecture.compteRendu);
        Verifier(lecture.document.Eleves.estVide(), "refus", QStringLiteral("refusé, mais des élèves sont rendus"));
        return false;
    }
    AppliquerLecture(c, std::move(lecture));
    VerifierInvariants(c);
    return true;
}

// ------------------------------------------------------------ aller-retour

// Windows-1252, 0x80..0x9F ; les positions non définies gardent leur point de
// code, comme le programme le fait.
inline constexpr char16_t Cp1252Haut[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

inline bool EncodableCp1252(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return true;
    return std::find(std::begin(Cp1252Haut), std::end(Cp1252Haut), u) != std::end(Cp1252Haut);
}

// Une valeur telle que l'écriture la met dans le fichier, d'après ce que les
// écrivains annoncent : « ; » devient « , », tabulation et fins de ligne un
// blanc, un caractère absent de Windows-1252 un « ? ».
inline bool ChangeALEcriture(char16_t u)
{
    return u == u';' || u == u'\t' || u == u'\r' || u == u'\n' || !EncodableCp1252(u);
}

inline QString ApresEcriture(const QString &v)
{
    if (std::none_of(v.begin(), v.end(), [](QChar ch) { return ChangeALEcriture(ch.unicode()); }))
        return v;
    QString r = v;
    for (QChar &ch : r) {
        const char16_t u = ch.unicode();
        if (u == u';')
            ch = u',';
        else if (u == u'\t' || u == u'\r' || u == u'\n')
            ch = u' ';
        else if (!EncodableCp1252(u))
            ch = u'?';
    }
    return r;
}

// Un fichier qui commencerait par les octets d'une marque d'encodage
// (« ï»¿ », « ÿþ », « þÿ ») voit son premier caractère devenir « ? ».
inline QString ApresEcritureEnTeteDeFichier(const QString &v)
{
    QString r = ApresEcriture(v);
    if (r.startsWith(u"\u00EF\u00BB\u00BF") || r.startsWith(u"\u00FF\u00FE") || r.startsWith(u"\u00FE\u00FF"))
        r[0] = u'?';
    return r;
}

inline bool NonAscii(const QString &v)
{
    for (QChar ch : v)
        if (ch.unicode() >= 0x80)
            return true;
    return false;
}

// Nom de la propriété violée, selon la forme de la différence : de quoi
// tolérer une cause connue sans cacher les autres.
inline const char *NatureEcart(const QString &attendu, const QString &relu)
{
    QString sans = attendu;
    if (sans.startsWith(u'"'))
        sans.remove(0, 1);
    if (sans.endsWith(u'"'))
        sans.chop(1);
    if (sans == relu || attendu.count(u'"') != relu.count(u'"'))
        return "aller-retour-guillemets";
    QString fin = attendu;
    while (fin.endsWith(u' '))
        fin.chop(1);
    if (fin == relu || attendu.trimmed() == relu.trimmed())
        return "aller-retour-blancs";
    if (NonAscii(attendu) || NonAscii(relu))
        return "aller-retour-encodage";
    return "aller-retour";
}

// Compare une valeur relue à ce que l'écriture devait en faire ; rend vrai
// quand l'écriture devait la corriger. `quoi` construit le nom de la valeur,
// seulement en cas d'écart.
template <class Quoi>
bool ComparerValeur(Quoi &&quoi, const QString &lu, const QString &relu, bool debutDeFichier = false)
{
    if (lu.isEmpty() && relu.isEmpty())
        return false;
    const QString attendu = debutDeFichier ? ApresEcritureEnTeteDeFichier(lu) : ApresEcriture(lu);
    if (attendu != relu)
        Ecart(NatureEcart(attendu, relu),
              QStringLiteral("%1 : lu %2, écrit puis relu %3").arg(quoi(), Montrer(lu), Montrer(relu)));
    return attendu != lu;
}

// Après un chargement accepté, une écriture (qui a rendu `ecrit`) et une
// relecture : `relu` doit porter les élèves `eleves` de `lu` (numéros dans
// lu), avec leurs résultats 1..NbCompet, et le même en-tête et les mêmes
// signatures ; une valeur corrigée à l'écriture doit avoir été signalée.
// Le fichier global commence par sa ligne du référentiel, le fichier-élève
// par le nom de l'établissement.
inline void VerifierRelu(const Compet &lu, const QList<int> &eleves, const Compet &relu, bool ligneReferentiel,
                         const CompteRendu &ecrit)
{
    Verifier(relu.NbEleves == eleves.size(), "aller-retour",
             QStringLiteral("%1 élève(s) écrit(s), %2 relu(s)").arg(eleves.size()).arg(relu.NbEleves));
    bool corrige = false;
    if (ligneReferentiel)
        corrige |= ComparerValeur([] { return QStringLiteral("FichierCompet"); }, lu.FichierCompet,
                                  relu.FichierCompet, true);
    if (!eleves.isEmpty())
        for (size_t k = 0; k < std::size(ChampsEnTete); ++k)
            corrige |= ComparerValeur([&] { return QString::fromLatin1(NomsEnTete[k]); }, lu.*ChampsEnTete[k],
                                      relu.*ChampsEnTete[k], !ligneReferentiel && k == 0);
    const auto signalee = [&] {
        Verifier(!corrige || !ecrit.message.trimmed().isEmpty(), "correction-signalee",
                 QStringLiteral("l'écriture a corrigé des valeurs sans le dire"));
    };
    if (eleves.isEmpty()) {
        signalee();
        return;
    }
    Verifier(relu.NbCompet == lu.NbCompet, "aller-retour",
             QStringLiteral("NbCompet %1 écrit, %2 relu").arg(lu.NbCompet).arg(relu.NbCompet));
    for (int r = 1; r <= eleves.size(); ++r) {
        const Eleve &x = lu.Eleves[eleves[r - 1]];
        const Eleve &y = relu.Eleves[r];
        for (size_t k = 0; k < std::size(ChampsIdentite); ++k)
            corrige |= ComparerValeur([&] { return QStringLiteral("élève %1, %2").arg(r).arg(QLatin1StringView(NomsIdentite[k])); },
                           x.*ChampsIdentite[k], y.*ChampsIdentite[k]);
        for (int j = 1; j <= lu.NbCompet; ++j)
            for (size_t k = 0; k < std::size(ChampsResultat); ++k)
                corrige |= ComparerValeur(
                    [&] {
                        return QStringLiteral("élève %1, %2 %3").arg(r).arg(QLatin1StringView(NomsResultat[k])).arg(j);
                    },
                    (x.*ChampsResultat[k])[j], (y.*ChampsResultat[k])[j]);
        Verifier(x.NbAcquis == y.NbAcquis && x.NbMaitrise == y.NbMaitrise, "aller-retour", [&] {
            return QStringLiteral("élève %1 : compteurs %2/%3 devenus %4/%5")
                .arg(r)
                .arg(x.NbAcquis)
                .arg(x.NbMaitrise)
                .arg(y.NbAcquis)
                .arg(y.NbMaitrise);
        });
    }
    signalee();
}

inline QList<int> TousLesEleves(const Compet &c)
{
    QList<int> eleves;
    for (int i = 1; i <= c.NbEleves; ++i)
        eleves.append(i);
    return eleves;
}

// ------------------------------------------------------------ imports d'élèves

// Un import d'élèves (liste de classe, GEP, base élèves) refusé laisse le
// document intact et dit pourquoi. Accepté, il donne au moins un élève, aucun
// résultat, le même référentiel et le même en-tête, hors les champs
// `modifiables` que l'importateur prend dans le fichier ; ces élèves,
// enregistrés en fichier global puis relus, reviennent à l'identique.
// Rend vrai quand l'import est accepté.
inline bool VerifierImport(const Instantane &avant, Compet &c, const CompteRendu &cr,
                           std::initializer_list<const QString Document::*> modifiables = {})
{
    if (!cr) {
        VerifierMessageDeRefus(cr);
        VerifierInchange(avant, c);
        return false;
    }
    VerifierInvariants(c);
    Verifier(c.NbEleves > 0, "vide", QStringLiteral("import accepté sans aucun élève"));

    for (size_t k = 0; k < std::size(ChampsEnTete); ++k) {
        if (std::find(modifiables.begin(), modifiables.end(), ChampsEnTete[k]) != modifiables.end())
            continue;
        Verifier(avant.document.*ChampsEnTete[k] == c.*ChampsEnTete[k], "entete", [&] {
            return QStringLiteral("%1 : %2 devenu %3")
                .arg(QLatin1StringView(NomsEnTete[k]), Montrer(avant.document.*ChampsEnTete[k]),
                     Montrer(c.*ChampsEnTete[k]));
        });
    }
    Verifier(avant.fichierCompet == c.FichierCompet && avant.nbCompet == c.NbCompet, "entete",
             QStringLiteral("FichierCompet ou NbCompet changé par l'import"));

    for (int i = 1; i <= c.NbEleves; ++i) {
        const Eleve &e = c.Eleves[i];
        for (int j = 1; j <= MaxCompet; ++j)
            Verifier(e.Acquis[j].isEmpty() && e.DateAcquis[j].isEmpty() && e.Maitrise[j].isEmpty(),
                     "sans-resultat", [&] { return QStringLiteral("élève %1 importé avec un résultat en %2").arg(i).arg(j); });
        Verifier(e.NbAcquis == 0 && e.NbMaitrise == 0, "sans-resultat",
                 [&] { return QStringLiteral("élève %1 importé avec des compteurs non nuls").arg(i); });
    }

    const QString sortie = CheminPrive(QStringLiteral("sortie.b2i"));
    const CompteRendu ecrit = EcrireFichierGlobal(c, sortie);
    Verifier(ecrit.reussi(), "ecriture", QStringLiteral("enregistrement refusé : ") + ecrit.message);
    Compet relu;
    RemplirDocumentConnu(relu);
    const CompteRendu crRelu = ChargerFichierGlobal(relu, sortie);
    Verifier(crRelu.reussi(), "relecture", QStringLiteral("le fichier écrit est refusé : ") + crRelu.message);
    VerifierInvariants(relu);
    VerifierRelu(c, TousLesEleves(c), relu, true, ecrit);
    return true;
}

// Les registres de l'établissement (GEP, base élèves) ne donnent que des
// élèves inscrits dans une classe : un élève à la classe vide ou blanche ne
// se choisirait nulle part.
inline void VerifierElevesDansUneClasse(const Compet &c)
{
    for (int i = 1; i <= c.NbEleves; ++i)
        Verifier(!c.Eleves[i].Classe.trimmed().isEmpty(), "sans-classe", [&] {
            return QStringLiteral("élève %1 importé sans classe : %2").arg(i).arg(Montrer(c.Eleves[i].Classe));
        });
}

} // namespace fuzz

// Chaque cible est un exécutable à part : l'initialisation, commune, est ici.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::PreparerEnvironnement();
    return 0;
}

