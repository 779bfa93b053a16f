// Réglages : le fichier de réglages de l'utilisateur est l'entrée. Lire,
// enregistrer puis relire redonne les mêmes valeurs (un mot de passe en clair
// devient son empreinte, qui l'accepte encore) ; la vérification du mot de
// passe ne plante pas, quel que soit ce qui est enregistré.

#include "commun.h"
#include "model/formatreglages.h"
#include "model/reglages.h"

#include <QHashFunctions>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Le fichier que QSettings lit pour l'application « Tessera » sous Linux.
QString FichierReglagesPrive()
{
    return fuzz::CheminPrive(u"maison/.config/Tessera/Tessera.conf"_s);
}

struct Valeurs
{
    QString College, Code, Ville, AnneeScolaire, MotDePasse, FichierCompet, NomFichier;
};

Valeurs Lire()
{
    Compet c;
    LireReglages(c);
    return {c.College, c.Code, c.Ville, c.AnneeScolaire, c.MotDePasse, c.FichierCompet, c.NomFichier};
}

void Comparer(const char *cle, const QString &avant, const QString &apres)
{
    fuzz::Verifier(avant == apres, "reglages",
                   u"%1 : lu %2, enregistré puis relu %3"_s.arg(QLatin1StringView(cle), fuzz::Montrer(avant),
                                                               fuzz::Montrer(apres)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer([&] {
        // Le format lui-même : ce qui a été lu, écrit puis relu, est inchangé.
        const QSettings::SettingsMap lu =
            LireFormatReglages(QByteArrayView(reinterpret_cast<const char *>(octets), qsizetype(taille)));
        const QSettings::SettingsMap relu = LireFormatReglages(EcrireFormatReglages(lu));
        fuzz::Verifier(lu.keys() == relu.keys(), "format", [&] {
            return u"clés lues %1, relues %2"_s.arg(lu.keys().join(u'|'), relu.keys().join(u'|'));
        });
        for (auto it = lu.cbegin(); it != lu.cend(); ++it)
            fuzz::Verifier(relu.value(it.key()) == it.value(), "format", [&] {
                return u"%1 : lu %2, écrit puis relu %3"_s.arg(fuzz::Montrer(it.key()), fuzz::Montrer(it.value().toString()),
                                                             fuzz::Montrer(relu.value(it.key()).toString()));
            });

        const QString fichier = FichierReglagesPrive();
        QFile::remove(fichier);
        fuzz::EcrireEntree(u"maison/.config/Tessera/Tessera.conf"_s, octets, taille);
        // QSettings garde les fichiers lus en cache et ne les relit que si leur
        // taille ou leur date change : chaque entrée reçoit une date à elle.
        static time_t date = 1'000'000'000;
        const timespec dates[2] = {{++date, 0}, {date, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(fichier).constData(), dates, 0);

        const Valeurs lues = Lire();
        // Calculer une empreinte coûte des dizaines de millisecondes : les
        // chemins qui en calculent (mot de passe en clair enregistré hors
        // session élève, vérification d'une empreinte) ne passent qu'une entrée
        // sur cent vingt-huit ; sinon un mot de passe en clair s'enregistre en
        // session élève, qui ne l'écrit pas.
        const bool empreintes = qHashBits(octets, taille) % 128 == 0;
        Compet c;
        LireReglages(c);
        c.SessionEleve = !empreintes && !lues.MotDePasse.isEmpty() && !EstEmpreinte(lues.MotDePasse);
        const CompteRendu cr = EcrireReglages(c);
        if (!cr) {
            fuzz::VerifierMessageDeRefus(cr);
            return;
        }
        const Valeurs relues = Lire();
        Comparer("College", lues.College, relues.College);
        Comparer("Code", lues.Code, relues.Code);
        Comparer("Ville", lues.Ville, relues.Ville);
        Comparer("AnneeScolaire", lues.AnneeScolaire, relues.AnneeScolaire);
        Comparer("FichierCompet", lues.FichierCompet, relues.FichierCompet);
        // NomFichier n'est gardé que pour un fichier du programme.
        const bool fichierDuProgramme = lues.NomFichier.endsWith(u'.' + c.ExtFichier, Qt::CaseInsensitive);
        if (fichierDuProgramme || !relues.NomFichier.isEmpty())
            Comparer("NomFichier", lues.NomFichier, relues.NomFichier);

        if (c.SessionEleve || lues.MotDePasse.isEmpty() || EstEmpreinte(lues.MotDePasse)) {
            Comparer("ejsm", lues.MotDePasse, relues.MotDePasse);
        } else {
            fuzz::Verifier(EstEmpreinte(relues.MotDePasse), "mot-de-passe",
                           u"mot de passe en clair %1 réenregistré sans empreinte : %2"_s.arg(
                               fuzz::Montrer(lues.MotDePasse), fuzz::Montrer(relues.MotDePasse)));
            if (lues.MotDePasse.size() == 4)
                fuzz::Verifier(MotDePasseCorrect(relues.MotDePasse, lues.MotDePasse), "mot-de-passe",
                               u"l'empreinte de %1 ne l'accepte pas"_s.arg(fuzz::Montrer(lues.MotDePasse)));
        }

        // Un ancien mot de passe en clair de quatre caractères s'accepte lui-même ;
        // tout autre contenu se vérifie sans planter ni bloquer.
        if (lues.MotDePasse.size() == 4 && !EstEmpreinte(lues.MotDePasse))
            fuzz::Verifier(MotDePasseCorrect(lues.MotDePasse, lues.MotDePasse), "mot-de-passe",
                           u"le mot de passe en clair %1 ne s'accepte pas lui-même"_s.arg(
                               fuzz::Montrer(lues.MotDePasse)));
        else if (empreintes || !EstEmpreinte(lues.MotDePasse))
            MotDePasseCorrect(lues.MotDePasse, u"abcd"_s);
    });
}
