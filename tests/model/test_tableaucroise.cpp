#include "environnement.h"
#include "model/document.h"
#include "model/referentiel.h"
#include "model/tableaucroise.h"

#include <QtTest>

namespace {

// Deux domaines ; les compétences 3 et 6 portent le même texte.
//   1 « 1.1 »   D1 Allumer        4 « 1.2.3 » D2 Chercher
//   2 « 5 »     D1 Enregistrer    5 « - »     D2 Non numérotée
//   3 « 12 »    D1 Texte commun   6 « 7 »     D2 Texte commun
// Élèves : 3A DUPONT, MARTIN, PETIT ; 4B LEGER ; 3A NOEL (loin des autres).
Compet Essai()
{
    Compet c;
    const QStringList numeros = {u"1.1"_qs, u"5"_qs, u"12"_qs, u"1.2.3"_qs, u"-"_qs, u"7"_qs};
    const QStringList domaines = {u"D1"_qs, u"D1"_qs, u"D1"_qs, u"D2"_qs, u"D2"_qs, u"D2"_qs};
    const QStringList textes = {u"Allumer"_qs,  u"Enregistrer"_qs,    u"Texte commun"_qs,
                                u"Chercher"_qs, u"Non numérotée"_qs, u"Texte commun"_qs};
    for (int j = 0; j < 6; ++j) {
        c.NumCompet.ajouter(numeros[j]);
        c.DomaineCompet.ajouter(domaines[j]);
        c.TexteCompet.ajouter(textes[j]);
        c.CommentCompet.ajouter(QString());
    }
    c.NbCompet = 6;
    ConstruireDomaines(c);
    Tableau1<Eleve> eleves;
    const QStringList classes = {u"3A"_qs, u"3A"_qs, u"3A"_qs, u"4B"_qs, u"3A"_qs};
    const QStringList noms = {u"DUPONT"_qs, u"MARTIN"_qs, u"PETIT"_qs, u"LEGER"_qs, u"NOEL"_qs};
    for (int i = 0; i < 5; ++i)
        eleves.ajouter(NouvelEleve(classes[i], noms[i], u"Marie"_qs, u"01/01/2012"_qs));
    RemplacerEleves(c, std::move(eleves));
    return c;
}

// Un document de `n` élèves d'une seule classe, la moitié validée partout.
Compet Classe(int n)
{
    Compet c = Essai();
    Tableau1<Eleve> eleves;
    for (int i = 1; i <= n; ++i) {
        Eleve e = NouvelEleve(u"3A"_qs, u"NOM%1"_qs.arg(i), u"Prénom"_qs, u"01/01/2012"_qs);
        for (int j = 1; j <= c.NbCompet; ++j)
            if (i % 2 == 0)
                e.Maitrise.poser(j, Oui);
        eleves.ajouter(std::move(e));
    }
    RemplacerEleves(c, std::move(eleves));
    return c;
}

QStringList Ligne(const TableauCroise &t, int ligne)
{
    QStringList cases;
    for (int col = 0; col < t.nbColonnes(); ++col)
        cases << t.cellule(ligne, col);
    return cases;
}

} // namespace

class TestTableauCroise : public QObject
{
    Q_OBJECT

private slots:
    void elevesDesClasses_data()
    {
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QList<int>>("eleves");
        QTest::newRow("aucune classe cochée") << QStringList() << QList<int>();
        // Les élèves d'une classe, même loin les uns des autres, dans l'ordre des fiches.
        QTest::newRow("3A") << QStringList{u"3A"_qs} << QList<int>{1, 2, 3, 5};
        // Les classes dans l'ordre de la liste, pas dans celui des fiches.
        QTest::newRow("4B puis 3A") << QStringList{u"4B"_qs, u"3A"_qs} << QList<int>{4, 1, 2, 3, 5};
        QTest::newRow("classe inconnue") << QStringList{u"6C"_qs} << QList<int>();
    }

