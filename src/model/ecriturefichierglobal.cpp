/*
 * Turns a Compet into the bytes of the global file. An EcrivainLignes precomputes the parts shared
 * by every line, then ajouterLigne writes each student's line directly into a buffer sized in
 * advance. Values are encoded as Windows-1252; ';' becomes ',' and tab, CR, LF and NUL become a
 * space, and these corrections and any lost characters are counted for rapport().
 * EcrireFichierGlobal writes the competence-file line and then the students, EcrireFichierEleve
 * writes a single student's line, and ContenuProgressif builds the same content as the global file
 * in batches. Before writing to disk, Enregistrer replaces a leading byte that would be read as an
 * encoding mark.
 */
#include "model/fichierglobal.h"

#include "model/document.h"
#include "model/encodage.h"
#include "model/fichiertexte.h"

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
    // Built on the first call and shared afterwards; index 0 stays empty because competences are
    // numbered from 1.
    static const std::array<QByteArray, MaxCompet + 1> etiquettes = [] {
        std::array<QByteArray, MaxCompet + 1> t;
        for (int j = 1; j <= MaxCompet; ++j)
            t[size_t(j)] = ";C" + QByteArray::number(j) + ';';
        return t;
    }();
    return etiquettes;
}

} // namespace

// Precomputes three parts. The header is five school fields, each followed by ';'. The count is a
// space and a number, e.g. " 12". The signature is four fields, each preceded by ';', and closed
// by CRLF.
EcrivainLignes::EcrivainLignes(const Compet &c)
    : nbCompet_(qBound(0, c.NbCompet, MaxCompet))
{
    for (const QString *champ : {&c.College, &c.Code, &c.Ville, &c.AnneeScolaire, &c.DateSaisie}) {
        ajouterTexte(enTete_, *champ);
        enTete_.append(';');
    }
    const QString *signatures[] = {&c.NomProf, &c.DisciplineProf, &c.NomPrincipal, &c.DatePrincipal};
    for (int k = 0; k < 4; ++k) {
        signature_.append(';');
        ajouterTexte(signature_, *signatures[k]);
    }
    signature_.append("\r\n");
    compte_ = ' ' + QByteArray::number(nbCompet_);
}

void EcrivainLignes::ecrireValeur(char *&p, const QString &valeur)
{
    // Any value that EstOui accepts is written as the three bytes Oui.
    if (EstOui(valeur)) {
        std::memcpy(p, "Oui", 3);
        p += 3;
        return;
    }
    // Les caractères interdits sont ASCII : on les corrige au passage. Un
    // caractère nul rendrait le fichier illisible (« pas un fichier texte »).
    const qsizetype n = valeur.size();
    const QChar *texte = valeur.constData();
    bool corrigee = false;
    bool ascii = true;
    // Fast path: ASCII code units are copied and corrected in a single pass, and the first
    // non-ASCII unit ends it.
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t u = texte[k].unicode();
        if (u >= 0x80) {
            ascii = false;
            break;
        }
        char octet = char(u);
        if (octet == ';' || octet == '\t' || octet == '\r' || octet == '\n' || octet == '\0') {
            octet = octet == ';' ? ',' : ' ';
            corrigee = true;
        }
        p[k] = octet;
    }
    if (!ascii) {
        // Re-encodes the whole value from its start, overwriting the ASCII prefix already written,
        // then scans the n bytes again for forbidden characters. EncoderDans writes one byte per
        // UTF-16 unit, so it produces exactly n bytes.
        EncoderDans(p, valeur, &perte_);
        for (char *q = p, *fin = p + n; q < fin; ++q) {
            if (*q == ';' || *q == '\t' || *q == '\r' || *q == '\n' || *q == '\0') {
                *q = *q == ';' ? ',' : ' ';
                corrigee = true;
            }
        }
    }
    // Counts values, not characters: a value holding both a semicolon and a tab adds 1.
    valeursCorrigees_ += corrigee ? 1 : 0;
    p += n;
}

void EcrivainLignes::ecrireResultat(char *&p, const Resultats &colonne, int j)
{
    // ecrireOctets writes the stored result directly when it can; otherwise the text form goes
    // through ecrireValeur.
    if (!colonne.ecrireOctets(j, p))
        ecrireValeur(p, colonne[j]);
}

void EcrivainLignes::ajouterTexte(QByteArray &dest, const QString &valeur)
{
    // Grows dest by one byte per UTF-16 unit, which is what ecrireValeur writes for a value that
    // is not Oui.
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
    for (int j = 1; j <= nbCompet_; ++j)
        borne += 8 + e.Acquis.longueur(j) + e.DateAcquis.longueur(j) + e.Maitrise.longueur(j);
    const qsizetype debut = dest.size();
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
    for (int j = 1; j <= nbCompet_; ++j) {
        copier(etiquettes[size_t(j)]);
        ecrireResultat(p, e.Acquis, j);
        *p++ = ';';
        ecrireResultat(p, e.DateAcquis, j);
        *p++ = ';';
        ecrireResultat(p, e.Maitrise, j);
    }
    copier(signature_);
    // Cuts the reserve back to the bytes actually written, so dest ends right after the CRLF.
    dest.resize(p - dest.constData());
}

