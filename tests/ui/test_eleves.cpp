// Classes, fiche de l'élève et presse-papier, dans la vraie fenêtre du professeur.

#include "bancprof.h"
#include "environnement.h"
#include "workspace/modelegrille.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

namespace {

// Returns the combo box items in display order, or an empty list when the box has no items.
QStringList Classes(QComboBox *cmb)
{
    QStringList classes;
    for (int k = 0; k < cmb->count(); ++k)
        classes << cmb->itemText(k);
    return classes;
}

} // namespace

class TestEleves : public QObject, public BancProf
{
    Q_OBJECT

    QComboBox *classes() { return controle<QComboBox>("cmbClasse"); }
    QLineEdit *champ(const char *nom) { return controle<QLineEdit>(nom); }
    QPushButton *bouton(const char *nom) { return controle<QPushButton>(nom); }

    // Les noms affichés par la grille, dans l'ordre.
    QStringList nomsDeLaGrille()
    {
        QStringList noms;
        for (int i : fenetre_->modeleGrille()->eleves())
            noms << c_.Eleves[i].NomComplet();
        return noms;
    }

    // Tape `texte` dans la liste des classes (après l'avoir vidée).
    void taperClasse(const QString &texte)
    {
        // Select-all followed by Backspace empties the line first. With empty text the helper only
        // clears the line, which creerSansTexte relies on.
        QLineEdit *ligne = classes()->lineEdit();
        ligne->setFocus();
        ligne->selectAll();
        QTest::keyClick(ligne, Qt::Key_Backspace);
        QTest::keyClicks(ligne, texte);
    }

    // The dialogue record is cleared after opening, so messages raised while loading do not count
    // in the test.
    void ouvrirSurEssai()
    {
        ouvrir(fichierEssai());
        dialogues_.vider();
    }

private slots:
    void initTestCase() { QGuiApplication::clipboard()->clear(); }
    // The window is destroyed and the clipboard emptied after each test, so no copy or paste state
    // carries over.
    void cleanup()
    {
        fenetre_.reset();
        QGuiApplication::clipboard()->clear();
    }

    // ------------------------------------------------------------ classes

    void renommer_data()
    {
        // In the test file, 6A holds Eleves[1], [3] and [4] (DUPONT, MARTIN, PETIT) and 5B holds
        // Eleves[2]. The expected rows follow from that.
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QStringList>("listeApres");
        QTest::addColumn<QString>("classeDeDupont");
        // Le nouveau nom passe en fin de liste.
        QTest::newRow("nouveau nom") << u"6C"_qs << QStringList{u"5B"_qs, u"6C"_qs} << u"6C"_qs;
        // Un nom existant choisit cette classe, sans rien fusionner.
        QTest::newRow("nom existant") << u"5B"_qs << QStringList{u"6A"_qs, u"5B"_qs} << u"6A"_qs;
    }