    void elevesDesClasses()
    {
        QFETCH(QStringList, classes);
        QTEST(ElevesDesClasses(Essai(), classes), "eleves");
    }

    void sansClasseCochee()
    {
        // Les intitulés et la ligne des taux, rien d'autre.
        const Compet c = Essai();
        const TableauCroise t = ConstruireTableau(c, ElevesDesClasses(c, {}), {2, 4});
        QCOMPARE(t.nbLignes(), 2);
        QCOMPARE(Ligne(t, 0), (QStringList{u"N°"_qs, u"Classe"_qs, u"Nom & Prénom(s)"_qs, u"C 5"_qs, u"1.2.3"_qs,
                                           u"NbMaît."_qs, u"Bilan"_qs}));
        QCOMPARE(Ligne(t, 1), (QStringList{QString(), QString(), u"% de réussite élèves par compétence"_qs,
                                           u"0 %"_qs, u"0 %"_qs, QString(), QString()}));
        // Sans compétence choisie, « NbMaît. » est la colonne 3.
        const TableauCroise vide = ConstruireTableau(c, {}, {});
        QCOMPARE(Ligne(vide, 0), (QStringList{u"N°"_qs, u"Classe"_qs, u"Nom & Prénom(s)"_qs, u"NbMaît."_qs,
                                              u"Bilan"_qs}));
        QCOMPARE(vide.colonneNbMaitrise(), 3);
    }

    void valeursDesCases_data()
    {
        QTest::addColumn<QString>("acquis");
        QTest::addColumn<QString>("maitrise");
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("nbMaitrise");
        QTest::addColumn<QString>("bilan");
        QTest::addColumn<QString>("taux");
        QTest::newRow("validée") << Oui << Oui << Oui << u" 1"_qs << u"50 %"_qs << u"100 %"_qs;
        // L'élève a coché, le professeur n'a pas validé : case vide, rien ne compte.
        QTest::newRow("cochée, pas validée") << Oui << QString() << QString() << u" 0"_qs << u"0 %"_qs << u"0 %"_qs;
        // La case montre la valeur enregistrée ; seul « Oui » compte.
        QTest::newRow("autre valeur") << QString() << u"oui"_qs << u"oui"_qs << u" 0"_qs << u"0 %"_qs << u"0 %"_qs;
    }

    void valeursDesCases()
    {
        QFETCH(QString, acquis);
        QFETCH(QString, maitrise);
        Compet c = Essai();
        c.Eleves[4].Acquis.poser(2, acquis);
        c.Eleves[4].Maitrise.poser(2, maitrise);
        const TableauCroise t = ConstruireTableau(c, ElevesDesClasses(c, {u"4B"_qs}), {2, 4});
        QCOMPARE(t.nbLignes(), 3);
        QCOMPARE(Ligne(t, 1).mid(0, 3), (QStringList{u"1"_qs, u"4B"_qs, u"LEGER Marie"_qs}));
        QTEST(t.cellule(1, 3), "case_");
        QCOMPARE(t.cellule(1, 4), QString());
        QTEST(t.cellule(1, t.colonneNbMaitrise()), "nbMaitrise");
        QTEST(t.cellule(1, t.colonneBilan()), "bilan");
        QTEST(t.cellule(t.ligneTaux(), 3), "taux");
    }

