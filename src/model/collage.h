#pragma once

#include "model/compet.h"
#include "model/fiche.h"

#include <QList>

class Modification;

// Échange de listes d'élèves par le presse-papier : « Nom;Prénom;Date de
// naissance », une ligne par élève ; jamais de résultats, jamais de classe.

// La ligne qu'une copie ajoute au presse-papier, fin de ligne comprise.
QString LigneCopiee(const Eleve &e);

// Découpe un texte collé (depuis Tessera ou un tableur). Chaque ligne doit finir
// par un saut de ligne (CR LF, LF ou CR) : ce qui suit le dernier n'est pas
// collé. Séparateur : la tabulation quand la ligne en porte une, sinon « ; » ;
// le troisième champ est tout ce qui suit le deuxième séparateur.
QList<Identite> DecouperCollage(const QString &texte);

// Colle les lignes dans la classe : la première sur la fiche `premiere`, les
// suivantes sur les élèves suivants de la classe (ordre des fiches), puis en
// nouveaux élèves en fin de fiches. Les fiches touchées perdent leurs coches et
// validations. À la limite de 2000 élèves, rien n'est collé.
// Rend le nombre de fiches écrites.
CompteRendu Coller(Compet &c, const QString &classe, int premiere, const QList<Identite> &lignes,
                   int *ecrites = nullptr, Modification *m = nullptr);
