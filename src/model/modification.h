#pragma once

#include "model/compet.h"

#include <QFlags>
#include <QHash>
#include <QList>
#include <QStringList>

#include <vector>

// Une modification du document, réversible : ce que l'historique garde
// (annuler, rétablir). Elle ne garde que ce qui change, en peu d'octets : une
// case changée coûte douze octets (l'élève, la compétence, et le rang de ses
// deux valeurs dans la petite table des textes de la modification) ; une fiche
// ajoutée ou retirée ne garde que son identité et ses résultats non vides.
// Une validation de toute une classe de 2000 élèves sur la ligne de niveau 2
// du B2i (52 compétences) tient ainsi en moins de 2 Mo.
class Modification
{
public:
    Modification() = default;
    explicit Modification(QString texte) : texte_(std::move(texte)) {}

    // « Valider C12 pour la classe 3A » : ce que disent les bulles d'aide.
    const QString &texte() const { return texte_; }
    void fixerTexte(QString texte) { texte_ = std::move(texte); }
    bool estVide() const { return pas_.empty(); }

    // Rejoue la modification sur un document qui est dans l'état d'avant ;
    // annuler le remet dans cet état. Les compteurs des élèves suivent.
    void refaire(Compet &c) const;
    void annuler(Compet &c) const;

    // Ce que la modification touche : ce que les fenêtres ont à redessiner.
    enum class Partie
    {
        Resultats = 0x1,   // coches, dates, validations
        Identites = 0x2,   // classe, nom, prénom, date de naissance d'élèves
        Fiches = 0x4,      // élèves ajoutés ou retirés
        EnTete = 0x8,      // établissement, code, ville, année, date de saisie
        Signatures = 0x10, // professeur, discipline, principal, date
    };
    Q_DECLARE_FLAGS(Parties, Partie)
    Parties parties() const;

    // Mémoire occupée, en octets (ce que l'historique compte pour se borner).
    qsizetype octets() const;

    // --- Ce qu'une opération note d'elle-même.
    enum class Resultat : quint8 { Acquis, DateAcquis, Maitrise };
    void noterResultat(int eleve, Resultat champ, int competence, const QString &avant, const QString &apres);
    void noterInsertion(int position, const Eleve &eleve);
    void noterSuppression(int position, const Eleve &eleve);
    // Une fiche changée sur place : seuls les champs qui diffèrent sont notés.
    void noterRemplacement(int position, const Eleve &avant, const Eleve &apres);
    // Un champ de l'en-tête ou des signatures.
    void noterEnTete(QString Document::*champ, const QString &avant, const QString &apres);

    // Ajoute à la fin les pas d'une autre modification.
    void ajouter(const Modification &autre);

    // Fin de l'enregistrement : la table de recherche des textes, qui ne sert
    // qu'à noter, est libérée.
    void terminer();

private:
    enum class Genre : quint8 { Case, Identite, Insertion, Suppression, EnTete };
    // Douze octets par pas.
    struct Pas
    {
        quint8 genre : 3;    // Genre
        quint8 champ : 5;    // Resultat, rang de l'identité ou de l'en-tête
        quint8 competence;   // 1..200 (0 hors des cases)
        quint16 eleve;       // élève ou position (1..2001)
        quint32 avant;       // rang du texte, ou de la fiche pour une insertion ou une suppression
        quint32 apres;
    };
    struct ValeurFiche
    {
        quint8 champ;
        quint8 competence;
        quint32 valeur;
    };
    struct Fiche
    {
        quint32 identite[4];  // Classe, Nom, Prénom, DateNaissance
        std::vector<ValeurFiche> valeurs;  // les résultats non vides
    };

    quint32 rang(const QString &texte);
    quint32 noterFiche(const Eleve &e);
    void noterFicheEntiere(Genre genre, int position, const Eleve &eleve);
    Eleve fiche(quint32 k) const;
    void appliquer(Compet &c, const Pas &pas, bool refaire) const;

    QString texte_;
    std::vector<Pas> pas_;
    QStringList textes_;
    QHash<QString, quint32> rangs_;
    // Les deux textes de presque toutes les cases, sans passer par la table.
    qint64 rangVide_ = -1;
    qint64 rangOui_ = -1;
    std::vector<Fiche> fiches_;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(Modification::Parties)

// Les validations (« Maît. ») d'élèves avant une opération du professeur qui
// ne touche qu'elles (un clic, une validation de classe et ses lignes de
// niveau) ; terminer() compare et rend les seules valeurs changées.
// Seules les colonnes premiere..derniere sont gardées quand on les donne (les
// seules qu'une validation de classe peut changer) : la photo de 2000 élèves
// ne coûte alors que les cases en jeu.
class PhotoResultats
{
public:
    PhotoResultats(const Compet &c, const QList<int> &eleves, int premiere = 1, int derniere = MaxCompet);
    Modification terminer(const Compet &c, const QString &texte) const;

private:
    int premiere_;
    int derniere_;
    std::vector<int> eleves_;
    // Par élève, les colonnes premiere_..derniere_ : vide, « Oui », ou une
    // autre valeur gardée à part (rare) ; sans copier une chaîne par case.
    enum Etat : quint8 { Vide, ValeurOui, Autre };
    std::vector<quint8> etats_;
    QHash<size_t, QString> autres_;
};

// Les fiches entières d'avant une opération qui change des identités sans
// changer le nombre d'élèves (renommer une classe, la fiche d'un élève) ;
// terminer() rend les champs changés de chaque fiche.
class PhotoFiches
{
public:
    PhotoFiches(const Compet &c, const QList<int> &eleves);
    Modification terminer(const Compet &c, const QString &texte) const;

private:
    std::vector<std::pair<int, Eleve>> fiches_;
};