    void memeTexte()
    {
        Compet c = Essai();
        c.Eleves[1].Maitrise.poser(3, Oui);
        c.Eleves[2].Maitrise.poser(6, Oui);
        // La compétence 6 choisie par son texte : il est déjà là, rien ne s'ajoute.
        QStringList choisies;
        CocherCompetence(choisies, c.TexteCompet[3], true);
        CocherCompetence(choisies, c.TexteCompet[6], true);
        QCOMPARE(choisies, QStringList{u"Texte commun"_qs});
        // Deux entrées du même texte désignent toutes deux la première compétence qui le porte.
        choisies << u"Texte commun"_qs;
        const QList<int> competences = CompetencesChoisies(c, choisies);
        QCOMPARE(competences, (QList<int>{3, 3}));
        QCOMPARE(LegendeCompetences(c, competences), (QStringList{u"12 Texte commun"_qs, u"12 Texte commun"_qs}));
        const TableauCroise t = ConstruireTableau(c, {1, 2}, competences);
        QCOMPARE(Ligne(t, 0).mid(3, 2), (QStringList{u"C 12"_qs, u"C 12"_qs}));
        QCOMPARE(Ligne(t, 1).mid(3, 2), (QStringList{Oui, Oui}));
        QCOMPARE(Ligne(t, 2).mid(3, 2), (QStringList{QString(), QString()}));
    }

