#include "model/reglages.h"

#include "model/formatreglages.h"
#include "model/repertoires.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QDir>
#include <QSettings>

namespace {

constexpr int IterationsEmpreinte = 20000;
// Un fichier de réglages peut demander davantage d'itérations (un mot de passe
// créé par une version future) ; au-delà de cette borne, une vérification
// bloquerait le programme des secondes entières : l'empreinte est refusée.
constexpr int IterationsMax = 5 * IterationsEmpreinte;
const QString PrefixeEmpreinte = QStringLiteral("pbkdf2-sha256");

// PBKDF2-HMAC-SHA256, un bloc de 32 octets.
QByteArray Pbkdf2(const QByteArray &motDePasse, const QByteArray &sel, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, motDePasse);
    mac.addData(sel);
    mac.addData("\x00\x00\x00\x01", 4);
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype k = 0; k < t.size(); ++k)
            t[k] = char(t[k] ^ u[k]);
    }
    return t;
}

QString Empreinte(const QString &motDePasse, const QByteArray &sel, int iterations)
{
    const QByteArray hache = Pbkdf2(motDePasse.toLower().toUtf8(), sel, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(PrefixeEmpreinte)
        .arg(iterations)
        .arg(QString::fromLatin1(sel.toHex()), QString::fromLatin1(hache.toHex()));
}

// Écrit les réglages sur le disque ; un échec se dit.
CompteRendu Synchroniser(QSettings &s)
{
    s.sync();
    if (s.status() != QSettings::NoError)
        return CompteRendu::echec(
            QStringLiteral("Les réglages n'ont pas pu être enregistrés (%1).")
                .arg(QDir::toNativeSeparators(s.fileName())));
    return {};
}

} // namespace

QSettings MagasinReglages()
{
    return QSettings(FormatReglages(), QSettings::UserScope, QStringLiteral("Tessera"), QStringLiteral("Tessera"));
}

void LireReglages(Compet &c)
{
    QSettings s = MagasinReglages();
    s.beginGroup(QStringLiteral("Options"));
    auto lire = [&s](const char *cle) { return s.value(QLatin1StringView(cle), QString()).toString(); };
    c.College = lire("College");
    c.Code = lire("Code");
    c.Ville = lire("Ville");
    c.AnneeScolaire = lire("AnneeScolaire");
    c.MotDePasse = lire("ejsm");
    c.FichierCompet = lire("FichierCompet");
    c.NomFichier = lire("NomFichier");
}

CompteRendu EcrireReglages(Compet &c)
{
    QSettings s = MagasinReglages();
    s.setValue(QStringLiteral("Version/Tessera"), DescriptionProgramme());
    s.beginGroup(QStringLiteral("Options"));
    s.setValue(QStringLiteral("College"), c.College);
    s.setValue(QStringLiteral("Code"), c.Code);
    s.setValue(QStringLiteral("Ville"), c.Ville);
    s.setValue(QStringLiteral("AnneeScolaire"), c.AnneeScolaire);
    if (!c.SessionEleve) {
        // Un ancien mot de passe en clair est remplacé par son empreinte.
        if (!c.MotDePasse.isEmpty() && !EstEmpreinte(c.MotDePasse))
            c.MotDePasse = EmpreinteMotDePasse(c.MotDePasse);
        s.setValue(QStringLiteral("ejsm"), c.MotDePasse);
    }
    s.setValue(QStringLiteral("FichierCompet"), c.FichierCompet);
    // Une liste de classe ou un fichier GEP ouvert en dernier n'est pas rouvert.
    // Sans fichier attaché (un dernier fichier illisible au lancement, une clé
    // USB absente), le chemin gardé reste celui qu'il était : il ne change que
    // quand le professeur attache un autre fichier.
    // Sans référentiel lu (fichier introuvable), l'extension du programme
    // n'est pas connue : le chemin gardé ne bouge pas non plus.
    if (!c.NomFichier.isEmpty() && !c.NumCompet.estVide())
        s.setValue(QStringLiteral("NomFichier"), EstFichierDuProgramme(c, c.NomFichier) ? c.NomFichier : QString());
    s.endGroup();
    c.ReglagesModifies = false;
    return Synchroniser(s);
}

bool EstFichierDuProgramme(const Referentiel &r, const QString &chemin)
{
    return !r.ExtFichier.isEmpty() && !chemin.isEmpty() && chemin.right(3).compare(r.ExtFichier, Qt::CaseInsensitive) == 0;
}

CompteRendu NoterFichierAttache(const Compet &c)
{
    if (!EstFichierDuProgramme(c, c.NomFichier))
        return {};
    QSettings s = MagasinReglages();
    if (s.value(QStringLiteral("Options/NomFichier")).toString() == c.NomFichier)
        return {};
    s.setValue(QStringLiteral("Options/NomFichier"), c.NomFichier);
    return Synchroniser(s);
}

QString FichierReglages()
{
    return MagasinReglages().fileName();
}

void EffacerMotDePasse(Programme &p)
{
    p.MotDePasse.clear();
    QSettings s = MagasinReglages();
    s.setValue(QStringLiteral("Options/ejsm"), QString());
    s.sync();
}

QString EmpreinteMotDePasse(const QString &motDePasse)
{
    QByteArray sel(16, Qt::Uninitialized);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Construction de fuzzing seulement : le même sel à chaque fois, pour que
    // la même graine donne la même recherche.
    static QRandomGenerator generateur(20261213);
#else
    QRandomGenerator &generateur = *QRandomGenerator::system();
#endif
    generateur.fillRange(reinterpret_cast<quint32 *>(sel.data()), sel.size() / 4);
    return Empreinte(motDePasse, sel, IterationsEmpreinte);
}

bool EstEmpreinte(const QString &valeur)
{
    return valeur.startsWith(PrefixeEmpreinte + u'$');
}

bool MotDePasseCorrect(const QString &enregistre, const QString &saisie)
{
    if (saisie.size() != 4 || enregistre.isEmpty())
        return false;
    if (!EstEmpreinte(enregistre))
        return enregistre.size() == 4 && enregistre.toLower() == saisie.toLower();
    const QStringList parties = enregistre.split(u'$');
    if (parties.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parties[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > IterationsMax)
        return false;
    const QByteArray sel = QByteArray::fromHex(parties[2].toLatin1());
    return Empreinte(saisie, sel, iterations) == enregistre;
}
