#include "app/programme.h"

#include "commun/accessibilite.h"
#include "commun/clavier.h"
#include "commun/dialogues.h"
#include "commun/francais.h"
#include "model/documentouvert.h"
#include "model/repertoires.h"
#include "session/demarrage.h"

#include <QApplication>
#include <QIcon>

int LancerFenetres(const QString &fichier)
{
    // L'entrée de menu installée : le bureau y rattache la fenêtre et son icône.
    QGuiApplication::setDesktopFileName(QStringLiteral("tessera"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tessera")));
    InstallerFrancais();
    InstallerAccessibilite();
    InstallerToucheEntree();

    // Le document ouvert et son propriétaire, pour toute la vie du programme.
    DocumentOuvert document;
    InitialiserRepertoires(document.programme());
    DialoguesQt dialogues;
    Demarrage demarrage(document, dialogues, fichier);
    QObject::connect(&demarrage, &Demarrage::fin, qApp, &QCoreApplication::quit);
    demarrage.lancer();
    return QApplication::exec();
}
