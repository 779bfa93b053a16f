/*
 * Stands in for Dialogues without opening any window: a message gets Ok when only an Ok button is
 * offered and Oui otherwise, every file, text and printer prompt returns an empty string, and the
 * font choice returns no value.
 */
#pragma once

#include "commun/dialogues.h"

// Répond « Oui » à tout, sans fenêtre.
class DialoguesOui : public Dialogues
{
public:
    Reponse message(QWidget *, const QString &, const QString &, Icone, Boutons b, Reponse) override
    {
        // Ok gets Ok because the only button offered is Ok; any other button set gets Oui.
        return b == Boutons::Ok ? Reponse::Ok : Reponse::Oui;
    }
    QString fichierAEnregistrer(QWidget *, const QString &, const QString &, const QString &, const QString &,
                                const QString &) override
    {
        return QString();
    }
    QString fichierAOuvrir(QWidget *, const QString &, const QString &, const QStringList &, int *) override
    {
        return QString();
    }
    QString saisirTexte(QWidget *, const QString &, const QString &, const QString &) override { return QString(); }
    std::optional<QFont> choisirPolice(QWidget *, const QString &, const QFont &) override { return std::nullopt; }
    QString choisirImprimante(QWidget *, const QString &, const QString &) override { return QString(); }
};
