#pragma once

#include "compet.h"

#include <QList>

#include <variant>
#include <vector>

// Une modification du document, réversible : ce que l'espace du professeur
// met dans son historique (annuler, rétablir). Elle ne garde que ce qui
// change — quelques valeurs, une fiche insérée ou retirée — et jamais une
// copie du document : deux cents pas d'historique tiennent dans peu de
// mémoire, même pour une classe de 2000 élèves.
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
    // annuler le remet dans cet état.
    void refaire(Compet &c) const;
    void annuler(Compet &c) const;

    // --- Ce qu'une opération note d'elle-même.
    enum class Resultat { Acquis, DateAcquis, Maitrise };
    void noterResultat(int eleve, Resultat champ, int competence, QString avant, QString apres);
    void noterInsertion(int position, Eleve eleve);
    void noterSuppression(int position, Eleve eleve);
    void noterRemplacement(int position, Eleve avant, Eleve apres);
    void noterEnTete(QString Document::*champ, QString avant, QString apres);

    // Ajoute à la fin les pas d'une autre modification.
    void ajouter(const Modification &autre);

private:
    struct ValeurResultat
    {
        int eleve;
        Resultat champ;
        int competence;
        QString avant;
        QString apres;
    };
    struct Insertion
    {
        int position;
        Eleve eleve;
    };
    struct Suppression
    {
        int position;
        Eleve eleve;
    };
    struct Remplacement
    {
        int position;
        Eleve avant;
        Eleve apres;
    };
    struct EnTete
    {
        QString Document::*champ;
        QString avant;
        QString apres;
    };
    using Pas = std::variant<ValeurResultat, Insertion, Suppression, Remplacement, EnTete>;

    QString texte_;
    std::vector<Pas> pas_;
};

// Les validations (« Maît. ») d'élèves avant une opération du professeur qui
// ne touche qu'elles (un clic, une validation de classe et ses lignes de
// niveau) ; terminer() compare et rend les seules valeurs changées.
class PhotoResultats
{
public:
    PhotoResultats(const Compet &c, const QList<int> &eleves);
    Modification terminer(const Compet &c, const QString &texte) const;

private:
    struct Fiche
    {
        int eleve;
        Tableau1<QString> maitrise;
    };
    std::vector<Fiche> fiches_;
};

// Les fiches entières d'avant une opération qui change des identités sans
// changer le nombre d'élèves (renommer une classe, la fiche d'un élève) ;
// terminer() rend un remplacement par fiche changée.
class PhotoFiches
{
public:
    PhotoFiches(const Compet &c, const QList<int> &eleves);
    Modification terminer(const Compet &c, const QString &texte) const;

private:
    std::vector<std::pair<int, Eleve>> fiches_;
};
