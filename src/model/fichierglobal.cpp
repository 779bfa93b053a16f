/*
 * Writes and reads the program's semicolon-separated student files. EcrivainLignes builds the
 * header, the count and the signature bytes once per document. It then writes each student line
 * straight into a buffer sized beforehand, counting corrected values and encoding losses, which
 * rapport() turns into messages. Reading takes the file's lines and drops everything up to the
 * last reference line. It takes the separator from the first student line, then reads each line in
 * the fast sequential format or, failing that, by its labels. The Document part of the Compet is
 * replaced in one assignment, only after every line has been read.
 */
#include "fichierglobal.h"

#include "document.h"
#include "encodage.h"
#include "fichiertexte.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

// ---------------------------------------------------------------- écriture

namespace {

// « ;C1; » .. « ;C200; », préparés une fois.
const std::array<QByteArray, MaxCompet + 1> &Etiquettes()
{
    // A function-local static is built once, on first use. Slot 0 stays empty because labels start
    // at C1.
    static const std::array<QByteArray, MaxCompet + 1> etiquettes = [] {
        std::array<QByteArray, MaxCompet + 1> t;
        for (int j = 1; j <= MaxCompet; ++j)
            t[size_t(j)] = ";C" + QByteArray::number(j) + ';';
        return t;
    }();
    return etiquettes;
}

} // namespace

// nbCompet_ is clamped to 0..MaxCompet so that every loop over j stays inside the Etiquettes
// table. A line reads « College;Code;Ville;Annee;DateSaisie;Classe;Nom;Prenom;DateNaissance;
// n;C1;a;d;m;...;NomProf;Discipline;NomPrincipal;DatePrincipal ».
EcrivainLignes::EcrivainLignes(const Compet &c)
    : nbCompet_(qBound(0, c.NbCompet, MaxCompet))
{
    // Each header field is followed by ';', so enTete_ ends just before Classe.
    for (const QString *champ : {&c.College, &c.Code, &c.Ville, &c.AnneeScolaire, &c.DateSaisie}) {
        ajouterTexte(enTete_, *champ);
        enTete_.append(';');
    }
    const QString *signatures[] = {&c.NomProf, &c.DisciplineProf, &c.NomPrincipal, &c.DatePrincipal};
    // Each signature is preceded by ';' because it follows the last Maitrise value, or the count
    // when there are no competences.
    for (int k = 0; k < 4; ++k) {
        signature_.append(';');
        ajouterTexte(signature_, *signatures[k]);
    }
    signature_.append("\r\n");
    // The count has a leading blank, e.g. « 45 »; LireNombre skips it when reading.
    compte_ = ' ' + QByteArray::number(nbCompet_);
}

// Any value EstOui accepts is written as « Oui ». Any other value takes exactly valeur.size()
// bytes, one per UTF-16 unit, which is the room the callers reserve.
void EcrivainLignes::ecrireValeur(char *&p, const QString &valeur)
{
    if (EstOui(valeur)) {
        std::memcpy(p, "Oui", 3);
        p += 3;
        return;
    }
    // Les caractères interdits sont ASCII : on les corrige au passage.
    const qsizetype n = valeur.size();
    const QChar *texte = valeur.constData();
    bool corrigee = false;
    bool ascii = true;
    // ASCII fast path: bytes are copied and fixed on the way, and the loop stops at the first
    // non-ASCII unit.
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t u = texte[k].unicode();
        if (u >= 0x80) {
            ascii = false;
            break;
        }
        char octet = char(u);
        if (octet == ';' || octet == '\t' || octet == '\r' || octet == '\n') {
            // ';' becomes ',', and a tab, CR or LF becomes a blank, so a value can never split a
            // field or a line. For example, « a;b » is written as « a,b ».
            octet = octet == ';' ? ',' : ' ';
            corrigee = true;
        }
        p[k] = octet;
    }
    if (!ascii) {
        // This overwrites the partly copied ASCII bytes with the whole value and sets perte_ when
        // a character has no Windows-1252 form. The rescan then redoes the separator fixes that
        // the overwrite undid.
        EncoderDans(p, valeur, &perte_);
        for (char *q = p, *fin = p + n; q < fin; ++q) {
            if (*q == ';' || *q == '\t' || *q == '\r' || *q == '\n') {
                *q = *q == ';' ? ',' : ' ';
                corrigee = true;
            }
        }
    }
    // Values are counted, not characters: « a;b;c » adds one.
    valeursCorrigees_ += corrigee ? 1 : 0;
    p += n;
}

