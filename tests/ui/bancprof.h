#pragma once

// Banc d'essai commun des tests de l'espace du professeur : un document
// d'essai, la fenêtre ouverte sur lui, et de quoi cliquer dans la grille.

#include "dialoguesscriptes.h"
#include "model/compet.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "model/fichierglobal.h"
#include "model/modification.h"
#include "workspace/frmsaisieprof.h"
#include "workspace/grille.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Une classe 6A de trois élèves et une classe 5B d'un élève ; DUPONT a coché
// la compétence 1 le 05/10/26. Saisie du 15/01/2027, année 2026/2027.
inline Compet DocumentEssai()
{
    Compet c;
    c.FichierCompet = u"RudoZ2u.txt"_qs;
    c.DateSaisie = u"15/01/2027"_qs;
    c.AnneeScolaire = u"2026/2027"_qs;
    c.NbCompet = 52;
    Tableau1<Eleve> eleves;
    eleves.ajouter(NouvelEleve(u"6A"_qs, u"DUPONT"_qs, u"Élodie"_qs, u"05/03/2015"_qs));
    eleves.ajouter(NouvelEleve(u"5B"_qs, u"LEGER"_qs, u"Hugo"_qs, u"01/02/2014"_qs));
    eleves.ajouter(NouvelEleve(u"6A"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"jj/mm/aaaa"_qs));
    eleves.ajouter(NouvelEleve(u"6A"_qs, u"PETIT"_qs, u"Anaïs"_qs, u"12/12/2014"_qs));
    eleves[1].Acquis.poser(1, Oui);
    eleves[1].DateAcquis.poser(1, u"05/10/26"_qs);
    RemplacerEleves(c, std::move(eleves));
    return c;
}

struct BancProf
{
    QTemporaryDir dossier_;
    // Le document ouvert, et ce que les fenêtres en lisent.
    DocumentOuvert document_;
    const Compet &c_ = document_.c();
    DialoguesScriptes dialogues_;
    std::unique_ptr<frmSaisieProf> fenetre_;

    // Ouvre l'espace de travail sur `nomFichier` (vide : classes de démonstration).
    frmSaisieProf &ouvrir(const QString &nomFichier = QString())
    {
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        c.FichierCompet = u"RudoZ2u.txt"_qs;
        c.NomFichier = nomFichier;
        return ouvrir(std::move(c));
    }

    // Ouvre l'espace de travail sur l'état `c` (référentiel, fichier demandé...).
    frmSaisieProf &ouvrir(Compet c)
    {
        fenetre_.reset();
        document_.remplacerTout(std::move(c));
        dialogues_.vider();
        fenetre_ = std::make_unique<frmSaisieProf>(document_, dialogues_);
        fenetre_->charger();
        fenetre_->show();
        fenetre_->activateWindow();
        if (!QTest::qWaitForWindowActive(fenetre_.get()))
            qWarning("fenêtre non active");
        QCoreApplication::processEvents();
        return *fenetre_;
    }

    // Écrit le document dans `nom`, sous le dossier du test, et rend son chemin.
    QString fichierEssai(const QString &nom = u"classes.b2i"_qs, Compet d = DocumentEssai())
    {
        const QString chemin = QDir(dossier_.path()).filePath(nom);
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        if (!EcrireFichierGlobal(d, chemin))
            qFatal("écriture du fichier d'essai");
        return chemin;
    }

    // Pour préparer un essai : l'état changé hors de l'historique, comme
    // l'aurait laissé une autre session.
    // Hors de l'historique, pour mettre un cas en place : les compteurs des
    // élèves sont refaits à la fin de l'instruction, comme toute opération du
    // modèle les laisse.
    class Preparation
    {
    public:
        explicit Preparation(Compet &c) : c_(c) {}
        ~Preparation() { CalculerBilans(c_); }
        Compet *operator->() const { return &c_; }

    private:
        Compet &c_;
    };
    Preparation preparer() { return Preparation(const_cast<Compet &>(document_.c())); }

    // Un changement quelconque du document, par l'historique.
    void changerUnPeu()
    {
        document_.modifier([](Compet &c) {
            Modification m(u"Essai"_qs);
            m.noterEnTete(&Document::Ville, c.Ville, c.Ville + u" (essai)"_qs);
            c.Ville += u" (essai)"_qs;
            return m;
        });
    }

    template <class T>
    T *controle(const char *nom)
    {
        return fenetre_->findChild<T *>(QString::fromLatin1(nom));
    }

    void choisirDomaine(const QString &nom)
    {
        auto *cmb = controle<QComboBox>("cmbDomaine");
        cmb->setCurrentIndex(cmb->findText(nom));
    }

    // Clic sur la case (ligne, colonne) de la grille, comptées à partir de 1.
    void cliquer(int ligne, int colonne)
    {
        GrilleCompetences *g = fenetre_->grille();
        const QRect r = g->visualRect(g->model()->index(ligne - 1, colonne - 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }

    void cliquerEnTete(int colonne)
    {
        QHeaderView *h = fenetre_->grille()->horizontalHeader();
        const int x = h->sectionViewportPosition(colonne - 1) + h->sectionSize(colonne - 1) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    }

    // Double-clic sur le nom de la ligne (comptée à partir de 1) : ouvre la fiche.
    void doubleCliquerNom(int ligne)
    {
        QHeaderView *noms = fenetre_->grille()->verticalHeader();
        const int y = noms->sectionViewportPosition(ligne - 1) + noms->sectionSize(ligne - 1) / 2;
        QTest::mouseDClick(noms->viewport(), Qt::LeftButton, {}, QPoint(noms->width() / 2, y));
    }
};
