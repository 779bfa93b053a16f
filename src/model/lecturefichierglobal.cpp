#include "model/fichierglobal.h"

#include "model/document.h"
#include "model/encodage.h"
#include "model/fichiertexte.h"

#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Lecture du fichier global (et du fichier-élève, qui en est une ligne).
//
// Une ligne d'élève en est une quand sa structure se tient : dix champs, un
// nombre de compétences n de 0 à 200, les groupes « Cj;acquis;date;maîtrise »
// pour j = 1..n dans l'ordre, puis exactement les quatre signatures. Toute
// autre ligne est ignorée et signalée avec son numéro (et l'élève quand on
// peut le nommer) : une copie coupée, des champs décalés ou des octets sans
// sens ne remplissent jamais le document. Un fichier sans aucune ligne
// d'élève est refusé et le document reste tel qu'il était.

namespace {

struct Champ
{
    qsizetype debut;
    qsizetype fin;
};

// Les champs d'une ligne, repérés par les places de ses séparateurs : une
// ligne de 200 compétences en a plus de 800, et un fichier 2000 lignes.
class Champs
{
public:
    void decouper(QByteArrayView ligne, char sep)
    {
        const char *p = ligne.data();
        const qsizetype n = ligne.size();
        if (bornes_.size() < size_t(n) + 2)
            bornes_.resize(size_t(n) + 2);
        qsizetype *b = bornes_.data();
        size_t m = 0;
        b[m++] = -1;
        qsizetype k = 0;
#ifdef __SSE2__
        // Seize octets comparés d'un coup : les champs sont courts (« Oui »,
        // une date), et une boucle octet par octet hésiterait à chaque séparateur.
        const __m128i cible = _mm_set1_epi8(sep);
        for (; k + 16 <= n; k += 16) {
            const __m128i bloc = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k));
            for (unsigned masque = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bloc, cible))); masque != 0;
                 masque &= masque - 1)
                b[m++] = k + std::countr_zero(masque);
        }
#endif
        for (; k < n; ++k) {
            b[m] = k;
            m += p[k] == sep;
        }
        b[m++] = n;
        n_ = m - 1;
    }
    size_t size() const { return n_; }
    Champ operator[](size_t i) const
    {
        Q_ASSERT(i < n_);
        return {bornes_[i] + 1, bornes_[i + 1]};
    }

private:
    std::vector<qsizetype> bornes_;
    size_t n_ = 0;
};

bool EntreGuillemets(QByteArrayView v)
{
    return v.size() >= 2 && v.front() == '"' && v.back() == '"';
}

// Un tableur qui met chaque valeur entre guillemets double ceux qu'elle contient.
QString TexteChamp(QByteArrayView v, bool guillemets, Encodage encodage)
{
    if (guillemets && EntreGuillemets(v)) {
        v = v.sliced(1, v.size() - 2);
        if (v.contains("\"\"")) {
            QByteArray sans = v.toByteArray();
            sans.replace("\"\"", "\"");
            return DecoderTexte(sans, encodage);
        }
    }
    return DecoderTexte(v, encodage);
}

// Numéro j (1..MaxCompet) de l'étiquette « Cj », 0 sinon. Trois chiffres au
// plus : « C99999999999 » n'est pas une étiquette et ne déborde pas.
int NumeroEtiquette(QByteArrayView v, bool guillemets)
{
    if (guillemets && EntreGuillemets(v))
        v = v.sliced(1, v.size() - 2);
    if (v.size() < 2 || v.size() > 4 || v[0] != 'C' || v[1] == '0')
        return 0;
    int j = 0;
    for (qsizetype k = 1; k < v.size(); ++k) {
        if (v[k] < '0' || v[k] > '9')
            return 0;
        j = j * 10 + (v[k] - '0');
    }
    return j <= MaxCompet ? j : 0;
}

constexpr int PasUnNombre = -1;
constexpr int NombreTropGrand = -2;