// Grows dest by the value's length and encodes the value in place.
void EcrivainLignes::ajouterTexte(QByteArray &dest, const QString &valeur)
{
    const qsizetype debut = dest.size();
    dest.resize(debut + valeur.size());
    char *p = dest.data() + debut;
    ecrireValeur(p, valeur);
}

void EcrivainLignes::ajouterLigne(QByteArray &dest, const Eleve &e)
{
    // Taille maximale de la ligne, puis écriture directe dans le tampon.
    qsizetype borne = enTete_.size() + compte_.size() + signature_.size() + 4
        + e.Classe.size() + e.Nom.size() + e.Prenom.size() + e.DateNaissance.size();
    // Each group adds 8 bytes beyond its values: « ;C200; » is six bytes, plus the two separators
    // between a, d and m. The +4 counts the four separators after the identity fields.
    for (int j = 1; j <= nbCompet_; ++j)
        borne += 8 + e.Acquis[j].size() + e.DateAcquis[j].size() + e.Maitrise[j].size();
    const qsizetype debut = dest.size();
    // Resize to the upper bound, write through p, and shrink at the end.
    dest.resize(debut + borne);
    char *p = dest.data() + debut;
    auto copier = [&p](const QByteArray &octets) {
        std::memcpy(p, octets.constData(), size_t(octets.size()));
        p += octets.size();
    };

    copier(enTete_);
    for (const QString *champ : {&e.Classe, &e.Nom, &e.Prenom, &e.DateNaissance}) {
        ecrireValeur(p, *champ);
        *p++ = ';';
    }
    copier(compte_);
    const auto &etiquettes = Etiquettes();
    // Groups are written in order 1..nbCompet_, which is the order LireGroupesALaSuite expects.
    for (int j = 1; j <= nbCompet_; ++j) {
        copier(etiquettes[size_t(j)]);
        ecrireValeur(p, e.Acquis[j]);
        *p++ = ';';
        ecrireValeur(p, e.DateAcquis[j]);
        *p++ = ';';
        ecrireValeur(p, e.Maitrise[j]);
    }
    copier(signature_);
    // Keeps only the bytes actually written. The bound may be larger, e.g. « ;C7; » uses 5 of the
    // 6 label bytes counted.
    dest.resize(p - dest.constData());
}

QString EcrivainLignes::rapport() const
{
    QStringList lignes;
    // With nothing corrected and no loss, the report is an empty string.
    if (valeursCorrigees_ > 0)
        lignes << QStringLiteral("%1 valeur(s) contenai(en)t un point-virgule, une tabulation ou un "
                                 "retour à la ligne : dans le fichier, « ; » a été remplacé par « , » "
                                 "et les autres par un blanc.")
                      .arg(valeursCorrigees_);
    if (perte_)
        lignes << QStringLiteral("Certains caractères n'existent pas dans l'encodage des fichiers "
                                 "(Windows-1252) : ils ont été remplacés par « ? ».");
    return lignes.join(u'\n');
}

