#include "app/lignedecommande.h"
#include "commun/accessibilite.h"
#include "commun/clavier.h"
#include "commun/dialogues.h"
#include "commun/francais.h"
#include "model/documentouvert.h"
#include "model/repertoires.h"
#include "session/demarrage.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    // --version et --aide répondent sans fenêtre, donc aussi sans écran.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        const LigneDeCommande ligne = AnalyserLigneDeCommande(arguments);
        if (ligne.commande == Commande::Version || ligne.commande == Commande::Aide) {
            QCoreApplication app(argc, argv);
            NommerApplication();
            return RepondreEnLigne(ligne);
        }
    }

    QApplication app(argc, argv);
    NommerApplication();
    // L'entrée de menu installée : le bureau y rattache la fenêtre et son icône.
    QGuiApplication::setDesktopFileName(QStringLiteral("tessera"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tessera")));
    // Qt a retiré ses propres options (-platform, -style...) : le reste est à nous.
    const LigneDeCommande ligne = AnalyserLigneDeCommande(QApplication::arguments());
    if (ligne.commande != Commande::Lancer)
        return RepondreEnLigne(ligne);

    InstallerFrancais();
    InstallerAccessibilite();
    InstallerToucheEntree();

    // Le document ouvert et son propriétaire, pour toute la vie du programme.
    DocumentOuvert document;
    InitialiserRepertoires(document.programme());
    DialoguesQt dialogues;
    Demarrage demarrage(document, dialogues, ligne.fichier);
    QObject::connect(&demarrage, &Demarrage::fin, &app, &QCoreApplication::quit);
    demarrage.lancer();
    return QApplication::exec();
}