// Le nombre de compétences : « 45 » précédé d'un blanc, un à trois chiffres.
int LireNombre(QByteArrayView v, bool guillemets)
{
    v = v.trimmed();
    if (guillemets && EntreGuillemets(v))
        v = v.sliced(1, v.size() - 2).trimmed();
    if (v.isEmpty())
        return PasUnNombre;
    for (char ch : v)
        if (ch < '0' || ch > '9')
            return PasUnNombre;
    if (v.size() > 3)
        return NombreTropGrand;
    int n = 0;
    for (char ch : v)
        n = n * 10 + (ch - '0');
    return n <= MaxCompet ? n : NombreTropGrand;
}

bool SansSeparateur(QByteArrayView ligne)
{
    return !ligne.contains(';') && !ligne.contains('\t');
}

// La première ligne nomme le référentiel : un simple nom de fichier, sans
// séparateur, quel qu'il soit (l'écrivain y met FichierCompet tel quel).
bool EstNomDeReferentiel(QByteArrayView ligne)
{
    if (ligne.isEmpty() || !SansSeparateur(ligne) || ligne.size() > 255 || ligne == "." || ligne == "..")
        return false;
    for (char ch : ligne)
        if (ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20)
            return false;
    return true;
}

enum class Defaut { Aucun, PasUneLigneEleve, ReferentielEnTrop, Coupee, Decalee, TropDeCompetences };

// Ce que l'analyse d'une ligne a trouvé.
struct Analyse
{
    Defaut defaut = Defaut::Aucun;
    bool guillemets = false;
    int annonce = 0;   // nombre de compétences écrit dans la ligne
    int groupes = 0;   // groupes réellement présents et lus
};

// Vrai quand les étiquettes C1..Cn sont aux places que leur donne la structure.
bool EtiquettesEnPlace(QByteArrayView ligne, const Champs &champs, int n, bool guillemets)
{
    for (int j = 1; j <= n; ++j) {
        const Champ ch = champs[size_t(10 + 4 * (j - 1))];
        QByteArrayView v = ligne.sliced(ch.debut, ch.fin - ch.debut);
        if (guillemets && EntreGuillemets(v))
            v = v.sliced(1, v.size() - 2);
        // « C » puis les chiffres de j, comparés de la fin.
        const qsizetype chiffres = j < 10 ? 1 : j < 100 ? 2 : 3;
        if (v.size() != 1 + chiffres || v[0] != 'C')
            return false;
        for (qsizetype k = chiffres, reste = j; k >= 1; --k, reste /= 10)
            if (v[k] != char('0' + reste % 10))
                return false;
    }
    return true;
}

Analyse Analyser(QByteArrayView ligne, const Champs &champs)
{
    Analyse a;
    const qsizetype f = qsizetype(champs.size());
    auto vue = [&](qsizetype k) { return ligne.sliced(champs[size_t(k)].debut, champs[size_t(k)].fin - champs[size_t(k)].debut); };
    if (f < 10) {
        a.defaut = Defaut::PasUneLigneEleve;
        return a;
    }
    // Un tableur qui met les valeurs entre guillemets les met aussi autour du
    // nombre et des étiquettes ; le programme, lui, n'en écrit jamais.
    a.guillemets = EntreGuillemets(vue(9)) || (f > 10 && EntreGuillemets(vue(10)));
    a.annonce = LireNombre(vue(9), a.guillemets);
    if (a.annonce == PasUnNombre) {
        // L'étiquette C1 ailleurs qu'à sa place : un séparateur de trop (ou de
        // moins) dans l'identité a décalé les champs.
        a.defaut = Defaut::PasUneLigneEleve;
        for (qsizetype k = 6; k < qMin(f, qsizetype(20)); ++k)
            if (k != 10 && NumeroEtiquette(vue(k), a.guillemets) == 1)
                a.defaut = Defaut::Decalee;
        return a;
    }
    if (a.annonce == NombreTropGrand) {
        a.defaut = Defaut::TropDeCompetences;
        return a;
    }
    const int n = a.annonce;
    if (f == 10 + 4 * qsizetype(n) + 4 && EtiquettesEnPlace(ligne, champs, n, a.guillemets)) {
        a.groupes = n;
        return a;
    }
    // Le nombre écrit ne dit pas tout : on compte les groupes présents, à la suite.
    int k = 0;
    while (k < MaxCompet && 10 + 4 * qsizetype(k) + 3 < f
           && NumeroEtiquette(vue(10 + 4 * qsizetype(k)), a.guillemets) == k + 1)
        ++k;
    const qsizetype attendus = 10 + 4 * qsizetype(k) + 4;
    if (k > n && f == attendus) {
        // Plus de groupes qu'annoncé : ce sont les groupes présents qui décident.
        a.groupes = k;
        return a;
    }
    if (k < n || f < attendus)
        a.defaut = Defaut::Coupee;
    else
        a.defaut = Defaut::Decalee;
    return a;
}

