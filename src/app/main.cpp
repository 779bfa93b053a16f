#include "app/lignedecommande.h"
#include "app/programme.h"

#include <QApplication>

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
    // Qt a retiré ses propres options (-platform, -style...) : le reste est à nous.
    const LigneDeCommande ligne = AnalyserLigneDeCommande(QApplication::arguments());
    if (ligne.commande != Commande::Lancer)
        return RepondreEnLigne(ligne);
    return LancerFenetres(ligne.fichier);
}