    void intitules_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("intitule");
        QTest::newRow("5") << u"5"_qs << u"C 5"_qs;
        QTest::newRow("12") << u"12"_qs << u"C 12"_qs;
        QTest::newRow("123") << u"123"_qs << u"C 123"_qs;
        QTest::newRow("1.1") << u"1.1"_qs << u"C 1.1"_qs;
        QTest::newRow("1.2.3") << u"1.2.3"_qs << u"1.2.3"_qs;
        QTest::newRow("1234") << u"1234"_qs << u"1234"_qs;
        QTest::newRow("0") << u"0"_qs << u"0"_qs;
        QTest::newRow("09") << u"09"_qs << u"09"_qs;
        QTest::newRow(":") << u":"_qs << u"C :"_qs;
        QTest::newRow("non numérotée") << u"-"_qs << u"-"_qs;
        QTest::newRow("A1") << u"A1"_qs << u"A1"_qs;
        QTest::newRow("vide") << QString() << QString();
    }

    void intitules()
    {
        QFETCH(QString, numero);
        QTEST(IntituleColonne(numero), "intitule");
    }

    void taux_data()
    {
        QTest::addColumn<int>("nombre");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("texte");
        QTest::newRow("2 sur 3") << 2 << 3 << u"67 %"_qs;
        QTest::newRow("1 sur 3") << 1 << 3 << u"33 %"_qs;
        QTest::newRow("2 sur 5") << 2 << 5 << u"40 %"_qs;
        // La moitié s'arrondit vers le haut.
        QTest::newRow("1 sur 8") << 1 << 8 << u"13 %"_qs;
        QTest::newRow("tous") << 3 << 3 << u"100 %"_qs;
        QTest::newRow("aucun") << 0 << 5 << u"0 %"_qs;
        // Moins d'un demi pour cent : « 0 % », jamais une case sans chiffre.
        QTest::newRow("1 sur 2000") << 1 << 2000 << u"0 %"_qs;
        QTest::newRow("sans total") << 0 << 0 << u"0 %"_qs;
        // Jamais plus de 100 %, quoi que porte le fichier.
        QTest::newRow("62 sur 50") << 62 << 50 << u"100 %"_qs;
    }

    void taux()
    {
        QFETCH(int, nombre);
        QFETCH(int, total);
        QTEST(FormaterTaux(nombre, total), "texte");
    }

    void tauxDeLaGrille()
    {
        // 3 élèves choisis, 2 ont la compétence 2 validée : 67 % en bas.
        Compet c = Essai();
        c.Eleves[1].Maitrise.poser(2, Oui);
        c.Eleves[2].Maitrise.poser(2, Oui);
        c.Eleves[2].Maitrise.poser(4, Oui);
        c.Eleves[3].Maitrise.poser(1, Oui);  // pas choisie : ne compte nulle part
        const TableauCroise t = ConstruireTableau(c, {1, 2, 3}, {2, 4, 5});
        QCOMPARE(t.ligneTaux(), 4);
        QCOMPARE(Ligne(t, 4).mid(3), (QStringList{u"67 %"_qs, u"33 %"_qs, u"0 %"_qs, QString(), QString()}));
        QCOMPARE(Ligne(t, 1).mid(6), (QStringList{u" 1"_qs, u"33 %"_qs}));
        QCOMPARE(Ligne(t, 2).mid(6), (QStringList{u" 2"_qs, u"67 %"_qs}));
        QCOMPARE(Ligne(t, 3).mid(6), (QStringList{u" 0"_qs, u"0 %"_qs}));
    }

    void copie_data()
    {
        QTest::addColumn<int>("eleves");
        QTest::newRow("199 élèves") << 199;
        QTest::newRow("200 élèves") << 200;
        QTest::newRow("2000 élèves") << MaxEleves;
    }

    void copie()
    {
        // Toute grille que la fenêtre sait construire se copie en entier.
        QFETCH(int, eleves);
        const Compet c = Classe(eleves);
        const TableauCroise t = ConstruireTableau(c, ElevesDesClasses(c, {u"3A"_qs}), {1, 2, 3, 4, 5, 6});
        QString texte;
        const CompteRendu cr = CopierTableau(t, texte);
        QVERIFY2(cr.reussi(), qPrintable(cr.message));
        QVERIFY(texte.endsWith(u"\r\n"_qs));
        const QStringList lignes = texte.split(u"\r\n"_qs);
        QCOMPARE(lignes.size(), eleves + 3);  // intitulés, élèves, taux, et le vide après la dernière fin
        QCOMPARE(lignes[0], u"N°\tClasse\tNom & Prénom(s)\tC 1.1\tC 5\tC 12\t1.2.3\t-\tC 7\tNbMaît.\tBilan"_qs);
        QCOMPARE(lignes[2], u"2\t3A\tNOM2 Prénom\tOui\tOui\tOui\tOui\tOui\tOui\t 6\t100 %"_qs);
        QCOMPARE(lignes[eleves + 1], u"\t\t% de réussite élèves par compétence\t50 %\t50 %\t50 %\t50 %\t50 %\t50 %\t\t"_qs
                                         .replace(u"50 %"_qs, FormaterTaux(eleves / 2, eleves)));
    }

    void copieRefusee()
    {
        // Au-delà de tous les élèves du document et de la ligne des taux.
        const TableauCroise t(MaxLignesTableau + 2, 5);
        QString texte = u"ancien"_qs;
        const CompteRendu cr = CopierTableau(t, texte);
        QVERIFY(!cr.reussi());
        QCOMPARE(cr.message, u" Nombre de lignes sélectionnées trop important ! \r\n Recommencez la sélection "_qs);
        QVERIFY(texte.isEmpty());
    }

    void domaines()
    {
        const Compet c = Essai();
        QStringList choisies;
        // Choisies une à une dans le domaine 1 ; la coche du domaine suit.
        CocherCompetence(choisies, u"Allumer"_qs, true);
        CocherCompetence(choisies, u"Enregistrer"_qs, true);
        CocherCompetence(choisies, u"Chercher"_qs, true);
        QVERIFY(!DomaineCoche(c, choisies, 1));
        CocherCompetence(choisies, u"Texte commun"_qs, true);
        QVERIFY(DomaineCoche(c, choisies, 1));
        const QList<CompetenceDuDomaine> d2 = CompetencesDuDomaine(c, 2, choisies);
        QCOMPARE(d2.size(), 3);
        QCOMPARE(d2[0].texte, u"Chercher"_qs);
        QVERIFY(d2[0].cochee && !d2[1].cochee && d2[2].cochee);  // « Texte commun » est déjà choisi

        // Décocher le domaine retire ses compétences, même choisies une à une.
        CocherDomaine(c, choisies, 1, false);
        QCOMPARE(choisies, QStringList{u"Chercher"_qs});
        QVERIFY(!DomaineCoche(c, choisies, 1));

        // Cocher un domaine ajoute ce qui manque, dans l'ordre du référentiel.
        CocherDomaine(c, choisies, 2, true);
        QCOMPARE(choisies, (QStringList{u"Chercher"_qs, u"Non numérotée"_qs, u"Texte commun"_qs}));
        QVERIFY(DomaineCoche(c, choisies, 2));
        QCOMPARE(CompetencesChoisies(c, choisies), (QList<int>{4, 5, 3}));
        QVERIFY(CompetencesDuDomaine(c, 9, choisies).isEmpty());
    }

    void coller_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("nbLignes");
        QTest::addColumn<QStringList>("attendues");  // les lignes 1 et suivantes après le collage
        QTest::addColumn<bool>("remarque");
        const QString un = u"1\t4B\tLEGER Marie\tOui\t\t 1\t50 %"_qs;
        const QString taux = u"\t\t% de réussite élèves par compétence\t100 %\t0 %\t\t"_qs;
        // Une ligne copiée de la grille revient dans ses colonnes, ici dupliquée en bas.
        QTest::newRow("ligne de la grille") << 3 << un + u"\r\n"_qs << 4 << QStringList{un, taux, un} << false;
        // Fins de ligne d'un tableur ou d'une ancienne copie ; la dernière ligne peut ne pas en avoir.
        QTest::newRow("CR seuls, grille allongée") << 3 << u"a\tb\rc\td"_qs << 5
                                                   << QStringList{un, taux, u"a\tb\t\t\t\t\t"_qs, u"c\td\t\t\t\t\t"_qs}
                                                   << false;
        QTest::newRow("LF et cases en trop") << 1 << u"1\t2\t3\t4\t5\t6\t7\t8\n"_qs << 3
                                             << QStringList{u"1\t2\t3\t4\t5\t6\t7"_qs, taux}
                                             << true;
    }

    void coller()
    {
        QFETCH(int, ligne);
        QFETCH(QString, texte);
        QFETCH(QStringList, attendues);
        Compet c = Essai();
        c.Eleves[4].Maitrise.poser(2, Oui);
        TableauCroise t = ConstruireTableau(c, {4}, {2, 4});
        const CompteRendu cr = CollerDansTableau(t, ligne, texte);
        QVERIFY(cr.reussi());
        QTEST(!cr.message.isEmpty(), "remarque");
        QTEST(t.nbLignes(), "nbLignes");
        QStringList lignes;
        for (int l = 1; l < t.nbLignes(); ++l)
            lignes << Ligne(t, l).join(u'\t');
        QCOMPARE(lignes, attendues);
        // La grille seule change.
        QCOMPARE(c.Eleves[4].Maitrise[4], QString());
    }

    void collageRefuse_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("message");
        QTest::newRow("sans texte") << 1 << QString() << u"Collage incompatible ! "_qs;
        QTest::newRow("au-delà de la dernière ligne possible")
            << MaxLignesTableau << u"a\r\nb\r\n"_qs << u"Collage impossible\r\n"_qs;
    }

    void collageRefuse()
    {
        QFETCH(int, ligne);
        QFETCH(QString, texte);
        QFETCH(QString, message);
        const Compet c = Essai();
        TableauCroise t = ConstruireTableau(c, {1, 2}, {1});
        const CompteRendu cr = CollerDansTableau(t, ligne, texte);
        QVERIFY(!cr.reussi());
        QVERIFY2(cr.message.startsWith(message), qPrintable(cr.message));
        QCOMPARE(t.nbLignes(), 4);
        QCOMPARE(t.cellule(1, 2), u"DUPONT Marie"_qs);
    }

    void modifierCellule()
    {
        const Compet c = Essai();
        TableauCroise t = ConstruireTableau(c, {1, 2}, {1});
        QVERIFY(ModifierCellule(t, 2, 3, u"Oui"_qs));
        QCOMPARE(t.cellule(2, 3), u"Oui"_qs);
        // Une tabulation décalerait les cases de la copie.
        QVERIFY(ModifierCellule(t, 1, 2, u"DUPONT\tMarie\r\n"_qs));
        QCOMPARE(t.cellule(1, 2), u"DUPONT Marie  "_qs);
        // Les intitulés et ce qui est hors de la grille ne se modifient pas.
        QVERIFY(!ModifierCellule(t, 0, 1, u"x"_qs));
        QVERIFY(!ModifierCellule(t, 4, 1, u"x"_qs));
        QVERIFY(!ModifierCellule(t, 1, 6, u"x"_qs));
        QCOMPARE(t.cellule(0, 1), u"Classe"_qs);
        QVERIFY(c.Eleves[2].Maitrise[1].isEmpty());
    }

    // Par niveaux (le CRCN) : une compétence se choisit entière ; sa colonne
    // montre le plus haut niveau validé, et les comptes portent sur les
    // élèves positionnés.
    void parNiveaux()
    {
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        c.FichierCompet = FichierCRCN;
        QVERIFY(ChargerReferentiel(c));
        ConstruireDomaines(c);
        Tableau1<Eleve> eleves;
        for (const QString &nom : {u"DUPONT"_qs, u"MARTIN"_qs})
            eleves.ajouter(NouvelEleve(u"3A"_qs, nom, u"Marie"_qs, u"01/01/2012"_qs));
        RemplacerEleves(c, std::move(eleves));
        for (int n = 0; n < 3; ++n)
            c.Eleves[1].Maitrise.poser(c.Chaines[0].Niveaux[n], Oui);
        c.Eleves[2].Maitrise.poser(c.Chaines[1].Niveaux[4], Oui);

        const QStringList intitules = {u"1.1 Mener une recherche et une veille d'information"_qs,
                                       u"1.2 Gérer des données"_qs, u"1.3 Traiter des données"_qs};
        QStringList choisies;
        QStringList proposees;
        for (const CompetenceDuDomaine &cd : CompetencesDuDomaine(c, 1, choisies))
            proposees << cd.texte;
        QCOMPARE(proposees, intitules);
        CocherDomaine(c, choisies, 1, true);
        QCOMPARE(choisies, intitules);
        QVERIFY(DomaineCoche(c, choisies, 1));
        const QList<int> competences = CompetencesChoisies(c, choisies);
        QCOMPARE(competences, (QList<int>{c.Chaines[0].Niveaux[0], c.Chaines[1].Niveaux[0], c.Chaines[2].Niveaux[0]}));
        QCOMPARE(LegendeCompetences(c, competences), intitules);
        QCOMPARE(TexteDeColonne(c, competences[1]), u"Gérer des données"_qs);

        const TableauCroise t = ConstruireTableau(c, {1, 2}, competences);
        QCOMPARE(Ligne(t, 0), (QStringList{u"N°"_qs, u"Classe"_qs, u"Nom & Prénom(s)"_qs, u"1.1"_qs, u"1.2"_qs,
                                           u"1.3"_qs, u"NbMaît."_qs, u"Bilan"_qs}));
        QCOMPARE(Ligne(t, 1), (QStringList{u"1"_qs, u"3A"_qs, u"DUPONT Marie"_qs, u"niveau 3"_qs, u"—"_qs, u"—"_qs,
                                           u" 1"_qs, u"33 %"_qs}));
        QCOMPARE(Ligne(t, 2), (QStringList{u"2"_qs, u"3A"_qs, u"MARTIN Marie"_qs, u"—"_qs, u"niveau 5"_qs, u"—"_qs,
                                           u" 1"_qs, u"33 %"_qs}));
        QCOMPARE(Ligne(t, 3).mid(2, 4), (QStringList{u"% de réussite élèves par compétence"_qs, u"50 %"_qs,
                                                      u"50 %"_qs, u"0 %"_qs}));
    }
};

TESSERA_TEST_MAIN_CORE(TestTableauCroise)
#include "test_tableaucroise.moc"