// Une remarque sur une ligne : ignorée, ou lue avec une correction.
struct Remarque
{
    int ligne;
    QString eleve;
    QString texte;
};

QString TexteDefaut(Defaut d, QByteArrayView ligne, Encodage encodage)
{
    switch (d) {
    case Defaut::Aucun: break;
    case Defaut::PasUneLigneEleve: return QStringLiteral("ce n'est pas une ligne d'élève ; ignorée");
    case Defaut::ReferentielEnTrop:
        return QStringLiteral("« %1 » nomme un référentiel, ce que seule la première ligne du fichier peut "
                              "faire ; ignorée")
            .arg(DecoderTexte(ligne.first(qMin(ligne.size(), qsizetype(60))), encodage));
    case Defaut::Coupee:
        return QStringLiteral("ligne incomplète, coupée avant la fin de ses compétences ou de ses "
                              "signatures ; ignorée");
    case Defaut::Decalee:
        return QStringLiteral("ses champs sont décalés (un point-virgule dans une valeur ?) ; ignorée");
    case Defaut::TropDeCompetences:
        return QStringLiteral("elle annonce plus de %1 compétences, la limite de Tessera ; ignorée").arg(MaxCompet);
    }
    return QString();
}

QString ValeurCoupee()
{
    return QStringLiteral("une valeur dépassait %1 caractères ; elle a été coupée").arg(MaxLongueurValeur);
}

QString Rapport(const QString &fichier, const std::vector<Remarque> &remarques, int ignorees)
{
    if (remarques.empty())
        return QString();
    constexpr size_t Montrees = 8;
    QStringList lignes;
    lignes << QStringLiteral("Dans le fichier « %1 » :").arg(fichier);
    for (size_t k = 0; k < remarques.size() && k < Montrees; ++k) {
        const Remarque &r = remarques[k];
        QString l = QStringLiteral("- ligne %1").arg(r.ligne);
        if (!r.eleve.isEmpty())
            l += QStringLiteral(" (%1)").arg(r.eleve);
        lignes << l + QStringLiteral(" : ") + r.texte + u'.';
    }
    if (remarques.size() > Montrees)
        lignes << QStringLiteral("- et %1 autre(s) remarque(s).").arg(remarques.size() - Montrees);
    if (ignorees > 0)
        lignes << QStringLiteral("Les élèves des lignes ignorées ne sont pas dans le document : corrigez le "
                                 "fichier avant de l'enregistrer par-dessus, ou enregistrez-le sous un autre nom.");
    return lignes.join(u'\n');
}