QString EcrivainLignes::rapport() const
{
    QStringList lignes;
    if (valeursCorrigees_ > 0)
        lignes << QStringLiteral("%1 valeur(s) contenai(en)t un point-virgule, une tabulation, un "
                                 "retour à la ligne ou un caractère nul : dans le fichier, « ; » a été "
                                 "remplacé par « , » et les autres par un blanc.")
                      .arg(valeursCorrigees_);
    if (perte_)
        lignes << QStringLiteral("Certains caractères n'existent pas dans l'encodage des fichiers "
                                 "(Windows-1252) : ils ont été remplacés par « ? ».");
    // Empty when nothing was corrected or lost; EclaterFichierGlobal then adds nothing to its
    // message.
    return lignes.join(u'\n');
}

namespace {

CompteRendu VerifierEcriture(const QString &chemin)
{
    // Refuses an empty or unusable name before any bytes are built.
    if (NomFichierInutilisable(chemin) || chemin.isEmpty())
        return CompteRendu::echec(
            QStringLiteral("Le nom de fichier « %1 » n'est pas utilisable.").arg(NomAffiche(chemin)));
    return {};
}

// Takes the content by value, so replacing its first byte leaves the caller's buffer unchanged.
CompteRendu Enregistrer(const QString &chemin, QByteArray contenu, const EcrivainLignes &ecrivain)
{
    // Un fichier qui commencerait par « ï»¿ », « ÿþ » ou « þÿ » se relirait
    // comme de l'UTF-8 ou de l'UTF-16 : le premier caractère devient « ? ».
    const bool marque = contenu.startsWith("\xEF\xBB\xBF") || contenu.startsWith("\xFF\xFE")
        || contenu.startsWith("\xFE\xFF");
    if (marque)
        contenu[0] = '?';
    CompteRendu cr = EcrireFichierTexte(chemin, contenu);
    // On success, the message becomes the writer's report, with the sentence about the mark on its
    // own line when both exist. A failed write keeps the message from EcrireFichierTexte.
    if (cr) {
        cr.message = ecrivain.rapport();
        if (marque)
            cr.message += QStringLiteral("%1Le premier caractère du fichier a été remplacé par « ? » : il aurait "
                                         "été pris pour une marque d'encodage à la relecture.")
                              .arg(cr.message.isEmpty() ? QString() : QStringLiteral("\n"));
    }
    return cr;
}

} // namespace

CompteRendu EcrireFichierGlobal(const Compet &c, const QString &chemin)
{
    if (CompteRendu cr = VerifierEcriture(chemin); !cr)
        return cr;
    EcrivainLignes ecrivain(c);
    QByteArray contenu;
    // Capacity estimate only: 30 students with 10 competences reserve 30 × (120 + 240) + 64 =
    // 10864 bytes, and ajouterLigne grows the buffer if needed.
    contenu.reserve(qsizetype(c.NbEleves) * (120 + 24 * qBound(0, c.NbCompet, MaxCompet)) + 64);
    ecrivain.ajouterTexte(contenu, c.FichierCompet);
    contenu.append("\r\n");
    for (const Eleve &e : c.Eleves)
        ecrivain.ajouterLigne(contenu, e);
    return Enregistrer(chemin, contenu, ecrivain);
}

CompteRendu EcrireFichierEleve(const Compet &c, int eleve, const QString &chemin)
{
    if (CompteRendu cr = VerifierEcriture(chemin); !cr)
        return cr;
    // Checked before anything is built, since records are numbered from 1 to NbEleves.
    if (eleve < 1 || eleve > c.NbEleves)
        return CompteRendu::echec(QStringLiteral("L'élève de la session n'est plus dans le document : son "
                                                 "fichier-élève n'a pas été écrit."));
    EcrivainLignes ecrivain(c);
    QByteArray contenu;
    ecrivain.ajouterLigne(contenu, c.Eleves[eleve]);
    return Enregistrer(chemin, contenu, ecrivain);
}

// Starts the content the same way as EcrireFichierGlobal, with the competence-file line, so that
// avancer can add students in batches.
ContenuProgressif::ContenuProgressif(const Compet &c) : ecrivain_(c)
{
    ecrivain_.ajouterTexte(contenu_, c.FichierCompet);
    contenu_.append("\r\n");
}

bool ContenuProgressif::avancer(const Compet &c, int nb)
{
    // Appends up to nb lines starting at suivant_ and returns true once suivant_ has passed
    // NbEleves; any further call adds nothing and returns true again.
    for (int k = 0; k < nb && suivant_ <= c.NbEleves; ++k, ++suivant_)
        ecrivain_.ajouterLigne(contenu_, c.Eleves[suivant_]);
    return suivant_ > c.NbEleves;
}
