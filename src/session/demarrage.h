#pragma once

#include <QObject>
#include <QPointer>

class Dialogues;
class DocumentOuvert;
class frmDem1;
class frmDem2;
class frmSaisieEleve;
class frmSaisieProf;

// L'enchaînement des fenêtres : accueil, choix de session, espace de travail,
// et retour au choix de session quand l'espace se ferme par son cadre.
class Demarrage : public QObject
{
    Q_OBJECT

public:
    Demarrage(DocumentOuvert &document, Dialogues &dialogues, QString argumentLigneCommande, QObject *parent = nullptr);
    ~Demarrage() override;

    // Montre l'accueil.
    void lancer();

    frmDem2 *sessions() const;
    frmSaisieProf *espaceProfesseur() const;
    frmSaisieEleve *espaceEleve() const;

    // Ouvre le choix de session (à la fermeture de l'accueil).
    void ouvrirSessions();

signals:
    // Le programme se termine.
    void fin();

private:
    void ouvrirEspaceProfesseur();
    void ouvrirEspaceEleve();
    void revenirAuxSessions();

    DocumentOuvert &document_;
    Dialogues &dialogues_;
    QString argument_;
    QPointer<frmDem2> sessions_;
    QPointer<frmSaisieProf> espace_;
    QPointer<frmSaisieEleve> espaceEleve_;
};
