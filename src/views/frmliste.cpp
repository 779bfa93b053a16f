/*
 * Shows one class's results list page by page on the scaled sheet from FenetrePages, with previous
 * and next buttons and a page counter. paginer splits the list with PaginerListe from the state's
 * geometry and font, stores the page count in the state and keeps PageCourante within it. composer
 * builds one page from that split, and redessiner repaginates, draws the current page and updates
 * the navigation. For output, travail hands over a factory that composes each page on demand over
 * the chosen range.
 */
#include "views/frmliste.h"

#include "commun/nommer.h"
#include "model/cheminseleve.h"
#include "model/compet.h"

#include <QLabel>
#include <QPushButton>

frmListe::frmListe(const Compet &c, const QString &classe, Dialogues &dialogues, EtatImpression &etat,
                   QWidget *parent)
    : FenetrePages(c, dialogues, etat, parent), classe_(classe)
{
    // These three widgets are handed to construire as the navigation placed left of the common
    // commands.
    cmdPrecedente = Nommer(new QPushButton(QStringLiteral(" < &Préc.")), QStringLiteral("cmdPrecedente"));
    cmdPrecedente->setToolTip(QStringLiteral("Afficher la page précédente"));
    cmdPrecedente->setAutoDefault(false);
    cmdSuivante = Nommer(new QPushButton(QStringLiteral(" &Suiv. >")), QStringLiteral("cmdSuivante"));
    cmdSuivante->setToolTip(QStringLiteral("Afficher la page suivante"));
    cmdSuivante->setAutoDefault(false);
    lblCptPage = Nommer(new QLabel(QStringLiteral("1 / 1")), QStringLiteral("lblCptPage"));
    lblCptPage->setAccessibleName(QStringLiteral("Page"));
    lblCptPage->setMinimumWidth(lblCptPage->fontMetrics().horizontalAdvance(QStringLiteral("000 / 000")));
    lblCptPage->setAlignment(Qt::AlignCenter);
    construire(QStringLiteral("frmListe"), QStringLiteral("Résultats / Classe"), {cmdPrecedente, lblCptPage, cmdSuivante});

    connect(cmdSuivante, &QPushButton::clicked, this, [this] {
        // The bound is the current page count, so a click on the last page does nothing.
        if (e_.PageCourante < pagination_.nbPages) {
            ++e_.PageCourante;
            redessiner();
        }
    });
    connect(cmdPrecedente, &QPushButton::clicked, this, [this] {
        if (e_.PageCourante > 1) {
            --e_.PageCourante;
            redessiner();
        }
    });
    // preparer sets up the printer, geometry and font list that paginer reads, so it must come
    // before ajusterFeuille.
    preparer();
    ajusterFeuille();
}

void frmListe::ouvrir(QWidget *parent, const Compet &c, const QString &classe, Dialogues &dialogues,
                      EtatImpression &etat)
{
    frmListe fenetre(c, classe, dialogues, etat, parent);
    fenetre.exec();
}

void frmListe::paginer()
{
    pagination_ = PaginerListe(c_, ParametresListe{classe_, e_.Geometrie, e_.NomPolice}, *mesureur_);
    e_.NbPages = pagination_.nbPages;
    // Keeps the page within 1..nbPages; for example, page 5 becomes page 3 when a larger font
    // leaves only three pages.
    e_.PageCourante = std::clamp(e_.PageCourante, 1, pagination_.nbPages);
}

void frmListe::ajusterFeuille()
{
    // Opening and a printer change both restart the view at page 1.
    e_.PageCourante = 1;
    paginer();
    redessiner();
}

void frmListe::recomposer()
{
    ajusterFeuille();
}

PageDessin frmListe::composer(int page)
{
    return PageListe(c_, ParametresListe{classe_, e_.Geometrie, e_.NomPolice}, pagination_, page,
                     *mesureur_);
}

void frmListe::redessiner()
{
    // La police ou l'imprimante ont pu changer le nombre de lignes d'une page.
    paginer();
    picFeuilleA4->fixerPage(composer(e_.PageCourante));
    majNavigation();
}

void frmListe::majNavigation()
{
    lblCptPage->setText(QString::number(e_.PageCourante) + QStringLiteral(" / ") + QString::number(e_.NbPages));
    // With a single page both buttons are disabled whatever the current page.
    if (e_.NbPages <= 1) {
        cmdPrecedente->setEnabled(false);
        cmdSuivante->setEnabled(false);
    } else {
        cmdPrecedente->setEnabled(e_.PageCourante > 1);
        cmdSuivante->setEnabled(e_.PageCourante < e_.NbPages);
    }
}

void frmListe::preparerChoix()
{
    // Repaginating here gives the print dialog a NbPages and PageCourante that match the current
    // font and printer.
    paginer();
}

TravailImpression frmListe::travail()
{
    TravailImpression t;
    t.geometrie = e_.Geometrie;
    // Une page au-delà de la liste n'existe pas : la plage s'arrête à la dernière.
    t.ordre = OrdreImpression(std::max(1, e_.PageDebut), std::min(e_.PageFin, pagination_.nbPages), e_.NbCopies);
    t.titre = QStringLiteral("Liste ") + classe_;
    // The factory captures this and reads pagination_ when called, so the job must run while this
    // window exists.
    t.fabrique = [this](int page) { return composer(page); };
    return t;
}

QString frmListe::nomPdf() const
{
    return NomDeFichierSur(QStringLiteral("Liste ") + classe_) + QStringLiteral(".pdf");
}
