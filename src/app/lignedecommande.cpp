/*
 * Parses the command line into a LigneDeCommande and answers the version, help and unknown-option
 * cases on standard output or error, without a window. AnalyserLigneDeCommande looks only at the
 * first argument after the program name. RepondreEnLigne dispatches on the resulting command, and
 * Version loads the referential named by the settings. The two output streams are function-local
 * statics shared by every answer. main calls NommerApplication before answering, since the
 * application and organization names decide where QSettings finds the settings.
 */
#include "app/lignedecommande.h"

#include "model/compet.h"
#include "model/referentiel.h"
#include "model/reglages.h"
#include "model/repertoires.h"
#include "model/sauvegardes.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

const QString TexteAide = QStringLiteral(
    "Utilisation : tessera [FICHIER]\n"
    "              tessera --version | --aide\n"
    "\n"
    "Évaluation des compétences acquises par les élèves (B2i).\n"
    "\n"
    "  FICHIER     fichier global à ouvrir ; sans extension, .b2i est ajouté ;\n"
    "              un nom relatif est cherché dans le dossier courant\n"
    "  --version   affiche la version, lit le référentiel et dit où sont les\n"
    "              réglages et les versions gardées, sans ouvrir de fenêtre ;\n"
    "              sort en erreur quand le référentiel est introuvable\n"
    "  --aide, -h  affiche ce texte\n"
    "\n"
    "Voir aussi : man tessera\n");

// A single stream over stdout, created on first use and reused, so successive writes share its
// buffer.
QTextStream &Sortie()
{
    static QTextStream flux(stdout);
    return flux;
}

QTextStream &Erreurs()
{
    static QTextStream flux(stderr);
    return flux;
}

// Le référentiel que lira l'espace de travail : celui des réglages, sinon le B2i.
int Version()
{
    // The version line is printed before the referential is read, so it appears even when loading
    // fails.
    Sortie() << QStringLiteral("Tessera ") << DescriptionProgramme() << Qt::endl;

    Compet c;
    InitialiserRepertoires(c);
    LireReglages(c);
    // With no referential named in the settings, the default file, extension and title are filled
    // in together.
    if (c.FichierCompet.isEmpty()) {
        c.FichierCompet = FichierB2i;
        c.ExtFichier = ExtensionB2i;
        c.TitreProgramme = TitreB2i;
    }
    // The name is kept before loading for the messages and the path printed below.
    const QString nom = c.FichierCompet;
    const CompteRendu cr = ChargerReferentiel(c);
    // A refusal with an empty message is reported as no referential being chosen; either way the
    // exit code is 1.
    if (!cr) {
        Erreurs() << QStringLiteral("tessera : ")
                  << (cr.message.isEmpty() ? QStringLiteral("aucun référentiel n'est choisi.") : cr.message)
                  << Qt::endl;
        return 1;
    }
    // A referential that loads but holds no competence also exits with 1.
    if (c.NbCompet == 0) {
        Erreurs() << QStringLiteral("tessera : le référentiel « %1 » ne contient aucune compétence.").arg(nom)
                  << Qt::endl;
        return 1;
    }
    const QString titre = c.TitreProgramme.isEmpty() ? nom : c.TitreProgramme;
    Sortie() << QStringLiteral("Référentiel : %1 (%2 compétences), lu dans %3")
                    .arg(titre)
                    .arg(c.NbCompet)
                    .arg(QDir::toNativeSeparators(CheminReferentiel(c, nom)))
             << Qt::endl
             << QStringLiteral("Réglages : ") << QDir::toNativeSeparators(FichierReglages()) << Qt::endl
             << QStringLiteral("Versions gardées : ") << QDir::toNativeSeparators(DossierSauvegardes()) << Qt::endl;
    return 0;
}

} // namespace

// Only arguments.at(1) is examined and later arguments are ignored. With fewer than two arguments,
// the default Lancer with no file is returned.
LigneDeCommande AnalyserLigneDeCommande(const QStringList &arguments)
{
    LigneDeCommande ligne;
    if (arguments.size() < 2)
        return ligne;
    const QString &premier = arguments.at(1);
    // A lone "-" has size 1 and is therefore taken as a file name. Any longer argument starting
    // with "-" that is not a known option becomes Inconnue.
    if (premier == u"--version")
        ligne.commande = Commande::Version;
    else if (premier == u"--aide" || premier == u"--help" || premier == u"-h")
        ligne.commande = Commande::Aide;
    else if (premier.size() > 1 && premier.startsWith(u'-')) {
        // Un nom de fichier qui commence par « - » s'écrit ./-nom.
        ligne.commande = Commande::Inconnue;
        ligne.option = premier;
    } else
        ligne.fichier = premier;
    return ligne;
}

// Exit codes are 0 for help and for a successful version check, 1 from Version on failure, and 2
// for an unknown option. Lancer returns 0 with no output.
int RepondreEnLigne(const LigneDeCommande &ligne)
{
    switch (ligne.commande) {
    case Commande::Version:
        return Version();
    case Commande::Aide:
        Sortie() << TexteAide;
        Sortie().flush();
        return 0;
    case Commande::Inconnue:
        // The help text follows the error so that the valid usage is shown with it.
        Erreurs() << QStringLiteral("tessera : option inconnue « %1 »\n").arg(ligne.option) << TexteAide;
        Erreurs().flush();
        return 2;
    case Commande::Lancer:
        break;
    }
    return 0;
}

void NommerApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tessera"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tessera"));
}