namespace {

CompteRendu VerifierEcriture(const Compet &c, const QString &chemin)
{
    // A refused write returns a failure with an empty message.
    if (!c.EcritureAutorisee)
        return CompteRendu::echec(QString());
    if (NomFichierInutilisable(chemin) || chemin.isEmpty())
        return CompteRendu::echec(
            QStringLiteral("Le nom de fichier « %1 » n'est pas utilisable.").arg(NomAffiche(chemin)));
    return {};
}

CompteRendu Enregistrer(const QString &chemin, const QByteArray &contenu, const EcrivainLignes &ecrivain)
{
    CompteRendu cr = EcrireFichierTexte(chemin, contenu);
    // The report replaces the message only on success; a failed write keeps the message from
    // EcrireFichierTexte.
    if (cr)
        cr.message = ecrivain.rapport();
    return cr;
}

} // namespace

CompteRendu EcrireFichierGlobal(Compet &c, const QString &chemin)
{
    if (CompteRendu cr = VerifierEcriture(c, chemin); !cr)
        return cr;
    EcrivainLignes ecrivain(c);
    QByteArray contenu;
    // This is only an estimate of 120 bytes per student plus 24 per competence; ajouterLigne
    // resizes anyway.
    contenu.reserve(qsizetype(c.NbEleves) * (120 + 24 * qBound(0, c.NbCompet, MaxCompet)) + 64);
    // The first line is the reference name. Written through ecrireValeur, it holds no ';' or tab,
    // which is one condition for EstLigneReferentiel when it is read back.
    ecrivain.ajouterTexte(contenu, c.FichierCompet);
    contenu.append("\r\n");
    for (const Eleve &e : c.Eleves)
        ecrivain.ajouterLigne(contenu, e);
    return Enregistrer(chemin, contenu, ecrivain);
}

CompteRendu EcrireFichierEleve(Compet &c, const QString &chemin)
{
    if (CompteRendu cr = VerifierEcriture(c, chemin); !cr)
        return cr;
    // A student file holds a single line, with no reference line: that of the first student
    // matching ClasseSession and NomSession.
    for (const Eleve &e : c.Eleves) {
        if (e.Classe == c.ClasseSession && e.NomComplet() == c.NomSession) {
            EcrivainLignes ecrivain(c);
            QByteArray contenu;
            ecrivain.ajouterLigne(contenu, e);
            return Enregistrer(chemin, contenu, ecrivain);
        }
    }
    // With no match, nothing is written.
    return CompteRendu::echec(
        QStringLiteral("L'élève « %1 » de la classe « %2 » est introuvable : "
                       "le fichier-élève n'a pas été écrit.")
            .arg(c.NomSession, c.ClasseSession));
}

// ---------------------------------------------------------------- lecture

