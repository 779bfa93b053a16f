// Le démarrage jusqu'à la première fenêtre dessinée, dans un processus neuf
// comme quand l'enseignant lance le programme : ce même exécutable se relance
// lui-même, une fois en faisant ce que fait le programme (français, lecture
// d'écran, propriétaire du document, accueil), une fois en montrant une simple
// fenêtre avec une étiquette. Chaque enfant note l'heure (horloge monotone,
// commune aux processus) dès que sa première fenêtre est dessinée et affichée,
// puis s'arrête net : le temps mesuré va du lancement du processus à ce
// moment-là, sans ce que coûte ensuite la sortie du programme. Le rapport des
// deux temps est le plafond.

#include "mesures.h"

#include "app/lignedecommande.h"
#include "app/programme.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Nanosecondes de l'horloge monotone, la même pour le parent et ses enfants.
qint64 Maintenant()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Dès qu'une fenêtre s'est dessinée une première fois et que la boucle
// d'événements a repris la main (dessin terminé, image envoyée à l'écran),
// écrit l'heure sur la sortie standard et arrête le processus.
class PremierDessin : public QObject
{
public:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Paint && objet->isWidgetType()
            && static_cast<QWidget *>(objet)->isWindow() && !fini_) {
            fini_ = true;
            QTimer::singleShot(0, qApp, [] {
                std::printf("%lld\n", static_cast<long long>(Maintenant()));
                std::fflush(stdout);
                std::_Exit(0);
            });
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

// Temps (ms) d'un lancement de ce programme en mode `mode`, du lancement à
// sa première fenêtre dessinée ; -1 en cas d'échec.
double Lancer(const QString &programme, const char *mode)
{
    QProcess enfant;
    const qint64 debut = Maintenant();
    enfant.start(programme, {QString::fromLatin1(mode)});
    if (!enfant.waitForFinished(30000) || enfant.exitCode() != 0)
        return -1;
    bool lu = false;
    const qint64 dessin = enfant.readAllStandardOutput().trimmed().toLongLong(&lu);
    if (!lu || dessin <= debut)
        return -1;
    return double(dessin - debut) / 1e6;
}

double Mediane(std::vector<double> temps)
{
    if (temps.empty() || *std::min_element(temps.begin(), temps.end()) < 0)
        return -1;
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
    // Un premier tour pour chauffer les caches du disque, puis les mesures,
    // alternées : un moment où la machine est occupée pèse sur les deux.
    Lancer(moi, "--enfant-programme");
    Lancer(moi, "--enfant-reference");
    constexpr int Tours = 21;
    std::vector<double> programmes, references;
    for (int k = 0; k < Tours; ++k) {
        programmes.push_back(Lancer(moi, "--enfant-programme"));
        references.push_back(Lancer(moi, "--enfant-reference"));
    }
    const double programme = Mediane(programmes);
    const double reference = Mediane(references);
    Plafonds plafonds;
    plafonds.rapport("Démarrage jusqu'à la première fenêtre dessinée", programme, reference, 1.3,
                     "une fenêtre avec une étiquette");
    return plafonds.code();
}
