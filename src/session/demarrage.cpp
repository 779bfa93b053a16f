/*
 * Chains the program's windows: closing the welcome window opens the session chooser, which starts
 * a teacher or student workspace and hides itself; a workspace's return signal reloads and reshows
 * the chooser, and any quit signal becomes fin. Windows are held through QPointer, so a window
 * that deletes itself on close leaves its pointer null.
 */
#include "session/demarrage.h"

#include "commun/dialogues.h"
#include "model/documentouvert.h"
#include "session/frmdem1.h"
#include "session/frmdem2.h"
#include "workspace/frmsaisieeleve.h"
#include "workspace/frmsaisieprof.h"

Demarrage::Demarrage(DocumentOuvert &document, Dialogues &dialogues, QString argumentLigneCommande, QObject *parent)
    : QObject(parent), document_(document), dialogues_(dialogues), argument_(std::move(argumentLigneCommande))
{
}

Demarrage::~Demarrage()
{
    // Workspaces deleted on close have already nulled their pointer, so only windows still alive
    // are deleted here.
    delete espace_;
    delete espaceEleve_;
    delete sessions_;
}

frmDem2 *Demarrage::sessions() const
{
    return sessions_;
}

frmSaisieProf *Demarrage::espaceProfesseur() const
{
    return espace_;
}

frmSaisieEleve *Demarrage::espaceEleve() const
{
    return espaceEleve_;
}

void Demarrage::lancer()
{
    // The welcome window is never stored: it deletes itself when closed.
    auto *accueil = new frmDem1(document_.c());
    connect(accueil, &frmDem1::fermeture, this, &Demarrage::ouvrirSessions);
    accueil->show();
}

void Demarrage::ouvrirSessions()
{
    // Created only once, so later calls reshow and raise the same chooser without connecting its
    // signals twice.
    if (!sessions_) {
        sessions_ = new frmDem2(document_, dialogues_, argument_);
        connect(sessions_, &frmDem2::sessionProfesseur, this, &Demarrage::ouvrirEspaceProfesseur);
        connect(sessions_, &frmDem2::sessionEleve, this, &Demarrage::ouvrirEspaceEleve);
        connect(sessions_, &frmDem2::finProgramme, this, &Demarrage::fin);
    }
    sessions_->show();
    sessions_->raise();
    sessions_->activateWindow();
}

void Demarrage::ouvrirEspaceProfesseur()
{
    // A new workspace on each session; closing it deletes it and nulls espace_.
    espace_ = new frmSaisieProf(document_, dialogues_);
    espace_->setAttribute(Qt::WA_DeleteOnClose);
    // Appels directs : la fenêtre suivante paraît avant que celle-ci ne se
    // ferme, pour que le programme ne se croie jamais sans fenêtre.
    connect(espace_, &frmSaisie::retourSession, this, &Demarrage::revenirAuxSessions);
    connect(espace_, &frmSaisie::quitter, this, &Demarrage::fin);
    espace_->charger();
    espace_->show();
    // Hidden only after the workspace is shown, so some window is always visible.
    sessions_->hide();
}

void Demarrage::ouvrirEspaceEleve()
{
    espaceEleve_ = new frmSaisieEleve(document_, dialogues_);
    espaceEleve_->setAttribute(Qt::WA_DeleteOnClose);
    connect(espaceEleve_, &frmSaisie::retourSession, this, &Demarrage::revenirAuxSessions);
    connect(espaceEleve_, &frmSaisie::quitter, this, &Demarrage::fin);
    espaceEleve_->charger();
    espaceEleve_->show();
    sessions_->hide();
}

void Demarrage::revenirAuxSessions()
{
    // La fenêtre de session se recharge, comme à sa première ouverture.
    sessions_->charger();
    // sessions_ already exists here, so this only shows and raises it.
    ouvrirSessions();
}