namespace {

// Half-open byte range [debut, fin) within one line.
struct Champ
{
    qsizetype debut;
    qsizetype fin;
};

// n separators give n + 1 fields: « a;;b » gives {0,1}, {2,2} and {3,4}, and an empty line gives
// one empty field.
void DecouperChamps(QByteArrayView ligne, char sep, std::vector<Champ> &champs)
{
    // Les champs sont courts (« Oui », une date) : une simple boucle va plus
    // vite qu'un appel à memchr par champ.
    champs.clear();
    const char *p = ligne.data();
    const qsizetype n = ligne.size();
    qsizetype d = 0;
    for (qsizetype k = 0; k < n; ++k) {
        if (p[k] == sep) {
            champs.push_back({d, k});
            d = k + 1;
        }
    }
    champs.push_back({d, n});
}

QByteArrayView SansGuillemets(QByteArrayView v)
{
    // At most one quote is removed at each end: « "C3" » becomes « C3 ».
    if (v.startsWith('"'))
        v = v.sliced(1);
    if (v.endsWith('"'))
        v.chop(1);
    return v;
}

// Numéro j de l'étiquette « Cj » (guillemets tolérés), 0 si ce n'en est pas une.
int NumeroEtiquette(QByteArrayView v)
{
    v = SansGuillemets(v);
    // Accepts 'C' followed by one to three digits. « C0 » yields 0, so it is not a label, and «
    // C1000 » is rejected by its length.
    if (v.size() < 2 || v.size() > 4 || v[0] != 'C')
        return 0;
    int j = 0;
    for (qsizetype k = 1; k < v.size(); ++k) {
        if (v[k] < '0' || v[k] > '9')
            return 0;
        j = j * 10 + (v[k] - '0');
    }
    return j;
}

// Lit « 45 », « 45abc » : les chiffres de tête après les blancs ; 0 sinon.
int LireNombre(QByteArrayView v, bool &tropGrand)
{
    qsizetype k = 0;
    // Leading blanks and quotes are skipped. « 45abc » gives 45, and « abc » gives 0.
    while (k < v.size() && (v[k] == ' ' || v[k] == '"'))
        ++k;
    qint64 n = 0;
    for (; k < v.size() && v[k] >= '0' && v[k] <= '9'; ++k) {
        n = n * 10 + (v[k] - '0');
        // Stops as soon as the value passes MaxCompet, so n cannot overflow. tropGrand is only
        // ever set here, never cleared.
        if (n > MaxCompet) {
            tropGrand = true;
            return MaxCompet;
        }
    }
    return int(n);
}

// Les résultats se répètent beaucoup (« Oui », quelques centaines de dates) :
// on partage une seule chaîne par valeur distincte. Les dates « jj/mm/aa » ont
// leur case dans un tableau direct, le reste passe par une table de hachage.
class Interneur
{
public:
    explicit Interneur(Encodage encodage) : encodage_(encodage) {}
    // The cache keys are views into the bytes passed in. They stay valid only as long as those
    // bytes, here the FichierLu that ChargerFichierGlobal keeps for the whole load.
    QString valeur(QByteArrayView v)
    {
        // An empty field gives a null QString.
        if (v.isEmpty())
            return QString();
        if (v.size() == 3 && v[0] == 'O' && v[1] == 'u' && v[2] == 'i')
            return Oui;
        if (const int k = IndexDate(v); k >= 0)
            return Date(k);
        // Values over 16 bytes are decoded every time and never cached.
        if (v.size() > 16)
            return DecoderTexte(v, encodage_);
        auto it = autres_.constFind(v);
        if (it == autres_.cend())
            it = autres_.insert(v, DecoderTexte(v, encodage_));
        return it.value();
    }

private:
    // 31 days × 12 months × 100 two-digit years = 37 200 slots.
    static constexpr int NbDates = 31 * 12 * 100;

    static int Chiffres(char a, char b)
    {
        if (a < '0' || a > '9' || b < '0' || b > '9')
            return -1;
        return (a - '0') * 10 + (b - '0');
    }
    // Case de « jj/mm/aa » parmi les NbDates, -1 pour une autre valeur.
    static int IndexDate(QByteArrayView v)
    {
        if (v.size() != 8 || v[2] != '/' || v[5] != '/')
            return -1;
        const int j = Chiffres(v[0], v[1]);
        const int m = Chiffres(v[3], v[4]);
        const int a = Chiffres(v[6], v[7]);
        // Only the ranges are checked, not the calendar, so « 31/02/25 » also gets a slot. Its
        // text is rebuilt the same, so this is harmless. Example: « 05/03/12 » gives ((4×12 +
        // 2)×100) + 12 = 5012.
        if (j < 1 || j > 31 || m < 1 || m > 12 || a < 0)
            return -1;
        return ((j - 1) * 12 + (m - 1)) * 100 + a;
    }
    // Toutes les dates « jj/mm/aa » dans un tampon qui vit autant que le
    // programme : leurs chaînes ne sont ni comptées ni libérées, ce qui rend
    // leurs copies gratuites pour les 400 000 résultats d'un gros fichier.
    static QString Date(int k)
    {
        static const std::vector<char16_t> tampon = [] {
            std::vector<char16_t> t(size_t(NbDates) * 8);
            for (int i = 0; i < NbDates; ++i) {
                // Inverse of IndexDate: for i = 5012, a = 12, m = 50 % 12 + 1 = 3 and j = 4 + 1 =
                // 5, which rebuilds « 05/03/12 ».
                const int a = i % 100, m = (i / 100) % 12 + 1, j = i / 1200 + 1;
                const char16_t texte[8] = {char16_t(u'0' + j / 10), char16_t(u'0' + j % 10), u'/',
                                           char16_t(u'0' + m / 10), char16_t(u'0' + m % 10), u'/',
                                           char16_t(u'0' + a / 10), char16_t(u'0' + a % 10)};
                std::copy(texte, texte + 8, t.begin() + i * 8);
            }
            return t;
        }();
        // fromRawData does not copy. This is sound only because the buffer is static and never
        // freed.
        return QString::fromRawData(reinterpret_cast<const QChar *>(tampon.data() + size_t(k) * 8), 8);
    }

