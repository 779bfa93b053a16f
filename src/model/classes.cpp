/*
 * Creates, renames and removes classes by editing the Classe field of student records. When a
 * Modification is given, each changed, inserted or removed record is noted so the operation can be
 * undone. Functions that add or remove records set NbEleves from the array, either directly or
 * through RemplacerEleves.
 */
#include "model/classes.h"

#include "model/document.h"
#include "model/modification.h"

#include <algorithm>

QString MessageLimiteEleves()
{
    return QStringLiteral("Tessera ne peut pas tenir plus de %1 élèves, toutes classes confondues : "
                          "rien n'a été ajouté. Retirez des élèves ou ouvrez un autre fichier global.")
        .arg(MaxEleves);
}

bool RenommerClasse(Compet &c, const QString &ancienne, const QString &nouvelle, Modification *m)
{
    // Refusing an existing target name means a rename never merges two classes.
    if (nouvelle.isEmpty() || nouvelle == ancienne || ListeClasses(c).contains(nouvelle))
        return false;
    bool change = false;
    for (int i = 1; i <= c.NbEleves; ++i) {
        Eleve &e = c.Eleves[i];
        if (e.Classe == ancienne) {
            // The record is copied before the change only when an undo is being recorded, which
            // avoids a copy for every matching student.
            Eleve avant;
            if (m)
                avant = e;
            e.Classe = nouvelle;
            if (m)
                m->noterRemplacement(i, std::move(avant), e);
            change = true;
        }
    }
    return change;
}

CompteRendu CreerClasse(Compet &c, const QString &nom, int *fiche, Modification *m)
{
    // An empty message means a silent refusal.
    if (nom.isEmpty() || ListeClasses(c).contains(nom))
        return CompteRendu::echec(QString());
    if (c.NbEleves >= MaxEleves)
        return CompteRendu::echec(MessageLimiteEleves());
    c.Eleves.ajouter(NouvelEleve(nom, QStringLiteral("Nom1"), QStringLiteral("Prénom1"), QString()));
    c.NbEleves = c.Eleves.taille();
    if (fiche)
        *fiche = c.NbEleves;
    if (m)
        m->noterInsertion(c.NbEleves, c.Eleves[c.NbEleves]);
    return {};
}

int SupprimerClasse(Compet &c, const QString &nom, Modification *m)
{
    // Du dernier au premier : rejouées dans cet ordre, les suppressions
    // trouvent chaque fiche à sa place ; annulées à rebours, elles se remettent.
    if (m)
        for (int i = c.NbEleves; i >= 1; --i)
            if (c.Eleves[i].Classe == nom)
                m->noterSuppression(i, c.Eleves[i]);
    // The kept records are rebuilt in one pass and moved, not copied, instead of removing records
    // one at a time.
    Tableau1<Eleve> gardes;
    gardes.reserver(c.NbEleves);
    int retires = 0;
    for (Eleve &e : c.Eleves) {
        if (e.Classe == nom)
            ++retires;
        else
            gardes.ajouter(std::move(e));
    }
    RemplacerEleves(c, std::move(gardes));
    return retires;
}

void NouveauDocument(Compet &c)
{
    Tableau1<Eleve> eleves;
    // Twenty placeholder students with empty names in class "Nouvelle" replace the whole list.
    for (int n = 1; n <= 20; ++n)
        eleves.ajouter(NouvelEleve(QStringLiteral("Nouvelle"), QString(), QString(), QString()));
    RemplacerEleves(c, std::move(eleves));
}
