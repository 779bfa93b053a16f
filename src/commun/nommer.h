#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

// Donne au contrôle le nom sous lequel le programme et les tests le retrouvent.
template <class W>
W *Nommer(W *widget, const QString &nom)
{
    widget->setObjectName(nom);
    return widget;
}

// Une étiquette en texte simple (jamais interprétée comme du HTML), reliée à la
// case qu'elle nomme pour les lecteurs d'écran et les raccourcis.
inline QLabel *Etiquette(QWidget *parent, const QString &nom, const QString &texte, QWidget *compagnon = nullptr)
{
    auto *etiquette = Nommer(new QLabel(texte, parent), nom);
    etiquette->setTextFormat(Qt::PlainText);
    if (compagnon)
        etiquette->setBuddy(compagnon);
    return etiquette;
}

// Une étiquette que l'écran ne montre pas, pour les lecteurs d'écran : elle
// relie à son nom une zone que la fenêtre ne légende pas à côté d'elle, ou dont
// l'étiquette visible nomme le contenant (la saisie d'une liste modifiable).
inline QLabel *EtiquetteInvisible(QWidget *compagnon, const QString &texte)
{
    auto *etiquette = Etiquette(compagnon->parentWidget(), QString(), texte, compagnon);
    etiquette->hide();
    return etiquette;
}

// Une explication qui passe à la ligne ne sépare pas les guillemets de leur texte.
inline QString Insecables(QString texte)
{
    texte.replace(QStringLiteral("« "), QStringLiteral("«\u00A0"));
    texte.replace(QStringLiteral(" »"), QStringLiteral("\u00A0»"));
    return texte;
}

// Un bouton nommé, avec sa bulle d'aide, qu'Entrée n'active que s'il a le focus.
inline QPushButton *Bouton(QWidget *parent, const QString &nom, const QString &legende, const QString &bulle)
{
    auto *bouton = Nommer(new QPushButton(legende, parent), nom);
    bouton->setToolTip(bulle);
    bouton->setAutoDefault(false);
    return bouton;
}
