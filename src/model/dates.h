#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Dates telles que les élèves et les professeurs les tapent, jour en premier.

// Lit « j/m/aaaa », « j/m/aa » (séparateurs / - . ou blanc, blancs permis
// autour) ; une année à deux chiffres vaut 20aa jusqu'à 29, 19aa à partir de
// 30. Une date impossible (« 31/02/2003 ») n'est pas une date. La lecture ne
// revient jamais en arrière : son temps suit la longueur du texte.
std::optional<QDate> LireDate(const QString &texte);

// Une date de naissance d'une liste importée : les formes de LireDate, et
// celles d'un tableur, « aaaa-mm-jj » (ou « aaaa/mm/jj », « aaaa.mm.jj »),
// suivies ou non d'une heure (« 2014-09-09 00:00:00 », « 2014-09-09T00:00 »).
std::optional<QDate> LireDateTableur(const QString &texte);

// « 5/3/1990 » devient « 05/03/1990 » ; un texte qui ne se lit pas comme une
// date est rendu tel quel.
QString FormaterDate(const QString &texte);

// Aujourd'hui en « jj/mm/aaaa » et en « jj/mm/aa ».
QString DateDuJour(QDate jour = QDate::currentDate());
QString DateDuJourCourte(QDate jour = QDate::currentDate());

struct AnneeScolaire
{
    int debut = 0;
    int fin = 0;
    QString texte() const;          // « 2003/2004 »
    QString premierJour() const;    // « 01/09/2003 »
    QString dernierJour() const;    // « 31/08/2004 »
};

// L'année scolaire d'une date de saisie : avant le 31 août de l'année a, elle
// va de a - 1 à a ; à partir du 31 août, de a à a + 1.
std::optional<AnneeScolaire> AnneeScolaireDe(const QString &dateSaisie);

// Lit une année scolaire tapée : « 2002/2003 », « 2002-2003 », « 2002 2003 »,
// « 2002/03 » ou « 2002 » seul ; la fin suit toujours le début d'un an
// (« 2002/2004 », « 2002-0023 » ne sont pas des années scolaires).
std::optional<AnneeScolaire> LireAnneeScolaire(const QString &texte);

// Met une année scolaire tapée sous la forme « aaaa/aaaa » ; un texte qui
// n'est pas une année scolaire est rendu tel quel.
QString FormaterAnneeScolaire(const QString &texte);