// Les lignes d'un fichier global, déjà lues ; `chemin` ne sert qu'aux messages.
LectureGlobale AnalyserFichierGlobal(const QString &chemin, const FichierLu &lu)
{
    LectureGlobale r;
    const auto refus = [&r](CompteRendu cr) {
        r.compteRendu = std::move(cr);
        return std::move(r);
    };
    const QString nomAffiche = NomAffiche(chemin);

    // La première ligne non vide peut nommer le référentiel.
    size_t premiere = 0;
    while (premiere < lu.lignes.size() && lu.lignes[premiere].trimmed().isEmpty())
        ++premiere;
    if (premiere == lu.lignes.size())
        return refus(CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » est vide : il n'a pas été ouvert.").arg(nomAffiche)));
    const QByteArrayView lignePremiere = SansBlancsFin(lu.lignes[premiere]);
    const bool avecReferentiel = EstNomDeReferentiel(lignePremiere);

    // Un fichier qui se dit du programme (sa ligne du référentiel, ses groupes
    // « ;C1; ») a été écrit en Windows-1252 ; seul un BOM dit le contraire.
    // Un tableur, lui, met les étiquettes entre guillemets (« "C1" »). On en
    // juge sur la première ligne d'élève : inutile de parcourir tout le fichier.
    QByteArrayView echantillon;
    for (size_t k = premiere + (avecReferentiel ? 1 : 0); k < lu.lignes.size() && echantillon.isEmpty(); ++k)
        echantillon = lu.lignes[k].trimmed();
    // C'est le onzième champ, l'étiquette du premier groupe, qui le dit : un
    // « "C1" » au milieu d'une valeur ne compte pas.
    QByteArrayView etiquette;
    {
        const char sepEchantillon = echantillon.contains(';') ? ';' : '\t';
        qsizetype debut = 0;
        for (int k = 0; k < 10 && debut >= 0; ++k) {
            debut = echantillon.indexOf(sepEchantillon, debut);
            debut = debut < 0 ? -1 : debut + 1;
        }
        if (debut >= 0) {
            const qsizetype fin = echantillon.indexOf(sepEchantillon, debut);
            etiquette = echantillon.sliced(debut, (fin < 0 ? echantillon.size() : fin) - debut);
        }
    }
    const bool duProgramme = etiquette != "\"C1\"" && (avecReferentiel || etiquette == "C1");
    const Encodage encodage = duProgramme ? EncodageFichierDuProgramme(lu.octets) : lu.encodage;

    // Le séparateur : la première ligne qui en porte un décide (« ; » l'emporte).
    char sep = ';';
    for (size_t k = premiere + (avecReferentiel ? 1 : 0); k < lu.lignes.size(); ++k) {
        const QByteArrayView l = lu.lignes[k];
        if (l.contains(';'))
            break;
        if (l.contains('\t')) {
            sep = '\t';
            break;
        }
    }

    Document &doc = r.document;
    doc.Eleves.reserver(int(qMin(lu.lignes.size(), size_t(MaxEleves))));
    Champs champs;
    std::vector<Remarque> remarques;
    int ignorees = 0;
    int nbCompet = -1;
    // La dernière ligne lue, complète, donne l'en-tête et les signatures du document.
    QByteArrayView derniere;
    int numeroDerniere = 0;
    Champs champsDerniere;
    Analyse analyseDerniere;

    for (size_t k = premiere + (avecReferentiel ? 1 : 0); k < lu.lignes.size(); ++k) {
        // Les blancs de fin appartiennent à la dernière valeur : on les garde.
        const QByteArrayView ligne = lu.lignes[k];
        if (ligne.trimmed().isEmpty())
            continue;
        const int numero = int(k) + 1;
        champs.decouper(ligne, sep);
        Analyse a = Analyser(ligne, champs);
        if (a.defaut == Defaut::PasUneLigneEleve && EstNomDeReferentiel(SansBlancsFin(ligne)))
            a.defaut = Defaut::ReferentielEnTrop;
        auto vue = [&](size_t i) { return ligne.sliced(champs[i].debut, champs[i].fin - champs[i].debut); };
        // Une valeur démesurée n'est décodée que jusqu'où elle sera coupée
        // (quatre octets au plus par caractère) : un nom d'un million de
        // caractères ne coûte pas des mégaoctets.
        auto identite = [&](size_t i) {
            const QByteArrayView v = vue(i);
            return TexteChamp(v.first(qMin(v.size(), qsizetype(4 * MaxLongueurValeur + 2))), a.guillemets, encodage);
        };
        auto eleve = [&]() {
            return champs.size() >= 9
                ? QStringLiteral("%1 %2, %3").arg(identite(6), identite(7), identite(5)).left(80)
                : QString();
        };
        if (a.defaut != Defaut::Aucun) {
            ++ignorees;
            remarques.push_back({numero, eleve(), TexteDefaut(a.defaut, SansBlancsFin(ligne), encodage)});
            continue;
        }
        if (doc.Eleves.taille() == MaxEleves) {
            doc = Document();
            return refus(CompteRendu::echec(
                QStringLiteral("Le fichier « %1 » compte plus de %2 élèves, la limite de Tessera : "
                               "il n'a pas été ouvert.")
                    .arg(nomAffiche)
                    .arg(MaxEleves)));
        }
        if (a.groupes != a.annonce)
            remarques.push_back({numero, eleve(),
                                 QStringLiteral("%1 compétences lues, alors que la ligne en annonce %2")
                                     .arg(a.groupes)
                                     .arg(a.annonce)});

        Eleve e;
        e.Classe = identite(5);
        e.Nom = identite(6);
        e.Prenom = identite(7);
        e.DateNaissance = identite(8);
        bool coupe = false;
        for (QString *champ : {&e.Classe, &e.Nom, &e.Prenom, &e.DateNaissance})
            coupe = BornerValeur(*champ) || coupe;
        // Presque tous les résultats sont vides, « Oui » ou une date courte, et
        // se posent sans être décodés ; les autres sont décodés à part, et seul
        // un champ de plus de MaxLongueurValeur octets peut avoir à être coupé.
        auto autreValeur = [&](Resultats &colonne, int j, QByteArrayView v) {
            QString r = DecoderTexte(v.first(qMin(v.size(), qsizetype(4 * MaxLongueurValeur + 2))), encodage);
            coupe = BornerValeur(r) || coupe;
            colonne.poser(j, r);
        };
        Resultats *colonnes[] = {&e.Acquis, &e.DateAcquis, &e.Maitrise};
        const char *octets = ligne.data();
        for (int j = 1; j <= a.groupes; ++j) {
            const size_t g = size_t(10 + 4 * (j - 1));
            for (size_t k = 0; k < 3; ++k) {
                const Champ ch = champs[g + 1 + k];
                const QByteArrayView v(octets + ch.debut, ch.fin - ch.debut);
                if (!colonnes[k]->poserOctets(j, v))
                    autreValeur(*colonnes[k], j, v);
            }
        }
        // Les « Oui » se comptent en lisant : AppliquerLecture n'a plus qu'à
        // retirer ceux des compétences qui n'entrent pas dans les comptes.
        int acquis = 0;
        int maitrise = 0;
        for (int j = 1; j <= a.groupes; ++j) {
            acquis += e.Acquis.estOui(j);
            maitrise += e.Maitrise.estOui(j);
        }
        e.NbAcquis = acquis;
        e.NbMaitrise = maitrise;
        if (coupe)
            remarques.push_back({numero, QStringLiteral("%1 %2, %3").arg(e.Nom, e.Prenom, e.Classe).left(80),
                                 ValeurCoupee()});
        nbCompet = qMax(nbCompet, a.groupes);
        doc.Eleves.ajouter(std::move(e));
        derniere = ligne;
        numeroDerniere = numero;
        analyseDerniere = a;
        // Ses champs sont gardés sans recopie : la ligne suivante découpe dans l'autre tampon.
        std::swap(champs, champsDerniere);
    }

    if (doc.Eleves.estVide()) {
        QString message =
            QStringLiteral("Le fichier « %1 » ne contient aucune ligne d'élève lisible : il n'a pas été ouvert.")
                .arg(nomAffiche);
        // Quelques lignes abîmées se détaillent ; des centaines disent
        // seulement que ce n'est pas un fichier de Tessera.
        if (remarques.size() > 3)
            message += QStringLiteral("\nAucune de ses %1 lignes n'a la forme d'une ligne d'élève : ce n'est "
                                      "probablement pas un fichier de Tessera, ou il est très abîmé.")
                           .arg(ignorees);
        else if (!remarques.empty())
            message += u'\n' + Rapport(nomAffiche, remarques, 0);
        return refus(CompteRendu::echec(message));
    }
    {
        auto vue = [&](size_t i) {
            return derniere.sliced(champsDerniere[i].debut, champsDerniere[i].fin - champsDerniere[i].debut);
        };
        QString *enTete[] = {&doc.College, &doc.Code, &doc.Ville, &doc.AnneeScolaire, &doc.DateSaisie};
        bool coupe = false;
        for (size_t k = 0; k < 5; ++k) {
            *enTete[k] = TexteChamp(vue(k), analyseDerniere.guillemets, encodage);
            coupe = BornerValeur(*enTete[k]) || coupe;
        }
        // Les signatures sont lues telles quelles, comme les résultats.
        const size_t s = size_t(10 + 4 * analyseDerniere.groupes);
        QString *signatures[] = {&doc.NomProf, &doc.DisciplineProf, &doc.NomPrincipal, &doc.DatePrincipal};
        for (size_t k = 0; k < 4; ++k) {
            *signatures[k] = DecoderTexte(vue(s + k), encodage);
            coupe = BornerValeur(*signatures[k]) || coupe;
        }
        if (coupe)
            remarques.push_back({numeroDerniere, QStringLiteral("en-tête ou signatures"), ValeurCoupee()});
    }

    const QString rapport = Rapport(nomAffiche, remarques, ignorees);
    doc.NbEleves = doc.Eleves.taille();
    if (avecReferentiel)
        r.fichierCompet = DecoderTexte(lignePremiere, encodage);
    r.nbCompet = qMax(nbCompet, 0);
    r.compteRendu = CompteRendu::partiel(rapport);
    return r;
}

} // namespace

