/*
 * Points the home directory, the XDG configuration, data, cache and runtime directories, and the
 * system-scope QSettings paths at folders inside one temporary directory, so a test run never
 * reads or writes the real user or machine settings. PreparerEnvironnementTest has to run before
 * the application object exists, and both main() macros call it first for that reason. The core
 * macro builds a QCoreApplication for model tests. The widgets macro is compiled only when
 * QT_WIDGETS_LIB is defined. It also falls back to the offscreen platform when none is set, fixes
 * 96 DPI, and installs the French, accessibility and Enter-key helpers before QTest::qExec runs
 * the test object.
 */
#pragma once

// Environnement commun des tests : ni les réglages ni le dossier personnel de
// la personne qui lance les tests ne doivent être lus ou écrits.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>
#include <QTest>

#include <cstdlib>

// À appeler avant de construire l'objet application : Qt lit ces variables
// à sa construction.
inline void PreparerEnvironnementTest()
{
    // Static so the folder lives until the program exits. A local would be deleted on return and
    // leave the variables pointing at a removed folder. A second call reuses the same folder.
    static QTemporaryDir racine;
    // Without a valid root, every redirection below would point nowhere, so the run stops here.
    if (!racine.isValid())
        qFatal("Dossier temporaire des tests impossible à créer : %s", qPrintable(racine.errorString()));

    const QDir dossier(racine.path());
    // mkpath also creates missing parents, so "maison/.config" first makes "maison". The variable
    // then receives the absolute path in the file-system encoding. The captured reference to
    // dossier is valid because the lambda is only called inside this function.
    const auto rediriger = [&dossier](const char *variable, const QString &nom) {
        dossier.mkpath(nom);
        qputenv(variable, QFile::encodeName(dossier.filePath(nom)));
    };
    rediriger("HOME", QStringLiteral("maison"));
    rediriger("XDG_CONFIG_HOME", QStringLiteral("maison/.config"));
    rediriger("XDG_DATA_HOME", QStringLiteral("maison/.local/share"));
    rediriger("XDG_CACHE_HOME", QStringLiteral("maison/.cache"));
    // Qt exige un dossier d'exécution réservé à son propriétaire.
    rediriger("XDG_RUNTIME_DIR", QStringLiteral("execution"));
    // Must come after the redirection above, which is what creates the folder. The mode becomes
    // owner read, write and execute only.
    QFile::setPermissions(dossier.filePath(QStringLiteral("execution")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // In test mode QStandardPaths returns test-specific writable locations, which also fall inside
    // the temporary folder because HOME was moved above.
    QStandardPaths::setTestModeEnabled(true);
    // Ni les réglages communs de la machine (/etc/xdg/Tessera/Tessera.conf,
    // que la page de manuel conseille pour une salle informatique).
    rediriger("XDG_CONFIG_DIRS", QStringLiteral("systeme"));
    // Both formats are redirected, so settings opened either natively or as INI files read their
    // system scope from the same empty "systeme" folder that XDG_CONFIG_DIRS names.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dossier.filePath(QStringLiteral("systeme")));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dossier.filePath(QStringLiteral("systeme")));
}

// main() des tests du modèle, sans fenêtre.
#define TESSERA_TEST_MAIN_CORE(Classe)                                                                                 \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        PreparerEnvironnementTest();                                                                                   \
        QCoreApplication app(argc, argv);                                                                              \
        Classe test;                                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

#if defined(QT_WIDGETS_LIB)
#include "commun/accessibilite.h"
#include "commun/clavier.h"
#include "commun/francais.h"

#include <QApplication>

// main() des tests de fenêtres. Sans plateforme choisie, rien ne s'affiche à l'écran.
#define TESSERA_TEST_MAIN(Classe)                                                                                      \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        PreparerEnvironnementTest();                                                                                   \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        InstallerFrancais();                                                                                           \
        InstallerAccessibilite();                                                                                      \
        InstallerToucheEntree();                                                                                       \
        Classe test;                                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
#endif