    Encodage encodage_;
    QHash<QByteArrayView, QString> autres_;
};

// Ligne sans séparateur portant le nom du référentiel.
bool EstLigneReferentiel(QByteArrayView ligne)
{
    // A reference line has no separator and either starts with « Comp » or ends in « .txt », in
    // any case.
    if (ligne.contains(';') || ligne.contains('\t'))
        return false;
    return ligne.startsWith("Comp") || QByteArrayView(ligne).toByteArray().toLower().endsWith(".txt");
}

// Les dix premiers champs (en-tête, identité, nombre de compétences) : il faut
// neuf séparateurs ; le dixième champ finit au séparateur suivant ou en fin de ligne.
bool DecouperTete(QByteArrayView ligne, char sep, Champ (&tete)[10])
{
    const char *p = ligne.data();
    const qsizetype fin = ligne.size();
    qsizetype pos = 0;
    for (int k = 0; k < 10; ++k) {
        const qsizetype d = pos;
        while (pos < fin && p[pos] != sep)
            ++pos;
        tete[k] = {d, pos};
        // A field other than the tenth that reaches the line's end means a separator is missing: «
        // a;b » fails at k = 1.
        if (pos == fin && k < 9)
            return false;
        ++pos;
    }
    return true;
}

QByteArrayView Vue(QByteArrayView ligne, Champ ch)
{
    return ligne.sliced(ch.debut, ch.fin - ch.debut);
}

// Lecture rapide d'une ligne au format écrit par le programme : « ;Cj;a;d;m »
// pour j = 1..n dans l'ordre, sans guillemets, puis les signatures. Rend faux
// dès que la ligne s'en écarte (rien n'est alors gardé de cette lecture).
bool LireGroupesALaSuite(QByteArrayView ligne, qsizetype finDixieme, char sep, int n, Eleve &e,
                         Interneur &interneur, Champ (&signature)[4])
{
    const char *p = ligne.data();
    const qsizetype fin = ligne.size();
    // finDixieme is the separator after the count, or the line's end.
    qsizetype pos = finDixieme + 1;  // début du champ qui suit le nombre
    auto champ = [&]() -> std::optional<QByteArrayView> {
        // When pos == fin, one more empty field is still returned, so a trailing ';' yields an
        // empty last field.
        if (pos > fin)
            return std::nullopt;
        const qsizetype d = pos;
        while (pos < fin && p[pos] != sep)
            ++pos;
        const QByteArrayView v(p + d, pos - d);
        ++pos;
        return v;
    };
    // Groups assigned before a failure are harmless: the caller then reads by labels, which sets
    // or clears every group 1..n.
    for (int j = 1; j <= n; ++j) {
        const auto etiquette = champ();
        if (!etiquette || etiquette->size() < 2 || (*etiquette)[0] != 'C')
            return false;
        int numero = 0;
        for (qsizetype k = 1; k < etiquette->size(); ++k) {
            const char ch = (*etiquette)[k];
            if (ch < '0' || ch > '9')
                return false;
            numero = numero * 10 + (ch - '0');
        }
        if (numero != j)
            return false;
        const auto a = champ(), d = champ(), m = champ();
        // champ() stays nullopt once the line is exhausted, so if m exists, a and d exist too.
        if (!m)
            return false;
        e.Acquis[j] = interneur.valeur(*a);
        e.DateAcquis[j] = interneur.valeur(*d);
        e.Maitrise[j] = interneur.valeur(*m);
    }
    // Missing signatures are empty ranges at the line's end. The fourth takes every remaining
    // byte, including any further separators.
    for (int s = 0; s < 3; ++s) {
        const qsizetype d = qMin(pos, fin);
        const auto v = champ();
        signature[s] = v ? Champ{d, d + v->size()} : Champ{fin, fin};
    }
    signature[3] = {qMin(pos, fin), fin};
    return true;
}

// Lecture par étiquettes : chaque groupe se trouve par son étiquette « Cj »
// (guillemets tolérés), pas en comptant les séparateurs ; l'index des
// étiquettes se fait en un seul passage. Rend le nombre de groupes introuvables.
int LireGroupesParEtiquette(QByteArrayView ligne, char sep, int n, Eleve &e, Interneur &interneur,
                            std::vector<Champ> &champs, Champ (&signature)[4])
{
    DecouperChamps(ligne, sep, champs);
    auto vue = [&](size_t k) { return Vue(ligne, champs[k]); };
    std::vector<int> etiquette(size_t(n) + 1, -1);
    // Labels are looked for only after the ten head fields. The first occurrence of each Cj wins.
    for (size_t k = 10; k < champs.size(); ++k) {
        const int j = NumeroEtiquette(vue(k));
        if (j >= 1 && j <= n && etiquette[size_t(j)] < 0)
            etiquette[size_t(j)] = int(k);
    }
    // A value beyond the last field reads as empty.
    auto valeur = [&](size_t k) { return k < champs.size() ? interneur.valeur(vue(k)) : QString(); };
    int manquants = 0;
    size_t courant = 10;
    bool dernierGroupeTrouve = true;
    for (int j = 1; j <= n; ++j) {
        const int k = etiquette[size_t(j)];
        // A label found before the end of the previous group counts as missing, so groups never
        // overlap. For example, with C1 at field 10, its group ends at 14, so a C2 at field 12 is
        // missing.
        dernierGroupeTrouve = k >= 0 && size_t(k) >= courant;
        if (!dernierGroupeTrouve) {
            ++manquants;
            e.Acquis[j].clear();
            e.DateAcquis[j].clear();
            e.Maitrise[j].clear();
            continue;
        }
        e.Acquis[j] = valeur(size_t(k) + 1);
        e.DateAcquis[j] = valeur(size_t(k) + 2);
        e.Maitrise[j] = valeur(size_t(k) + 3);
        courant = size_t(k) + 4;
    }
    // Sans le dernier groupe, les signatures sont les quatre derniers champs.
    if (!dernierGroupeTrouve && champs.size() >= 4)
        courant = qMax(courant, champs.size() - 4);
    for (int s = 0; s < 4; ++s) {
        const size_t k = courant + size_t(s);
        // Signatures that fall beyond the last field are empty ranges at the line's end.
        signature[s] = k < champs.size() ? champs[k] : Champ{ligne.size(), ligne.size()};
    }
    // Le dernier champ court jusqu'au bout de la ligne.
    signature[3].fin = qMax(signature[3].debut, ligne.size());
    return manquants;
}

} // namespace

