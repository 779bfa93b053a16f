// L'espace du professeur, côté historique : chaque modification du document
// est une commande qu'on annule et rétablit (Ctrl+Z, Ctrl+Y ou Ctrl+Maj+Z, et
// deux petits boutons à côté de la grille). L'état « modifié » du document
// suit l'historique : revenir à l'état enregistré le rend propre.

#include "frmsaisieprof.h"

#include "commun/nommer.h"
#include "compet.h"
#include "document.h"
#include "fichierglobal.h"
#include "grille.h"
#include "modelegrille.h"
#include "modification.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>

namespace {

class CommandeDocument : public QUndoCommand
{
public:
    CommandeDocument(Compet &c, Modification m, std::function<void()> apres)
        : QUndoCommand(m.texte()), c_(c), m_(std::move(m)), apres_(std::move(apres))
    {
    }
    void undo() override
    {
        m_.annuler(c_);
        apres_();
    }
    void redo() override
    {
        // La première fois, la modification est déjà faite par l'opération.
        if (dejaFaite_) {
            dejaFaite_ = false;
            return;
        }
        m_.refaire(c_);
        apres_();
    }

private:
    Compet &c_;
    Modification m_;
    std::function<void()> apres_;
    bool dejaFaite_ = true;
};

} // namespace

void frmSaisieProf::construireHistorique()
{
    historique_ = new QUndoStack(this);
    historique_->setUndoLimit(200);
    connect(historique_, &QUndoStack::cleanChanged, this, [this](bool propre) { c_.DocumentModifie = !propre; });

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
    connect(annuler, &QAction::triggered, historique_, &QUndoStack::undo);
    connect(refaire, &QAction::triggered, historique_, &QUndoStack::redo);
    connect(cmdDefaire, &QPushButton::clicked, historique_, &QUndoStack::undo);
    connect(cmdRefaire, &QPushButton::clicked, historique_, &QUndoStack::redo);

    // Les bulles disent ce qui serait annulé ou rétabli.
    const auto majBoutons = [this] {
        cmdDefaire->setEnabled(historique_->canUndo());
        cmdRefaire->setEnabled(historique_->canRedo());
        cmdDefaire->setToolTip(historique_->canUndo()
                                   ? QStringLiteral("Annuler : %1 (Ctrl+Z)").arg(historique_->undoText())
                                   : QStringLiteral("Rien à annuler"));
        cmdRefaire->setToolTip(historique_->canRedo()
                                   ? QStringLiteral("Rétablir : %1 (Ctrl+Y)").arg(historique_->redoText())
                                   : QStringLiteral("Rien à rétablir"));
        cmdDefaire->setAccessibleDescription(cmdDefaire->toolTip());
        cmdRefaire->setAccessibleDescription(cmdRefaire->toolTip());
    };
    connect(historique_, &QUndoStack::indexChanged, this, majBoutons);
    connect(historique_, &QUndoStack::cleanChanged, this, majBoutons);
    majBoutons();
}

frmSaisieProf::~frmSaisieProf()
{
    // L'historique se vide en disparaissant : ni les boutons (déjà détruits)
    // ni l'état du document ne doivent l'entendre.
    historique_->disconnect();
    delete historique_;
}

void frmSaisieProf::pousser(Modification m)
{
    if (m.estVide())
        return;
    historique_->push(new CommandeDocument(c_, std::move(m), [this] { apresHistorique(); }));
    c_.DocumentModifie = !historique_->isClean();
}

void frmSaisieProf::enTeteChange(const Modification &m)
{
    pousser(m);
}

void frmSaisieProf::viderHistorique(bool documentModifie)
{
    historique_->clear();
    // Un document changé sans être enregistré (une fusion) n'a pas d'état propre
    // à retrouver par l'historique.
    if (documentModifie)
        historique_->resetClean();
    c_.DocumentModifie = documentModifie;
}

void frmSaisieProf::apresHistorique()
{
    cacherFiche();
    // L'en-tête, sans toucher à l'état des réglages.
    const bool reglages = c_.ReglagesModifies;
    rafraichirEnTete();
    c_.ReglagesModifies = reglages;
    // La classe montrée reste choisie quand elle existe encore.
    const QString classe = classeAffichee();
    fixerListeClasses(RafraichirClasses(c_), classe);
}
