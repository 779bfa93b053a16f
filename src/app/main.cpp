#include "repertoires.h"
#include "session/frmdem1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessera"));
    QApplication::setOrganizationName(QStringLiteral("Tessera"));

    // Boîtes de dialogue standard de Qt en français ; sans le fichier, elles restent en anglais.
    QTranslator traductionQt;
    if (traductionQt.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traductionQt);

    Compet c;
    InitialiserRepertoires(c);

    auto *accueil = new frmDem1(c);
    // La fenêtre de session s'ouvrira ici, à la fermeture de l'accueil.
    QObject::connect(accueil, &frmDem1::fermeture, &app, &QCoreApplication::quit);
    accueil->show();
    return QApplication::exec();
}
