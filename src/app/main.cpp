#include "commun/accessibilite.h"
#include "commun/dialogues.h"
#include "compet.h"
#include "repertoires.h"
#include "session/demarrage.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessera"));
    QApplication::setOrganizationName(QStringLiteral("Tessera"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tessera")));

    // Boîtes de dialogue standard de Qt en français ; sans le fichier, elles restent en anglais.
    QTranslator traductionQt;
    if (traductionQt.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traductionQt);

    InstallerAccessibilite();

    Compet c;
    InitialiserRepertoires(c);
    DialoguesQt dialogues;
    const QStringList arguments = QApplication::arguments();
    Demarrage demarrage(c, dialogues, arguments.size() > 1 ? arguments.at(1) : QString());
    QObject::connect(&demarrage, &Demarrage::fin, &app, &QCoreApplication::quit);
    demarrage.lancer();
    return QApplication::exec();
}
