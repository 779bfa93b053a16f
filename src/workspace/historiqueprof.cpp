// L'espace du professeur, côté historique : chaque modification du document
// est un pas qu'on annule et rétablit (Ctrl+Z, Ctrl+Y ou Ctrl+Maj+Z, et deux
// petits boutons à côté de la grille). L'historique appartient au document
// (DocumentOuvert) ; la fenêtre n'en montre que les boutons.

#include "workspace/frmsaisieprof.h"

#include "commun/nommer.h"
#include "model/documentouvert.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>

void frmSaisieProf::construireHistorique()
{
    cmdDefaire = Nommer(new QPushButton(QStringLiteral("↶ Annuler"), this), QStringLiteral("cmdDefaire"));
    cmdRefaire = Nommer(new QPushButton(QStringLiteral("↷ Rétablir"), this), QStringLiteral("cmdRefaire"));
    for (QPushButton *b : {cmdDefaire, cmdRefaire}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
    }
    auto *boutons = new QHBoxLayout;
    boutons->setSpacing(4);
    boutons->addWidget(cmdDefaire);
    boutons->addWidget(cmdRefaire);
    ajouterAuxChoix(boutons, 1, 5);

    auto *annuler = new QAction(this);
    annuler->setShortcuts(QKeySequence::Undo);
    auto *refaire = new QAction(this);
    QList<QKeySequence> touches = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &t : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        if (!touches.contains(t))
            touches << t;
    refaire->setShortcuts(touches);
    for (QAction *a : {annuler, refaire}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    // Ce qui est tapé dans un champ de l'en-tête passe au document avant.
    const auto defaire = [this] {
        terminerSaisies();
        document_.annuler();
    };
    const auto retablir = [this] {
        terminerSaisies();
        document_.retablir();
    };
    connect(annuler, &QAction::triggered, this, defaire);
    connect(refaire, &QAction::triggered, this, retablir);
    connect(cmdDefaire, &QPushButton::clicked, this, defaire);
    connect(cmdRefaire, &QPushButton::clicked, this, retablir);
    connect(&document_, &DocumentOuvert::historiqueChange, this, &frmSaisieProf::majBoutonsHistorique);
    majBoutonsHistorique();
}

void frmSaisieProf::majBoutonsHistorique()
{
    // Les bulles disent ce qui serait annulé ou rétabli.
    cmdDefaire->setEnabled(document_.peutAnnuler());
    cmdRefaire->setEnabled(document_.peutRetablir());
    cmdDefaire->setToolTip(document_.peutAnnuler()
                               ? QStringLiteral("Annuler : %1 (Ctrl+Z)").arg(document_.texteAnnuler())
                               : QStringLiteral("Rien à annuler"));
    cmdRefaire->setToolTip(document_.peutRetablir()
                               ? QStringLiteral("Rétablir : %1 (Ctrl+Y)").arg(document_.texteRetablir())
                               : QStringLiteral("Rien à rétablir"));
    cmdDefaire->setAccessibleDescription(cmdDefaire->toolTip());
    cmdRefaire->setAccessibleDescription(cmdRefaire->toolTip());
}

frmSaisieProf::~frmSaisieProf() = default;