    void renommer()
    {
        QFETCH(QString, nom);
        ouvrirSurEssai();
        // Typing into the editable class box is what raises the one-time "Important" hint.
        taperClasse(nom);
        // L'indication ne vient qu'une fois, quoi qu'on tape ensuite.
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.dernier().titre, u"Important"_qs);
        QCOMPARE(dialogues_.dernier().texte, frmSaisieProf::TexteIndiceClasse());
        // Return commits the typed text. A new name renames 6A in place and moves it to the end of
        // the list. An existing name only selects that class.
        QTest::keyClick(classes()->lineEdit(), Qt::Key_Return);
        QTEST(Classes(classes()), "listeApres");
        QCOMPARE(classes()->currentText(), nom);
        QTEST(c_.Eleves[1].Classe, "classeDeDupont");
        // The 5B pupil keeps its class in both rows: nothing is merged into it.
        QCOMPARE(c_.Eleves[2].Classe, u"5B"_qs);
        // The grid shows exactly the pupils of the class now selected: three for 6C, one for 5B.
        QCOMPARE(fenetre_->modeleGrille()->eleves().size(), NbElevesDeClasse(c_, nom));
        taperClasse(u"autre"_qs);
        QCOMPARE(dialogues_.messages.size(), 1);
    }

    // Choisir une classe dans la boîte, même le curseur dans son texte, ne
    // renomme rien : aucune indication ne s'affiche.
    void choisirSansIndication_data()
    {
        QTest::addColumn<QString>("maniere");
        QTest::newRow("flèche bas") << u"flèche"_qs;
        QTest::newRow("liste déroulante") << u"liste"_qs;
    }

    // Two ways of moving from 6A to 5B without typing. Both must leave every pupil's class
    // unchanged and raise no hint.
    void choisirSansIndication()
    {
        QFETCH(QString, maniere);
        ouvrirSurEssai();
        QLineEdit *ligne = classes()->lineEdit();
        ligne->setFocus();
        QCOMPARE(classes()->currentText(), u"6A"_qs);
        if (maniere == u"flèche"_qs) {
            QTest::keyClick(ligne, Qt::Key_Down);
        } else {
            classes()->showPopup();
            QAbstractItemView *liste = classes()->view();
            // The popup opens and closes through the event loop, hence the polling checks.
            QTRY_VERIFY(liste->isVisible());
            QTest::keyClick(liste, Qt::Key_Down);
            QTest::keyClick(liste, Qt::Key_Return);
            QTRY_VERIFY(!liste->isVisible());
        }
        QCOMPARE(classes()->currentText(), u"5B"_qs);
        // On failure, the text of the unexpected message is printed.
        QVERIFY2(dialogues_.messages.isEmpty(), qPrintable(dialogues_.dernier().texte));
        QCOMPARE(c_.Eleves[1].Classe, u"6A"_qs);
        // Taper, ensuite, l'affiche.
        taperClasse(u"5C"_qs);
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.dernier().texte, frmSaisieProf::TexteIndiceClasse());
    }

    void creer_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("creee");
        QTest::newRow("nouvelle classe") << u"4C"_qs << true;
        QTest::newRow("nom existant") << u"5B"_qs << false;
        // A semicolon in a class name is stored as a comma, as the conversion on the next line
        // expects.
        QTest::newRow("avec point-virgule") << u"4;C"_qs << true;
    }

    void creer()
    {
        QFETCH(QString, nom);
        QFETCH(bool, creee);
        ouvrirSurEssai();
        taperClasse(nom);
        // The button is enabled for any non-empty text, even the name of a class that already
        // exists.
        QVERIFY(bouton("cmdAjouterClasse")->isEnabled());
        QTest::mouseClick(bouton("cmdAjouterClasse"), Qt::LeftButton);
        const QString propre = QString(nom).replace(u';', u',');
        // An existing name creates nothing new, but that class stays in the list.
        QCOMPARE(Classes(classes()).contains(propre), creee || nom == u"5B"_qs);
        // Creating a class adds one pupil record to it, so the count goes from 4 to 5 and the grid
        // shows that placeholder pupil alone.
        QCOMPARE(c_.NbEleves, 4 + (creee ? 1 : 0));
        QCOMPARE(document_.modifie(), creee);
        if (creee) {
            QCOMPARE(classes()->currentText(), propre);
            QCOMPARE(nomsDeLaGrille(), QStringList{u"Nom1 Prénom1"_qs});
        }
    }

    void creerSansTexte()
    {
        ouvrirSurEssai();
        taperClasse(QString());
        QVERIFY(!bouton("cmdAjouterClasse")->isEnabled());
    }

    void enlever_data()
    {
        QTest::addColumn<bool>("oui");
        QTest::newRow("Oui") << true;
        QTest::newRow("Non") << false;
    }

    void enlever()
    {
        QFETCH(bool, oui);
        ouvrirSurEssai();
        // The answer is queued before the click because the confirmation is answered from the
        // queue while the click runs.
        dialogues_.reponses.enqueue(oui ? Reponse::Oui : Reponse::Non);
        QTest::mouseClick(bouton("cmdEnleverClasse"), Qt::LeftButton);
        QCOMPARE(dialogues_.dernier().titre, u"Supprimer Classe..."_qs);
        QCOMPARE(dialogues_.dernier().texte, u"Confirmez votre choix ! Voulez-vous supprimer tous les élèves de la "
                                             "classe de : 6A ? "_qs);
        QCOMPARE(dialogues_.dernier().boutons, Boutons::OuiNon);
        QCOMPARE(Classes(classes()), oui ? QStringList{u"5B"_qs} : (QStringList{u"6A"_qs, u"5B"_qs}));
        // Yes removes the three pupils of 6A, which is the class selected on opening, and leaves
        // the single 5B pupil.
        QCOMPARE(c_.NbEleves, oui ? 1 : 4);
        QCOMPARE(document_.modifie(), oui);
        // The file name is kept while at least one class remains.
        QVERIFY(!c_.NomFichier.isEmpty());
    }

    void enleverLaSeuleClasse()
    {
        ouvrirSurEssai();
        // The first Yes removes 6A. 5B then becomes the current class and the second Yes removes
        // it.
        for (int k = 0; k < 2; ++k) {
            dialogues_.reponses.enqueue(Reponse::Oui);
            QTest::mouseClick(bouton("cmdEnleverClasse"), Qt::LeftButton);
        }
        QVERIFY(Classes(classes()).isEmpty());
        QCOMPARE(c_.NbEleves, 0);
        // With no pupils left, the file name is cleared and the window title goes back to its
        // default.
        QVERIFY(c_.NomFichier.isEmpty());
        QCOMPARE(fenetre_->windowTitle(), u"Ruve da Zazudedodov"_qs);
        // Sans classe, la grille garde une ligne d'élève vide.
        QCOMPARE(fenetre_->grille()->model()->rowCount() + 1, 2);
        QVERIFY(fenetre_->modeleGrille()->eleves().isEmpty());
        QVERIFY(!bouton("cmdEnleverClasse")->isEnabled());
    }

    // ------------------------------------------------------------ fiche

    void ficheParDoubleClic()
    {
        ouvrirSurEssai();
        // Grid row 2 of 6A is MARTIN, stored at Eleves[3].
        doubleCliquerNom(2);
        QVERIFY(fenetre_->ficheOuverte());
        QCOMPARE(fenetre_->eleveDeLaFiche(), 3);
        QCOMPARE(champ("txtNomEleve")->text(), u"MARTIN"_qs);
        QCOMPARE(champ("txtPrenomEleve")->text(), u"Loïc"_qs);
        // A pupil with no birth date shows the placeholder date as it is stored.
        QCOMPARE(champ("txtDateNaissance")->text(), u"jj/mm/aaaa"_qs);
        QCOMPARE(champ("txtClasse")->text(), u"6A"_qs);
        QVERIFY(champ("txtNomEleve")->hasFocus());
        // The card opens with focus on the surname and its text fully selected, so typing replaces
        // it.
        QCOMPARE(champ("txtNomEleve")->selectedText(), u"MARTIN"_qs);
        // Choisir une autre classe cache la fiche.
        classes()->setCurrentIndex(1);
        QVERIFY(!fenetre_->ficheOuverte());
    }

    void touchesDeLaFiche_data()
    {
        QTest::addColumn<QByteArray>("champ");
        QTest::addColumn<int>("touche");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("nomComplet");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("ouverte");
        QTest::addColumn<bool>("modifie");
        // Return commits the name and keeps the card open, Escape closes it and discards the
        // change, and Return on the date commits, pads it to two-digit day and month, and closes
        // the card.
        QTest::newRow("nom, Entrée") << QByteArray("txtNomEleve") << int(Qt::Key_Return) << u"MARTINEZ"_qs
                                     << u"MARTINEZ Loïc"_qs << u"jj/mm/aaaa"_qs << true << true;
        QTest::newRow("nom, Échap") << QByteArray("txtNomEleve") << int(Qt::Key_Escape) << u"MARTINEZ"_qs
                                    << u"MARTIN Loïc"_qs << u"jj/mm/aaaa"_qs << false << false;
        QTest::newRow("prénom, Entrée") << QByteArray("txtPrenomEleve") << int(Qt::Key_Return) << u"Luc"_qs
                                        << u"MARTIN Luc"_qs << u"jj/mm/aaaa"_qs << true << true;
        QTest::newRow("prénom, Échap") << QByteArray("txtPrenomEleve") << int(Qt::Key_Escape) << u"Luc"_qs
                                       << u"MARTIN Loïc"_qs << u"jj/mm/aaaa"_qs << false << false;
        QTest::newRow("date, Entrée") << QByteArray("txtDateNaissance") << int(Qt::Key_Return) << u"5/3/1990"_qs
                                      << u"MARTIN Loïc"_qs << u"05/03/1990"_qs << false << true;
        QTest::newRow("date, Échap") << QByteArray("txtDateNaissance") << int(Qt::Key_Escape) << u"5/3/1990"_qs
                                     << u"MARTIN Loïc"_qs << u"jj/mm/aaaa"_qs << false << false;
        // Une date impossible est refusée : la fiche reste ouverte, rien ne change.
        QTest::newRow("date impossible") << QByteArray("txtDateNaissance") << int(Qt::Key_Return)
                                         << u"32/13/2026"_qs << u"MARTIN Loïc"_qs << u"jj/mm/aaaa"_qs << true
                                         << false;
        // A semicolon in a name is stored as a comma.
        QTest::newRow("point-virgule dans le nom") << QByteArray("txtNomEleve") << int(Qt::Key_Return)
                                                   << u"MARTIN;DURAND"_qs << u"MARTIN,DURAND Loïc"_qs
                                                   << u"jj/mm/aaaa"_qs << true << true;
    }

    void touchesDeLaFiche()
    {
        QFETCH(QByteArray, champ);
        QFETCH(int, touche);
        QFETCH(QString, tape);
        ouvrirSurEssai();
        doubleCliquerNom(2);
        // this-> is needed because the local variable champ hides the member function of the same
        // name.
        QLineEdit *saisie = this->champ(champ.constData());
        saisie->setFocus();
        saisie->selectAll();
        QTest::keyClicks(saisie, tape);
        // Keys are kept as int in the data table and converted back to Qt::Key here.
        QTest::keyClick(saisie, Qt::Key(touche));
        QTEST(c_.Eleves[3].NomComplet(), "nomComplet");
        QTEST(c_.Eleves[3].DateNaissance, "date");
        QTEST(fenetre_->ficheOuverte(), "ouverte");
        QTEST(document_.modifie(), "modifie");
        // La grille montre ce que dit la fiche de l'élève.
        QCOMPARE(fenetre_->grille()->model()->headerData(1, Qt::Vertical).toString(), c_.Eleves[3].NomComplet());
        if (QByteArray(QTest::currentDataTag()) == "date impossible")
            QVERIFY(dialogues_.dernier().texte.contains(u"32/13/2026"_qs));
        // Return in the surname field moves focus on to the first name.
        if (QByteArray(QTest::currentDataTag()) == "nom, Entrée")
            QVERIFY(this->champ("txtPrenomEleve")->hasFocus());
    }

    void validerEtAnnuler_data()
    {
        QTest::addColumn<QByteArray>("bouton");
        QTest::addColumn<bool>("modifieAvant");
        QTest::addColumn<QString>("nomComplet");
        QTest::addColumn<bool>("modifie");
        QTest::newRow("valider") << QByteArray("cmdValiderEleve") << false << u"NOUVEAU Léa"_qs << true;
        QTest::newRow("annuler") << QByteArray("cmdAnnulerEleve") << false << u"MARTIN Loïc"_qs << false;
        // Annuler ne fait pas oublier les changements d'avant.
        QTest::newRow("annuler après d'autres changements")
            << QByteArray("cmdAnnulerEleve") << true << u"MARTIN Loïc"_qs << true;
    }

    void validerEtAnnuler()
    {
        QFETCH(QByteArray, bouton);
        QFETCH(bool, modifieAvant);
        ouvrirSurEssai();
        // Makes the document modified before the card is opened, to show that Cancel does not
        // clear that flag.
        if (modifieAvant)
            changerUnPeu();
        doubleCliquerNom(2);
        // setText skips key events, so only the button decides whether the values are stored.
        champ("txtNomEleve")->setText(u"NOUVEAU"_qs);
        champ("txtPrenomEleve")->setText(u"Léa"_qs);
        champ("txtDateNaissance")->setText(u"1/2/2015"_qs);
        QTest::mouseClick(this->bouton(bouton.constData()), Qt::LeftButton);
        QTEST(c_.Eleves[3].NomComplet(), "nomComplet");
        QTEST(document_.modifie(), "modifie");
        QVERIFY(!fenetre_->ficheOuverte());
        // Validate stores the padded date. Cancel keeps the stored placeholder.
        QCOMPARE(c_.Eleves[3].DateNaissance, bouton == "cmdValiderEleve" ? u"01/02/2015"_qs : u"jj/mm/aaaa"_qs);
    }

    void ajouterInsererSupprimer()
    {
        ouvrirSurEssai();
        // Ajouter : l'élève de la fiche en fin de classe, sans résultat.
        doubleCliquerNom(1);
        champ("txtNomEleve")->setText(u"ZOLA"_qs);
        champ("txtPrenomEleve")->setText(u"Émile"_qs);
        champ("txtDateNaissance")->setText(u"2/4/2014"_qs);
        QTest::mouseClick(bouton("cmdAjoutEleve"), Qt::LeftButton);
        QCOMPARE(nomsDeLaGrille(),
                 (QStringList{u"DUPONT Élodie"_qs, u"MARTIN Loïc"_qs, u"PETIT Anaïs"_qs, u"ZOLA Émile"_qs}));
        QCOMPARE(c_.Eleves[5].DateNaissance, u"02/04/2014"_qs);
        QVERIFY(c_.Eleves[5].Acquis[1].isEmpty());
        QCOMPARE(c_.Eleves[1].NomComplet(), u"DUPONT Élodie"_qs);  // l'élève de la fiche reste
        QVERIFY(!fenetre_->ficheOuverte());
        QVERIFY(document_.modifie());

        // Insérer : avant l'élève de la fiche.
        doubleCliquerNom(2);
        // Only the surname is changed, so the inserted pupil takes the card's first name, Loïc.
        champ("txtNomEleve")->setText(u"AVANT"_qs);
        QTest::mouseClick(bouton("cmdInsEleve"), Qt::LeftButton);
        QCOMPARE(nomsDeLaGrille(), (QStringList{u"DUPONT Élodie"_qs, u"AVANT Loïc"_qs, u"MARTIN Loïc"_qs,
                                                u"PETIT Anaïs"_qs, u"ZOLA Émile"_qs}));

        // Supprimer : sans question ; la classe vidée reste dans la liste.
        doubleCliquerNom(1);
        // Deleting asks nothing. It removes DUPONT's record together with its tick, so the record
        // now at Eleves[1] has no tick.
        QTest::mouseClick(bouton("cmdSuppEleve"), Qt::LeftButton);
        QCOMPARE(nomsDeLaGrille().first(), u"AVANT Loïc"_qs);
        QCOMPARE(c_.Eleves[1].Acquis[1], QString());  // DUPONT est parti avec sa coche
        // Index 1 is 5B. Deleting its only pupil empties the grid but keeps the class in the list.
        classes()->setCurrentIndex(1);
        doubleCliquerNom(1);
        QTest::mouseClick(bouton("cmdSuppEleve"), Qt::LeftButton);
        QCOMPARE(Classes(classes()), (QStringList{u"6A"_qs, u"5B"_qs}));
        QVERIFY(nomsDeLaGrille().isEmpty());
        QVERIFY(dialogues_.messages.isEmpty());
    }

    void nouveauDocumentUnEleveParLigne()
    {
        // Les 20 élèves vides d'un nouveau document portent le même nom : la
        // fiche s'ouvre sur l'élève de la ligne, pas sur le premier homonyme.
        ouvrirSurEssai();
        // cmdMenu_1 replaces the document with a new one, so grid row k is stored at Eleves[k].
        QTest::mouseClick(controle<QPushButton>("cmdMenu_1"), Qt::LeftButton);
        doubleCliquerNom(5);
        QCOMPARE(fenetre_->eleveDeLaFiche(), 5);
        // The card opens with the empty surname selected, so the typed text replaces it, and
        // Return stores it on the fifth pupil only.
        QTest::keyClicks(champ("txtNomEleve"), u"CINQ"_qs);
        QTest::keyClick(champ("txtNomEleve"), Qt::Key_Return);
        QCOMPARE(c_.Eleves[5].Nom, u"CINQ"_qs);
        QVERIFY(c_.Eleves[1].Nom.isEmpty());
    }

    // ------------------------------------------------------------ presse-papier

    void copierDeuxEleves()
    {
        ouvrirSurEssai();
        doubleCliquerNom(1);
        // Paste stays disabled until something has been copied.
        QVERIFY(!bouton("cmdColler")->isEnabled());
        QTest::mouseClick(bouton("cmdCopier"), Qt::LeftButton);
        QVERIFY(bouton("cmdColler")->isEnabled());
        doubleCliquerNom(2);
        // A second copy adds a line instead of replacing the clipboard. Each line is surname;first
        // name;date ended by CRLF.
        QTest::mouseClick(bouton("cmdCopier"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"DUPONT;Élodie;05/03/2015\r\nMARTIN;Loïc;jj/mm/aaaa\r\n"_qs);
    }

    void coller_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("ligne");      // ligne de la fiche ouverte
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<bool>("modifie");
        // Un tableur copie en tabulations : le « ; » d'un nom devient « , ».
        QTest::newRow("tabulations et point-virgule")
            << u"DURAND;LEROY\tJeanne\t01/01/2015\r\nNOEL\tPaul\t02/02/2015\r\n"_qs << 1
            << QStringList{u"DURAND,LEROY Jeanne"_qs, u"NOEL Paul"_qs, u"PETIT Anaïs"_qs} << true;
        // Cinq lignes sur le dernier des trois : quatre élèves s'ajoutent.
        QTest::newRow("cinq lignes sur le dernier")
            << u"A;a;01/01/2015\r\nB;b;\r\nC;c;\r\nD;d;\r\nE;e;\r\n"_qs << 3
            << QStringList{u"DUPONT Élodie"_qs, u"MARTIN Loïc"_qs, u"A a"_qs, u"B b"_qs, u"C c"_qs, u"D d"_qs,
                           u"E e"_qs}
            << true;
        // Text without a final line break pastes nothing and leaves the document unmodified,
        // without any message.
        QTest::newRow("une ligne sans saut final")
            << u"DUPONT;Marie;05/03/1990"_qs << 1
            << QStringList{u"DUPONT Élodie"_qs, u"MARTIN Loïc"_qs, u"PETIT Anaïs"_qs} << false;
    }

    void coller()
    {
        QFETCH(QString, texte);
        QFETCH(int, ligne);
        ouvrirSurEssai();
        QGuiApplication::clipboard()->setText(texte);
        doubleCliquerNom(ligne);
        QVERIFY(bouton("cmdColler")->isEnabled());
        QTest::mouseClick(bouton("cmdColler"), Qt::LeftButton);
        QTEST(nomsDeLaGrille(), "noms");
        QTEST(document_.modifie(), "modifie");
        QVERIFY(dialogues_.messages.isEmpty());
        // Le presse-papier est vidé, et « Coller » éteint.
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QVERIFY(!fenetre_->ficheOuverte());
        // Les élèves collés n'ont plus de coches.
        QCOMPARE(c_.Eleves[1].Acquis[1].isEmpty(), ligne == 1 && document_.modifie());

        // Un second collage ne trouve plus rien : le bouton reste éteint, et
        // si le presse-papier se vide entre l'ouverture de la fiche et le clic
        // (une autre application), le collage le dit.
        doubleCliquerNom(1);
        // The clipboard was emptied by the paste, so reopening the card leaves Paste disabled.
        QVERIFY(!bouton("cmdColler")->isEnabled());
        QGuiApplication::clipboard()->setText(u"X;Y;Z\r\n"_qs);
        doubleCliquerNom(1);
        // Paste was enabled when the card opened. Clearing the clipboard afterwards makes the
        // click find nothing, which raises the critical message.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(bouton("cmdColler"), Qt::LeftButton);
        QCOMPARE(dialogues_.dernier().titre, u"Presse-papier"_qs);
        QCOMPARE(dialogues_.dernier().texte, u"Collage incompatible ! "_qs);
        QCOMPARE(dialogues_.dernier().icone, Icone::Critique);
    }

    void collerAuDelaDeLaLimite()
    {
        Compet d = DocumentEssai();
        // The comma operator keeps NbEleves equal to the table size after each append, until the
        // maximum is reached.
        while (d.NbEleves < MaxEleves)
            d.Eleves.ajouter(NouvelEleve(u"5B"_qs, u"X"_qs, u"Y"_qs, QString())), d.NbEleves = d.Eleves.taille();
        ouvrir(fichierEssai(u"plein.b2i"_qs, d));
        dialogues_.vider();
        QGuiApplication::clipboard()->setText(u"A;a;\r\nB;b;\r\nC;c;\r\nD;d;\r\n"_qs);
        doubleCliquerNom(3);
        // Four lines on row 3 would need three more records than the maximum allows, so the whole
        // paste is refused: PETIT is not overwritten and the document stays unmodified.
        QTest::mouseClick(bouton("cmdColler"), Qt::LeftButton);
        QVERIFY(dialogues_.dernier().texte.startsWith(u"Collage impossible"_qs));
        QVERIFY(dialogues_.dernier().texte.contains(u"2000"_qs));
        QCOMPARE(c_.NbEleves, MaxEleves);
        QCOMPARE(c_.Eleves[4].Nom, u"PETIT"_qs);
        QVERIFY(!document_.modifie());
        // Ni classe ni élève de plus.
        taperClasse(u"4C"_qs);
        // Creating a class also adds a pupil record, so at the maximum it is refused with a
        // message quoting the same figure.
        QTest::mouseClick(bouton("cmdAjouterClasse"), Qt::LeftButton);
        QVERIFY(dialogues_.dernier().texte.contains(u"2000"_qs));
        QCOMPARE(c_.NbEleves, MaxEleves);
    }
};

TESSERA_TEST_MAIN(TestEleves)
#include "test_eleves.moc"