LectureGlobale LireFichierGlobal(const QString &chemin)
{
    if (NomFichierInutilisable(chemin))
        return {CompteRendu::echec(QString()), {}, {}, 0};
    FichierLu lu;
    if (CompteRendu cr = LireLignes(chemin, lu); !cr)
        return {std::move(cr), {}, {}, 0};
    return AnalyserFichierGlobal(chemin, lu);
}

LectureGlobale LireContenuGlobal(const QString &nom, QByteArray octets)
{
    FichierLu lu;
    if (CompteRendu cr = LireLignesDe(nom, std::move(octets), lu); !cr)
        return {std::move(cr), {}, {}, 0};
    return AnalyserFichierGlobal(nom, lu);
}

CompteRendu AppliquerLecture(Compet &c, LectureGlobale lecture)
{
    Q_ASSERT(lecture.compteRendu.reussi());
    CompteRendu cr = std::move(lecture.compteRendu);
    // Le document est remplacé d'un seul coup, une fois tout lu.
    static_cast<Document &>(c) = std::move(lecture.document);
    if (!lecture.fichierCompet.isEmpty())
        c.FichierCompet = lecture.fichierCompet;
    // Tous les groupes lus sont gardés, et aucune compétence du référentiel
    // n'est perdue à la prochaine écriture ; ceux d'au-delà du référentiel
    // n'entrent pas dans les comptes (un « 62/50 » n'a pas de sens).
    const int duReferentiel = c.NumCompet.taille();
    if (duReferentiel > 0 && lecture.nbCompet > duReferentiel) {
        const QString note = QStringLiteral("Ce fichier porte %1 groupes de compétences, alors que le référentiel "
                                            "« %2 » n'en compte que %3 : les %4 de plus sont gardés tels quels, "
                                            "mais n'entrent ni dans les comptes ni dans les pourcentages.")
                                 .arg(lecture.nbCompet)
                                 .arg(c.FichierCompet)
                                 .arg(duReferentiel)
                                 .arg(lecture.nbCompet - duReferentiel);
        cr = CompteRendu::partiel(cr.message.isEmpty() ? note : cr.message + u'\n' + note);
    }
    c.NbCompet = qMax(lecture.nbCompet, duReferentiel);
    CompleterBilansLus(c, lecture.nbCompet);
    return cr;
}

CompteRendu ChargerFichierGlobal(Compet &c, const QString &chemin)
{
    LectureGlobale lecture = LireFichierGlobal(chemin);
    if (!lecture.compteRendu)
        return lecture.compteRendu;
    return AppliquerLecture(c, std::move(lecture));
}
