#pragma once

#include "commun/dialogues.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QQueue>
#include <QString>

#include <functional>

// Double des boîtes de dialogue pour les tests : note chaque message et répond
// depuis une file. Sans réponse en attente, une question reçoit sa réponse par
// défaut et le compteur `sansReponse` augmente (le test peut le vérifier).
class DialoguesScriptes : public Dialogues
{
public:
    struct Message
    {
        QString titre;
        QString texte;
        Icone icone;
        Boutons boutons;
    };

    QList<Message> messages;
    QQueue<Reponse> reponses;
    QQueue<QString> fichiers;  // réponses des boîtes de fichiers ; vide : annulé
    QList<QString> titresFichiers;
    QList<QString> dossiersProposes;
    QList<QString> nomsProposes;
    int sansReponse = 0;
    // Appelé pendant chaque message, comme une vraie boîte qui s'ouvre (et
    // prend le focus) ; un test y simule ce qui arrive derrière la boîte.
    std::function<void()> pendantMessage;

    Reponse message(QWidget *, const QString &titre, const QString &texte, Icone icone, Boutons boutons,
                    Reponse parDefaut) override
    {
        messages.append({titre, texte, icone, boutons});
        if (pendantMessage)
            pendantMessage();
        if (boutons == Boutons::Ok)
            return Reponse::Ok;
        if (reponses.isEmpty()) {
            ++sansReponse;
            return parDefaut;
        }
        return reponses.dequeue();
    }

    QString fichierAEnregistrer(QWidget *, const QString &titre, const QString &dossier, const QString &nomPropose,
                                const QString &, const QString &) override
    {
        titresFichiers.append(titre);
        dossiersProposes.append(dossier);
        nomsProposes.append(nomPropose);
        return fichiers.isEmpty() ? QString() : fichiers.dequeue();
    }

    // Réponses des boîtes d'ouverture : chemin et rang du filtre choisi.
    QQueue<QPair<QString, int>> ouvertures;
    QList<QStringList> filtresProposes;
    // Quand elle est donnée, la boîte d'ouverture qui répond à la place de la
    // file (un test y met la vraie boîte de Qt, qu'il mène par ses contrôles).
    std::function<QString(QWidget *, const QString &, const QString &, const QStringList &, int *)> boiteOuverture;

    QString fichierAOuvrir(QWidget *parent, const QString &titre, const QString &dossier, const QStringList &filtres,
                           int *filtreChoisi) override
    {
        titresFichiers.append(titre);
        dossiersProposes.append(dossier);
        filtresProposes.append(filtres);
        if (boiteOuverture)
            return boiteOuverture(parent, titre, dossier, filtres, filtreChoisi);
        if (ouvertures.isEmpty())
            return QString();
        const auto [chemin, filtre] = ouvertures.dequeue();
        if (filtreChoisi)
            *filtreChoisi = filtre;
        return chemin;
    }

    // Réponses des demandes de texte ; vide : annulé.
    QQueue<QString> saisies;
    QList<QString> titresSaisies;
    QList<QString> propositions;

    QString saisirTexte(QWidget *, const QString &titre, const QString &, const QString &proposition) override
    {
        titresSaisies.append(titre);
        propositions.append(proposition);
        return saisies.isEmpty() ? QString() : saisies.dequeue();
    }

    // Réponses des boîtes de police (rien : annulé) et d'imprimante (vide : annulé).
    QQueue<std::optional<QFont>> polices;
    QQueue<QString> imprimantes;
    int boitesPolice = 0;
    int boitesImprimante = 0;

    std::optional<QFont> choisirPolice(QWidget *, const QString &, const QFont &) override
    {
        ++boitesPolice;
        return polices.isEmpty() ? std::nullopt : polices.dequeue();
    }

    QString choisirImprimante(QWidget *, const QString &, const QString &) override
    {
        ++boitesImprimante;
        return imprimantes.isEmpty() ? QString() : imprimantes.dequeue();
    }

    // Le dernier message, ou un message vide.
    Message dernier() const { return messages.isEmpty() ? Message{} : messages.constLast(); }
    void vider()
    {
        messages.clear();
        reponses.clear();
        fichiers.clear();
        titresFichiers.clear();
        dossiersProposes.clear();
        nomsProposes.clear();
        ouvertures.clear();
        filtresProposes.clear();
        boiteOuverture = nullptr;
        saisies.clear();
        titresSaisies.clear();
        propositions.clear();
        polices.clear();
        imprimantes.clear();
        boitesPolice = 0;
        boitesImprimante = 0;
        sansReponse = 0;
        pendantMessage = nullptr;
    }
};
