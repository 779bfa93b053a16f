// Copie de récupération : une copie refusée le dit et ne rend rien ; acceptée,
// elle tient ce que dit son en-tête (taille, somme, nombre d'élèves), et le
// document qu'elle rend, copié à nouveau, se relit avec autant d'élèves (sans
// quoi une copie juste serait mise de côté au lancement suivant).
//
// Chaque entrée est lue deux fois : telle quelle (l'en-tête), puis avec la
// taille et la somme recalculées pour le contenu qui suit l'en-tête (la
// lecture du contenu et le compte des élèves, que la somme cacherait sinon).

#include "commun.h"
#include "model/sauvegardes.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace {

void Examiner(const QString &chemin)
{
    CopieLue lue = LireRecuperation(chemin);
    if (!lue.compteRendu) {
        fuzz::VerifierMessageDeRefus(lue.compteRendu);
        fuzz::Verifier(lue.lecture.document.Eleves.estVide() && lue.contenu.isEmpty(), "refus",
                       u"refusée, mais un document ou un contenu est rendu"_s);
        return;
    }
    fuzz::Verifier(lue.enTeteLu, "entete", u"acceptée sans en-tête lu"_s);
    fuzz::Verifier(lue.lecture.document.NbEleves == lue.copie.eleves, "compte", [&] {
        return u"acceptée avec %1 élèves pour %2 annoncés"_s.arg(lue.lecture.document.NbEleves).arg(lue.copie.eleves);
    });
    Compet c;
    fuzz::RemplirDocumentConnu(c);
    AppliquerLecture(c, std::move(lue.lecture));
    fuzz::VerifierInvariants(c);

    ContenuProgressif progressif(c);
    while (!progressif.avancer(c, 500)) {
    }
    CopieRecuperation d = lue.copie;
    d.copie = fuzz::CheminPrive(u"sortie.recup"_s);
    d.eleves = c.NbEleves;
    const CompteRendu ecrit = EcrireRecuperation(d, progressif.contenu());
    fuzz::Verifier(ecrit.reussi(), "ecriture", u"copie refusée : "_s + ecrit.message);
    const CopieLue relue = LireRecuperation(d.copie);
    fuzz::Verifier(relue.compteRendu.reussi(), "relecture", u"la copie écrite est refusée : "_s + relue.compteRendu.message);
    fuzz::Verifier(relue.lecture.document.NbEleves == c.NbEleves, "relecture", [&] {
        return u"la copie écrite rend %1 élèves au lieu de %2"_s.arg(relue.lecture.document.NbEleves).arg(c.NbEleves);
    });
}

// L'en-tête de l'entrée, avec la taille et la somme du contenu qui le suit.
QByteArray Recalculer(const QByteArray &entree)
{
    const qsizetype fin = entree.indexOf("\n\n");
    if (fin < 0)
        return QByteArray();
    const QByteArray contenu = entree.sliced(fin + 2);
    QByteArray entete;
    const QList<QByteArray> lignes = entree.first(fin).split('\n');
    for (const QByteArray &ligne : lignes)
        if (!ligne.startsWith("taille=") && !ligne.startsWith("sha256="))
            entete += ligne + '\n';
    entete += "taille=" + QByteArray::number(contenu.size()) + '\n';
    entete += "sha256=" + QCryptographicHash::hash(contenu, QCryptographicHash::Sha256).toHex() + '\n';
    return entete + '\n' + contenu;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer([&] {
        Examiner(fuzz::EcrireEntree(u"entree.recup"_s, octets, taille));
        const QByteArray recalcule =
            Recalculer(QByteArray(reinterpret_cast<const char *>(octets), qsizetype(taille)));
        if (!recalcule.isEmpty())
            Examiner(fuzz::EcrireEntree(u"recalcule.recup"_s, reinterpret_cast<const uint8_t *>(recalcule.constData()),
                                        size_t(recalcule.size())));
    });
}
