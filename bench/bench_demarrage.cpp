// Le démarrage jusqu'à la première fenêtre dessinée, dans un processus neuf
// comme quand l'enseignant lance le programme : ce même exécutable se relance
// lui-même, une fois en faisant ce que fait le programme (français, lecture
// d'écran, propriétaire du document, accueil), une fois en montrant une simple
// fenêtre avec une étiquette, et chaque enfant s'arrête dès sa première
// fenêtre dessinée. Le rapport des deux temps est le plafond.

#include "mesures.h"

#include "app/lignedecommande.h"
#include "app/programme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// S'arrête dès qu'une fenêtre s'est dessinée une première fois.
class PremierDessin : public QObject
{
public:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Paint && objet->isWidgetType()
            && static_cast<QWidget *>(objet)->isWindow() && !fini_) {
            fini_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool fini_ = false;
};

int EnfantProgramme(int argc, char **argv)
{
    QApplication app(argc, argv);
    PremierDessin premier;
    app.installEventFilter(&premier);
    // Ce que fait main().
    NommerApplication();
    return LancerFenetres(QString());
}

int EnfantReference(int argc, char **argv)
{
    QApplication app(argc, argv);
    PremierDessin premier;
    app.installEventFilter(&premier);
    QLabel fenetre(QStringLiteral("Tessera"));
    fenetre.resize(800, 600);
    fenetre.show();
    return QApplication::exec();
}

// Médiane (ms) de `n` lancements de ce programme en mode `mode`.
double Lancer(const QString &programme, const char *mode, int n)
{
    std::vector<double> temps;
    for (int k = 0; k < n; ++k) {
        QProcess enfant;
        QElapsedTimer chrono;
        chrono.start();
        enfant.start(programme, {QString::fromLatin1(mode)});
        if (!enfant.waitForFinished(30000) || enfant.exitCode() != 0)
            return -1;
        temps.push_back(double(chrono.nsecsElapsed()) / 1e6);
    }
    std::sort(temps.begin(), temps.end());
    return temps[temps.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], "--enfant-programme") == 0)
        return EnfantProgramme(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--enfant-reference") == 0)
        return EnfantReference(argc, argv);

    // Réglages et données dans un dossier à part, jamais ceux de l'utilisateur.
    QTemporaryDir maison;
    qputenv("HOME", QFile::encodeName(maison.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(maison.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(maison.path() + QStringLiteral("/donnees")));
    const QString moi = QString::fromLocal8Bit(argv[0]);
    // Un premier tour pour chauffer les caches du disque, puis les mesures, alternées.
    Lancer(moi, "--enfant-programme", 1);
    Lancer(moi, "--enfant-reference", 1);
    constexpr int Tours = 15;
    const double programme = Lancer(moi, "--enfant-programme", Tours);
    const double reference = Lancer(moi, "--enfant-reference", Tours);
    Plafonds plafonds;
    plafonds.rapport("Démarrage jusqu'à la première fenêtre dessinée", programme, reference, 1.3,
                     "une fenêtre avec une étiquette");
    return plafonds.code();
}