CompteRendu ChargerFichierGlobal(Compet &c, const QString &chemin)
{
    // Cleared first, so every failure leaves the flag false.
    c.FichierCharge = false;
    if (NomFichierInutilisable(chemin))
        return CompteRendu::echec(QString());

    // The lines are views into lu, which must outlive all decoding below, the Interneur included.
    FichierLu lu;
    if (CompteRendu cr = LireLignes(chemin, lu); !cr)
        return cr;
    const std::vector<QByteArrayView> &lignes = lu.lignes;
    const Encodage encodage = lu.encodage;

    // Lignes d'élèves, avec leur numéro dans le fichier pour les messages.
    struct LigneEleve
    {
        QByteArrayView texte;
        int numero;
    };
    std::vector<LigneEleve> lignesEleves;
    lignesEleves.reserve(lignes.size());
    std::optional<QString> fichierCompet;
    int lignesIgnorees = 0;
    int premiereIgnoree = 0;
    for (size_t k = 0; k < lignes.size(); ++k) {
        const QByteArrayView ligne = SansBlancsFin(lignes[k]);
        if (ligne.isEmpty())
            continue;
        // Only the last reference line counts, and the student lines seen before it are dropped.
        if (EstLigneReferentiel(ligne)) {
            // Les lignes qui précèdent la ligne du référentiel ne comptent pas.
            fichierCompet = DecoderTexte(ligne, encodage);
            lignesEleves.clear();
            lignesIgnorees = 0;
            continue;
        }
        // Line numbers start at 1, for the messages.
        lignesEleves.push_back({ligne, int(k) + 1});
    }
    char sep = ';';
    if (!lignesEleves.empty()) {
        const QByteArrayView premiere = lignesEleves.front().texte;
        // One separator for the whole file: ';' if the first student line has one, else a tab if
        // it has one, else ';'.
        sep = premiere.contains(';') ? ';' : (premiere.contains('\t') ? '\t' : ';');
    }

    Document doc;
    // The reservation is capped at MaxEleves, since more students make the load fail.
    doc.Eleves.reserver(int(qMin(lignesEleves.size(), size_t(MaxEleves))));
    Interneur interneur(encodage);
    std::vector<Champ> champs;
    Champ tete[10] = {};
    Champ teteDerniere[5] = {};
    int nbCompet = -1;
    int groupesManquants = 0;
    bool tropDeCompetences = false;
    // It stays null when no line is valid, which selects the branch that keeps the old header.
    QByteArrayView derniere;          // la dernière ligne valide fixe l'en-tête
    Champ signature[4] = {};
    Champ signatureDerniere[4] = {};

    for (const LigneEleve &le : lignesEleves) {
        const QByteArrayView ligne = le.texte;
        // Lines with fewer than ten fields are counted and skipped; the first one's number goes
        // into the message.
        if (!DecouperTete(ligne, sep, tete)) {
            if (lignesIgnorees++ == 0)
                premiereIgnoree = le.numero;
            continue;
        }
        auto identite = [&](size_t k) {
            // Identity fields 5 to 8 lose their quotes before decoding.
            return DecoderTexte(SansGuillemets(Vue(ligne, tete[k])), encodage);
        };
        Eleve e;
        e.Classe = identite(5);
        e.Nom = identite(6);
        e.Prenom = identite(7);
        e.DateNaissance = identite(8);
        const int n = LireNombre(Vue(ligne, tete[9]), tropDeCompetences);
        // Stops at once; the load then fails with c untouched apart from FichierCharge.
        if (tropDeCompetences)
            break;
        // nbCompet keeps the largest count met on any valid line.
        nbCompet = qMax(nbCompet, n);

        // Les groupes se lisent d'abord à la suite ; une ligne qui s'écarte du
        // format écrit par le programme est relue par étiquettes.
        if (!LireGroupesALaSuite(ligne, tete[9].fin, sep, n, e, interneur, signature))
            groupesManquants += LireGroupesParEtiquette(ligne, sep, n, e, interneur, champs, signature);

        // Checked before adding, so a valid line beyond MaxEleves fails the whole load and leaves
        // c unchanged.
        if (doc.Eleves.taille() == MaxEleves)
            return CompteRendu::echec(
                QStringLiteral("Le fichier « %1 » compte plus de %2 élèves, la limite de Tessera : "
                               "il n'a pas été ouvert.")
                    .arg(NomAffiche(chemin))
                    .arg(MaxEleves));
        doc.Eleves.ajouter(std::move(e));
        derniere = ligne;
        // Copies are needed because tete and signature are overwritten by the next line, even one
        // that DecouperTete then rejects.
        std::copy(std::begin(tete), std::begin(tete) + 5, std::begin(teteDerniere));
        std::copy(std::begin(signature), std::end(signature), std::begin(signatureDerniere));
    }
    if (tropDeCompetences)
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » annonce plus de %2 compétences par élève ; "
                           "Tessera n'en accepte pas davantage. Il n'a pas été ouvert.")
                .arg(NomAffiche(chemin))
                .arg(MaxCompet));

    if (!derniere.isNull()) {
        // Header fields lose their quotes; signature fields are kept as written.
        auto texte = [&](const Champ &ch, bool guillemets) {
            QByteArrayView v = derniere.sliced(ch.debut, ch.fin - ch.debut);
            return DecoderTexte(guillemets ? SansGuillemets(v) : v, encodage);
        };
        QString *enTete[] = {&doc.College, &doc.Code, &doc.Ville, &doc.AnneeScolaire, &doc.DateSaisie};
        for (size_t k = 0; k < 5; ++k)
            *enTete[k] = texte(teteDerniere[k], true);
        QString *signatures[] = {&doc.NomProf, &doc.DisciplineProf, &doc.NomPrincipal, &doc.DatePrincipal};
        for (size_t k = 0; k < 4; ++k)
            *signatures[k] = texte(signatureDerniere[k], false);
    } else {
        // Aucun élève : l'en-tête du document reste celui qu'il était.
        for (auto champ : {&Document::College, &Document::Code, &Document::Ville,
                           &Document::AnneeScolaire, &Document::DateSaisie, &Document::NomProf,
                           &Document::DisciplineProf, &Document::NomPrincipal, &Document::DatePrincipal})
            doc.*champ = c.*champ;
    }

    // Le document est remplacé d'un seul coup, une fois tout lu.
    doc.NbEleves = doc.Eleves.taille();
    // Only the Document part of c is assigned; the Compet members set below are handled one by
    // one.
    static_cast<Document &>(c) = std::move(doc);
    // Without a reference line in the file, the current FichierCompet is kept.
    if (fichierCompet)
        c.FichierCompet = *fichierCompet;
    // Tous les groupes lus sont gardés, et aucune compétence du référentiel
    // n'est perdue à la prochaine écriture.
    if (nbCompet >= 0)
        c.NbCompet = qMax(nbCompet, c.NumCompet.taille());
    // Runs after NbCompet is set, on the new students.
    CalculerBilans(c);
    c.FichierCharge = true;

    QStringList remarques;
    if (lignesIgnorees == 1)
        remarques << QStringLiteral("Une ligne du fichier « %1 » a été ignorée (ligne %2) : "
                                    "il y manque des champs.")
                         .arg(NomAffiche(chemin))
                         .arg(premiereIgnoree);
    else if (lignesIgnorees > 1)
        remarques << QStringLiteral("%1 lignes du fichier « %2 » ont été ignorées (la première est "
                                    "la ligne %3) : il y manque des champs.")
                         .arg(lignesIgnorees)
                         .arg(NomAffiche(chemin))
                         .arg(premiereIgnoree);
    if (groupesManquants > 0)
        remarques << QStringLiteral("%1 résultat(s) de compétence introuvable(s) dans le fichier : "
                                    "laissé(s) vide(s).")
                         .arg(groupesManquants);
    // Remarks do not make the load fail; with no remarks, the message is empty.
    CompteRendu cr;
    cr.message = remarques.join(u'\n');
    return cr;
}
