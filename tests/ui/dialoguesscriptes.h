#pragma once

#include "commun/dialogues.h"

#include <QList>
#include <QQueue>
#include <QString>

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
    QList<QString> nomsProposes;
    int sansReponse = 0;

    Reponse message(QWidget *, const QString &titre, const QString &texte, Icone icone, Boutons boutons,
                    Reponse parDefaut) override
    {
        messages.append({titre, texte, icone, boutons});
        if (boutons == Boutons::Ok)
            return Reponse::Ok;
        if (reponses.isEmpty()) {
            ++sansReponse;
            return parDefaut;
        }
        return reponses.dequeue();
    }

    QString fichierAEnregistrer(QWidget *, const QString &titre, const QString &nomPropose, const QString &,
                                const QString &) override
    {
        titresFichiers.append(titre);
        nomsProposes.append(nomPropose);
        return fichiers.isEmpty() ? QString() : fichiers.dequeue();
    }

    // Le dernier message, ou un message vide.
    Message dernier() const { return messages.isEmpty() ? Message{} : messages.constLast(); }
    void vider()
    {
        messages.clear();
        reponses.clear();
        fichiers.clear();
        titresFichiers.clear();
        nomsProposes.clear();
        sansReponse = 0;
    }
};
