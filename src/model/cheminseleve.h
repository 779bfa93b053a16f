#pragma once

#include <QString>

// Chemins des fichiers-élèves et des copies de sauvegarde.
//
// Un fichier-élève est rangé dans un dossier de classe : dossier choisi /
// classe / « Nom Prénom ».extension. La classe, le nom et le prénom viennent
// des fiches, donc de ce qu'on a tapé ou importé : chacun doit rester un seul
// nom, sans pouvoir sortir du dossier choisi ni désigner un fichier caché.

struct CheminEleve
{
    QString chemin;         // le fichier-élève
    QString dossierClasse;  // son dossier de classe
    // Vide quand le chemin est utilisable ; sinon la raison, sans majuscule ni
    // point final, à placer dans une phrase (« ... n'a pas été écrit : <refus>. »).
    QString refus;

    bool valide() const { return refus.isEmpty(); }
};

// Un nom lu dans une fiche peut être n'importe quoi : pour un message, il est
// coupé à `longueur` caractères et ses caractères de contrôle deviennent « ? ».
QString NomLisible(const QString &nom, qsizetype longueur = 80);

// Pourquoi `nom` ne peut pas devenir un nom de fichier ou de dossier (vide :
// il le peut). Refusés : un nom vide ou fait de blancs, « . » et « .. », un
// nom commençant par « . » (fichier caché), un « / » ou un « \ », un
// caractère de contrôle (dont le caractère nul), un nom de plus de 255 octets.
// `quoi` nomme la chose dans le message (« le nom de la classe »...).
QString RefusNomDeFichier(const QString &nom, const QString &quoi);

// dossier / classe / nomComplet.extension, sans rien créer. `nomComplet` est
// le nom tel qu'il s'affiche : « NOM Prénom ».
CheminEleve CheminFichierEleve(const QString &dossier, const QString &classe, const QString &nomComplet,
                               const QString &extension);

// Même chemin, et le dossier de la classe est créé s'il manque (un dossier
// existant est repris). Un dossier impossible à créer rend un refus.
CheminEleve PreparerFichierEleve(const QString &dossier, const QString &classe, const QString &nomComplet,
                                 const QString &extension);

// Copie de sauvegarde d'un fichier : dans le même dossier, le nom sans sa
// dernière extension suivi de « .bak » (« notes.b2i » → « notes.bak »,
// « classe.2026.b2i » → « classe.2026.bak », « DUPONT » → « DUPONT.bak »).
// Seul le nom du fichier est coupé, jamais les dossiers au-dessus, même s'ils
// portent un point. On coupe au dernier point et non au premier : « ST. JOHN
// Mary.b2i » et « ST. PIERRE Luc.b2i » auraient tous deux donné « ST.bak »,
// la seconde copie effaçant la première.
QString CheminSauvegarde(const QString &chemin);
