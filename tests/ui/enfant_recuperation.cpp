// Programme d'essai lancé par test_surete : l'espace du professeur ouvert sur
// le fichier donné (puis, quand un quatrième argument le nomme, sur un autre
// fichier ouvert par le menu « Ouvrir »), une validation faite, puis il attend
// d'être tué (SIGKILL) après avoir écrit sa copie de récupération. Il annonce
// « copie » quand elle est sur le disque.

#include "commun/accessibilite.h"
#include "dialoguesscriptes.h"
#include "model/compet.h"
#include "model/documentouvert.h"
#include "model/sauvegardes.h"
#include "workspace/frmsaisieprof.h"
#include "workspace/grille.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Mêmes dossiers que le test qui le lance (HOME et XDG hérités).
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    // Le nom du test qui le lance : les mêmes dossiers de données.
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[3]));
    InstallerAccessibilite();
    Compet c;
    c.RepProgramme = QString::fromLocal8Bit(argv[2]);
    c.FichierCompet = QStringLiteral("RudoZ2u.txt");
    c.NomFichier = QString::fromLocal8Bit(argv[1]);
    DocumentOuvert document(std::move(c));
    DialoguesScriptes dialogues;
    frmSaisieProf fenetre(document, dialogues);
    fenetre.charger();
    fenetre.show();
    if (argc > 4) {
        dialogues.ouvertures.enqueue({QString::fromLocal8Bit(argv[4]), 0});
        fenetre.findChild<QPushButton *>(QStringLiteral("cmdMenu_2"))->click();
    }
    // DUPONT Élodie, « Maît. » de la première compétence.
    fenetre.grille()->activerCase(1, 2);
    QTimer attente;
    QObject::connect(&attente, &QTimer::timeout, [] {
        if (!QDir(DossierRecuperation()).entryList({QStringLiteral("recuperation-*.recup")}).isEmpty()) {
            std::puts("copie");
            std::fflush(stdout);
        }
    });
    attente.start(50);
    return QApplication::exec();
}
