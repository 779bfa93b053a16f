#include "environnement.h"
#include "model/cheminseleve.h"
#include "model/document.h"
#include "model/fichierglobal.h"
#include "model/fichiertexte.h"
#include "model/fusion.h"
#include "model/recherchefichiers.h"
#include "outils.h"

#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Le document du professeur : cinq compétences dont la troisième n'est pas
// numérotée, deux classes.
Compet DocumentProf()
{
    Compet c;
    c.FichierCompet = u"RudoZ2u.txt"_qs;
    c.NumCompet = Tableau1<QString>(5);
    for (int j = 1; j <= 5; ++j)
        c.NumCompet[j] = j == 3 ? u"-"_qs : QString::number(j);
    c.NbCompet = 5;
    c.NbCompetNum = 4;
    c.College = u"Collège Jean Moulin"_qs;
    c.AnneeScolaire = u"2026/2027"_qs;
    c.NomProf = u"Mme Martin"_qs;
    Tableau1<Eleve> eleves;
    eleves.ajouter(NouvelEleve(u"5B"_qs, u"DUPONT"_qs, u"Élodie"_qs, u"05/03/2014"_qs));
    eleves.ajouter(NouvelEleve(u"5B"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"01/02/2014"_qs));
    eleves.ajouter(NouvelEleve(u"4C"_qs, u"DUPONT"_qs, u"Élodie"_qs, u"05/03/2014"_qs));
    eleves[1].Maitrise.poser(2, Oui);
    eleves[1].Acquis.poser(4, Oui);
    RemplacerEleves(c, std::move(eleves));
    CalculerBilans(c);
    return c;
}

// L'en-tête d'un fichier-élève écrit l'an dernier, dans un autre collège.
Compet EnTeteEleve(int nbCompet)
{
    Compet e;
    e.NbCompet = nbCompet;
    e.College = u"Collège Victor Hugo"_qs;
    e.Code = u"0750002B"_qs;
    e.Ville = u"Paris"_qs;
    e.AnneeScolaire = u"2025/2026"_qs;
    e.DateSaisie = u"15/06/2026"_qs;
    e.NomProf = u"M. Bernard"_qs;
    e.DisciplineProf = u"Technologie"_qs;
    e.NomPrincipal = u"Mme Léger"_qs;
    e.DatePrincipal = u"30/06/2026"_qs;
    return e;
}

// Un élève tel que sa session l'a écrit : compétences 1 à 3 cochées et datées.
Eleve EleveCoche(const QString &classe, const QString &nom, const QString &prenom, const QString &naissance)
{
    Eleve e = NouvelEleve(classe, nom, prenom, naissance);
    for (int j = 1; j <= 3; ++j) {
        e.Acquis.poser(j, Oui);
        e.DateAcquis.poser(j, u"0%1/10/26"_qs.arg(j));
    }
    return e;
}

QByteArray Lignes(const Compet &entete, const QList<Eleve> &eleves)
{
    EcrivainLignes ecrivain(entete);
    QByteArray octets;
    for (const Eleve &e : eleves)
        ecrivain.ajouterLigne(octets, e);
    return octets;
}

// Tout ce qu'une fusion peut changer dans le document, en un seul bloc comparable.
QByteArray Empreinte(const Compet &c)
{
    QByteArray octets = QByteArray::number(c.NbCompet) + ' ' + QByteArray::number(c.NbEleves) + '\n';
    EcrivainLignes ecrivain(c);
    for (const Eleve &e : c.Eleves) {
        ecrivain.ajouterLigne(octets, e);
        octets += QByteArray::number(e.NbAcquis) + ' ' + QByteArray::number(e.NbMaitrise) + '\n';
    }
    return octets;
}

// Les fiches seules, sans l'en-tête que la fusion reprend du fichier.
QByteArray Fiches(const Compet &c)
{
    Compet neutre;
    neutre.NbCompet = c.NbCompet;
    EcrivainLignes ecrivain(neutre);
    QByteArray octets;
    for (const Eleve &e : c.Eleves)
        ecrivain.ajouterLigne(octets, e);
    return octets;
}

void CreerDossier(const QString &chemin)
{
    if (!QDir().mkpath(chemin))
        qFatal("dossier impossible à créer");
}

QString Ecrire(const QString &chemin, const QByteArray &octets)
{
    CreerDossier(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
        qFatal("écriture impossible");
    return chemin;
}

} // namespace

class TestFusion : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;

    QString chemin(const QString &relatif) const { return QDir(dossier_.path()).filePath(relatif); }

private slots:
    void init()
    {
        QVERIFY(dossier_.isValid());
        // Chaque cas part d'un dossier vide.
        QDir(dossier_.path()).removeRecursively();
        CreerDossier(dossier_.path());
    }

    // Un élève connu : sa fiche est remplacée tout entière, sauf la classe,
    // que le professeur a pu changer depuis ; l'en-tête et les signatures
    // restent ceux du document (le fichier peut venir de l'an dernier).
    void eleveConnu()
    {
        Compet c = DocumentProf();
        const QString f = Ecrire(chemin(u"6A/DUPONT Élodie.b2i"_qs),
                                 Lignes(EnTeteEleve(5), {EleveCoche(u"6A"_qs, u"DUPONT"_qs, u"Élodie"_qs,
                                                                    u"05/03/2014"_qs)}));
        const CompteRendu cr = FusionnerFichierEleve(c, f);
        QVERIFY2(cr.reussi(), qPrintable(cr.message));
        QVERIFY(cr.message.isEmpty());
        QCOMPARE(c.NbEleves, 3);
        const Eleve &e = c.Eleves[1];
        QCOMPARE(e.Classe, u"5B"_qs);
        QCOMPARE(e.Acquis[1], Oui);
        QCOMPARE(e.DateAcquis[2], u"02/10/26"_qs);
        // Les coches viennent du fichier, y compris ce qui y est vide ; les
        // validations restent celles du professeur.
        QCOMPARE(e.Maitrise[2], Oui);
        QCOMPARE(e.Acquis[4], QString());
        // Compteurs refaits avec le référentiel du document : la 3e ne compte pas.
        QCOMPARE(e.NbAcquis, 2);
        QCOMPARE(e.NbMaitrise, 1);
        QCOMPARE(e.TauxAcquis, 0.5f);
        // Le premier des deux homonymes exacts est pris ; l'autre ne bouge pas.
        QCOMPARE(c.Eleves[3].Acquis[1], QString());
        QCOMPARE(c.College, u"Collège Jean Moulin"_qs);
        QCOMPARE(c.AnneeScolaire, u"2026/2027"_qs);
        QCOMPARE(c.NomProf, u"Mme Martin"_qs);
        QVERIFY(c.DatePrincipal.isEmpty());
        QCOMPARE(c.FichierCompet, u"RudoZ2u.txt"_qs);
        QCOMPARE(c.ClasseSession, u"5B"_qs);
        QCOMPARE(c.NomSession, u"DUPONT Élodie"_qs);
    }

    // Prénom, nom et date de naissance se comparent exactement : au moindre
    // écart, c'est un nouvel élève, ajouté en fin avec la classe du fichier.
    void eleveNouveau_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prenom");
        QTest::addColumn<QString>("naissance");
        QTest::newRow("inconnu") << u"DURAND"_qs << u"Paul"_qs << u"05/03/2014"_qs;
        QTest::newRow("autre date") << u"DUPONT"_qs << u"Élodie"_qs << u"06/03/2014"_qs;
        QTest::newRow("casse") << u"Dupont"_qs << u"Élodie"_qs << u"05/03/2014"_qs;
        QTest::newRow("accent") << u"DUPONT"_qs << u"Elodie"_qs << u"05/03/2014"_qs;
        QTest::newRow("nom et prénom inversés") << u"Élodie"_qs << u"DUPONT"_qs << u"05/03/2014"_qs;
    }
    void eleveNouveau()
    {
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        QFETCH(QString, naissance);
        Compet c = DocumentProf();
        const QByteArray avant = Fiches(c);
        const QString f =
            Ecrire(chemin(u"6A/x.b2i"_qs), Lignes(EnTeteEleve(5), {EleveCoche(u"6A"_qs, nom, prenom, naissance)}));
        QVERIFY(FusionnerFichierEleve(c, f));
        QCOMPARE(c.NbEleves, 4);
        QCOMPARE(c.Eleves.taille(), 4);
        QCOMPARE(c.Eleves[4].Classe, u"6A"_qs);
        QCOMPARE(c.Eleves[4].Nom, nom);
        QCOMPARE(c.Eleves[4].NbAcquis, 2);
        // Les trois fiches d'avant n'ont pas bougé.
        Compet trois = c;
        trois.Eleves.retirer(4);
        trois.NbEleves = 3;
        QCOMPARE(Fiches(trois), avant);
    }

    // Les validations (« Maît. ») sont au professeur : un fichier-élève de la
    // même année ne les change jamais, ni pour en retirer une que le
    // professeur a posée après la session de l'élève, ni pour en ajouter une ;
    // un fichier d'une autre année (la rentrée) apporte les siennes en plus.
    void validationsDuProfesseur_data()
    {
        QTest::addColumn<QString>("anneeFichier");
        QTest::addColumn<bool>("dansLeDocument");  // l'élève y est déjà
        QTest::addColumn<QString>("valides");      // compétences validées après la fusion, 1 à 5
        // Le document : C2 validée (posée après la session) ; le fichier : C5 validée.
        QTest::newRow("même année, élève connu") << u"2026/2027"_qs << true << u"-V---"_qs;
        QTest::newRow("même année, élève nouveau") << u"2026/2027"_qs << false << u"-----"_qs;
        QTest::newRow("l'an dernier, élève connu") << u"2025/2026"_qs << true << u"-V--V"_qs;
        QTest::newRow("l'an dernier, élève nouveau") << u"2025/2026"_qs << false << u"----V"_qs;
        QTest::newRow("année illisible, élève connu") << u"bientôt"_qs << true << u"-V---"_qs;
    }
    void validationsDuProfesseur()
    {
        QFETCH(QString, anneeFichier);
        QFETCH(bool, dansLeDocument);
        QFETCH(QString, valides);
        Compet c = DocumentProf();
        Compet entete = EnTeteEleve(5);
        entete.AnneeScolaire = anneeFichier;
        Eleve e = EleveCoche(u"5B"_qs, dansLeDocument ? u"DUPONT"_qs : u"NOUVEAU"_qs, u"Élodie"_qs, u"05/03/2014"_qs);
        e.Maitrise.poser(5, Oui);
        const QString f = Ecrire(chemin(u"5B/e.b2i"_qs), Lignes(entete, {e}));
        QVERIFY(FusionnerFichierEleve(c, f));
        const Eleve &x = c.Eleves[dansLeDocument ? 1 : 4];
        QString lues;
        for (int j = 1; j <= 5; ++j)
            lues += EstOui(x.Maitrise[j]) ? u'V' : u'-';
        QCOMPARE(lues, valides);
        // Les coches, elles, viennent toujours du fichier.
        QCOMPARE(x.Acquis[1], Oui);
        QCOMPARE(x.DateAcquis[3], u"03/10/26"_qs);
    }

    // L'élève enregistre pendant la fusion, juste après que son fichier a été
    // mis de côté : ce nouvel enregistrement reste en place, entier, et la
    // fusion suivante le prend. Rien n'est perdu.
    void enregistrementPendantLaFusion()
    {
        Compet c = DocumentProf();
        const QString global = chemin(u"notes.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, global));
        Eleve tot = EleveCoche(u"5B"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"01/02/2014"_qs);
        const QString f = Ecrire(chemin(u"5B/MARTIN Loïc.b2i"_qs), Lignes(EnTeteEleve(5), {tot}));
        Eleve tard = tot;
        tard.Acquis.poser(4, Oui);
        tard.DateAcquis.poser(4, u"09/10/26"_qs);
        const QByteArray octetsTard = Lignes(EnTeteEleve(5), {tard});
        OptionsFusion options;
        int appels = 0;
        options.apresRenommage = [&](const QString &renomme) {
            ++appels;
            QCOMPARE(renomme, f);
            QVERIFY(!QFileInfo::exists(f));
            Ecrire(f, octetsTard);  // l'élève enregistre à ce moment précis
        };
        const RapportFusion r = FusionnerFichiers(c, global, {f}, {}, options);
        QCOMPARE(appels, 1);
        QCOMPARE(r.fusionnes, QStringList{f});
        QVERIFY(c.Eleves[2].Acquis[4].isEmpty());  // la version d'avant est fusionnée
        QCOMPARE(LireFichierTest(f), octetsTard);  // la nouvelle attend, intacte
        const RapportFusion suivante = FusionnerFichiers(c, global, {f});
        QCOMPARE(suivante.fusionnes, QStringList{f});
        QCOMPARE(c.Eleves[2].Acquis[4], Oui);
        QVERIFY(!QFileInfo::exists(f));
    }

    // Un fichier illisible n'est pas fusionné et reprend sa place, prêt pour
    // la fois suivante ; s'il a été remplacé entre-temps, sa copie reste en .bak.
    void illisibleRemisEnPlace()
    {
        Compet c = DocumentProf();
        const QString global = chemin(u"notes.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, global));
        const QString f = Ecrire(chemin(u"5B/abime.b2i"_qs), "pas une ligne d'élève");
        const RapportFusion r = FusionnerFichiers(c, global, {f});
        QVERIFY(r.fusionnes.isEmpty());
        QCOMPARE(r.nonFusionnes.size(), 1);
        QCOMPARE(LireFichierTest(f), QByteArray("pas une ligne d'élève"));
        QVERIFY(!QFileInfo::exists(chemin(u"5B/abime.bak"_qs)));

        OptionsFusion options;
        options.apresRenommage = [&](const QString &) { Ecrire(f, "encore abîmé"); };
        const RapportFusion r2 = FusionnerFichiers(c, global, {f}, {}, options);
        QCOMPARE(r2.nonFusionnes.size(), 1);
        QVERIFY2(r2.nonFusionnes[0].raison.contains(u"Il est gardé sous « %1 »"_qs.arg(NomAffiche(chemin(u"5B/abime.bak"_qs))))
                     && r2.nonFusionnes[0].raison.contains(NomAffiche(f) + u" » ne contient"_qs),
                 qPrintable(r2.nonFusionnes[0].raison));
        QCOMPARE(LireFichierTest(f), QByteArray("encore abîmé"));
        QCOMPARE(LireFichierTest(chemin(u"5B/abime.bak"_qs)), QByteArray("pas une ligne d'élève"));
    }

    // À la rentrée : seuls les élèves déjà dans le document sont pris ; les
    // autres fichiers sont laissés de côté, comptés et nommés.
    void seulementLesPresents()
    {
        Compet c = DocumentProf();
        const QString global = chemin(u"notes.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, global));
        const QString reste = Ecrire(chemin(u"an/5B/MARTIN Loïc.b2i"_qs),
                                     Lignes(EnTeteEleve(5), {EleveCoche(u"5B"_qs, u"MARTIN"_qs, u"Loïc"_qs,
                                                                        u"01/02/2014"_qs)}));
        const QString parti = Ecrire(chemin(u"an/5B/PARTI Léo.b2i"_qs),
                                     Lignes(EnTeteEleve(5), {EleveCoche(u"5B"_qs, u"PARTI"_qs, u"Léo"_qs,
                                                                        u"03/03/2014"_qs)}));
        OptionsFusion options;
        options.seulementPresents = true;
        const RapportFusion r = FusionnerFichiers(c, global, {reste, parti}, {}, options);
        QCOMPARE(c.NbEleves, 3);
        QCOMPARE(r.misAJour, 1);
        QCOMPARE(r.ajoutes, 0);
        QCOMPARE(r.laissesDeCote, QStringList{NomAffiche(parti)});
        QVERIFY2(r.compteRendu.message.startsWith(u"2 fichier(s) fusionné(s) : 1 élève(s) mis à jour, 0 ajouté(s), "
                                                  u"1 laissé(s) de côté."_qs),
                 qPrintable(r.compteRendu.message));
        QVERIFY(r.compteRendu.message.contains(NomAffiche(parti)));
    }

    // La copie de sauvegarde du fichier global qui serait un lien : le lien
    // est remplacé, le fichier qu'il désignait n'est pas touché.
    void sauvegardeGlobaleQuiEstUnLien()
    {
        Compet c = DocumentProf();
        const QString global = chemin(u"notes.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, global));
        const QString victime = Ecrire(chemin(u"ailleurs/precieux.txt"_qs), "à garder");
        QVERIFY(QFile::link(victime, chemin(u"notes.bak"_qs)));
        const QString f = Ecrire(chemin(u"5B/MARTIN Loïc.b2i"_qs),
                                 Lignes(EnTeteEleve(5), {EleveCoche(u"5B"_qs, u"MARTIN"_qs, u"Loïc"_qs,
                                                                    u"01/02/2014"_qs)}));
        QCOMPARE(FusionnerFichiers(c, global, {f}).fusionnes, QStringList{f});
        QCOMPARE(LireFichierTest(victime), QByteArray("à garder"));
        QVERIFY(!QFileInfo(chemin(u"notes.bak"_qs)).isSymLink());
        QCOMPARE(LireFichierTest(chemin(u"notes.bak"_qs)), LireFichierTest(global));
    }

    // Un fichier qui porte plusieurs lignes : la dernière compte, et on le dit.
    void derniereLigne()
    {
        Compet c = DocumentProf();
        Eleve premier = EleveCoche(u"6A"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"01/02/2014"_qs);
        Eleve second = NouvelEleve(u"6A"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"01/02/2014"_qs);
        second.Acquis.poser(5, Oui);
        const QString f = Ecrire(chemin(u"m.b2i"_qs), Lignes(EnTeteEleve(5), {premier, second}));
        const CompteRendu cr = FusionnerFichierEleve(c, f);
        QVERIFY(cr.reussi());
        QCOMPARE(c.NbEleves, 3);
        QCOMPARE(c.Eleves[2].Acquis[1], QString());
        QCOMPARE(c.Eleves[2].Acquis[5], Oui);
        QVERIFY2(cr.message.contains(u"contient 2 élèves"_qs), qPrintable(cr.message));
    }

    // NbCompet suit un fichier plus long ; un fichier plus court ne le réduit
    // pas, sans quoi la prochaine écriture perdrait les dernières compétences
    // de tous les élèves.
    void nombreDeCompetences_data()
    {
        QTest::addColumn<int>("duFichier");
        QTest::addColumn<int>("attendu");
        QTest::newRow("plus court") << 3 << 5;
        QTest::newRow("égal") << 5 << 5;
        QTest::newRow("plus long") << 8 << 8;
    }
    void nombreDeCompetences()
    {
        QFETCH(int, duFichier);
        QFETCH(int, attendu);
        Compet c = DocumentProf();
        c.Eleves[2].Maitrise.poser(5, Oui);
        Eleve e = EleveCoche(u"6A"_qs, u"DURAND"_qs, u"Paul"_qs, QString());
        if (duFichier >= 8)
            e.Acquis.poser(8, Oui);
        const QString f = Ecrire(chemin(u"d.b2i"_qs), Lignes(EnTeteEleve(duFichier), {e}));
        QVERIFY(FusionnerFichierEleve(c, f));
        QCOMPARE(c.NbCompet, attendu);
        // Le groupe 8, au-delà du référentiel de 5, est gardé mais ne compte pas.
        QCOMPARE(c.Eleves[4].NbAcquis, 2);
        QCOMPARE(c.Eleves[4].Acquis[8], duFichier >= 8 ? Oui : QString());

        // Relu après écriture, rien n'est perdu.
        const QString global = chemin(u"global.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, global));
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, global));
        QCOMPARE(relu.Eleves[2].Maitrise[5], Oui);
        QCOMPARE(relu.Eleves[4].Acquis[8], duFichier >= 8 ? Oui : QString());
    }

    // Un fichier refusé laisse le document tel qu'il était, avec un message.
    void refus_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("extrait");
        const QByteArray bon = Lignes(EnTeteEleve(5), {EleveCoche(u"6A"_qs, u"DURAND"_qs, u"Paul"_qs, QString())});
        QTest::newRow("vide") << u"vide.b2i"_qs << QByteArray() << u"vide"_qs;
        QTest::newRow("que des blancs") << u"blancs.b2i"_qs << QByteArray("  \r\n\r\n") << u"vide"_qs;
        QTest::newRow("pas une ligne d'élève") << u"texte.b2i"_qs << QByteArray("Bonjour;le;monde\r\n")
                                               << u"aucune ligne d'élève"_qs;
        QTest::newRow("ligne coupée") << u"coupe.b2i"_qs << bon.left(bon.size() - 30) << u"aucune ligne d'élève"_qs;
        QTest::newRow("binaire") << u"binaire.b2i"_qs << QByteArray("\x01\x02\x00\x03", 4) << u"pas un fichier texte"_qs;
        QTest::newRow("nom caché") << u".cache.b2i"_qs << bon << u"commence par un point"_qs;
        QTest::newRow("absent") << QString() << QByteArray() << u"introuvable"_qs;
        QTest::newRow("dossier") << u"dossier.b2i/"_qs << QByteArray() << u"dossier"_qs;
    }
    void refus()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        QFETCH(QString, extrait);
        QString f = chemin(u"absent.b2i"_qs);
        if (nom.endsWith(u'/')) {
            f = chemin(nom.chopped(1));
            CreerDossier(f);
        } else if (!nom.isEmpty()) {
            f = Ecrire(chemin(nom), octets);
        }
        Compet c = DocumentProf();
        const QByteArray avant = Empreinte(c);
        const CompteRendu cr = FusionnerFichierEleve(c, f);
        QVERIFY(!cr.reussi());
        QVERIFY2(cr.message.contains(extrait), qPrintable(cr.message));
        QVERIFY2(!cr.message.contains(u"ouvert"_qs), qPrintable(cr.message));
        QCOMPARE(Empreinte(c), avant);
        QCOMPARE(c.College, u"Collège Jean Moulin"_qs);
        QCOMPARE(c.NomProf, u"Mme Martin"_qs);
    }

    // À 2000 élèves, un nouvel élève est refusé ; un élève connu est fusionné.
    void limiteDesEleves()
    {
        Compet c = DocumentProf();
        while (c.Eleves.taille() < MaxEleves)
            c.Eleves.ajouter(NouvelEleve(u"6Z"_qs, u"NOM%1"_qs.arg(c.Eleves.taille()), u"P"_qs, QString()));
        c.NbEleves = c.Eleves.taille();
        const QByteArray avant = Empreinte(c);
        const QString nouveau = Ecrire(chemin(u"n.b2i"_qs),
                                       Lignes(EnTeteEleve(5), {EleveCoche(u"6A"_qs, u"DURAND"_qs, u"Paul"_qs, {})}));
        const CompteRendu cr = FusionnerFichierEleve(c, nouveau);
        QVERIFY(!cr.reussi());
        QVERIFY2(cr.message.contains(u"DURAND Paul"_qs) && cr.message.contains(u"2000"_qs), qPrintable(cr.message));
        QCOMPARE(Empreinte(c), avant);

        const QString connu = Ecrire(chemin(u"c.b2i"_qs), Lignes(EnTeteEleve(5), {EleveCoche(u"6A"_qs, u"MARTIN"_qs,
                                                                                             u"Loïc"_qs,
                                                                                             u"01/02/2014"_qs)}));
        QVERIFY(FusionnerFichierEleve(c, connu));
        QCOMPARE(c.NbEleves, MaxEleves);
        QCOMPARE(c.Eleves[2].Acquis[1], Oui);
    }

    void cheminSauvegarde_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("sauvegarde");
        QTest::newRow("simple") << u"/b2i/notes.b2i"_qs << u"/b2i/notes.bak"_qs;
        // Couper le chemin entier au premier point écrirait hors du dossier.
        QTest::newRow("dossier à point") << u"/annee.2025/3A/DUPONT Marie.b2i"_qs
                                         << u"/annee.2025/3A/DUPONT Marie.bak"_qs;
        QTest::newRow("plusieurs points") << u"/b2i/classe.2026.b2i"_qs << u"/b2i/classe.2026.bak"_qs;
        QTest::newRow("point dans le nom") << u"/b2i/6A/ST. JOHN Mary.b2i"_qs << u"/b2i/6A/ST. JOHN Mary.bak"_qs;
        QTest::newRow("sans extension") << u"/b2i/DUPONT"_qs << u"/b2i/DUPONT.bak"_qs;
        QTest::newRow("relatif") << u"6A/x.b2i"_qs << u"6A/x.bak"_qs;
    }
    void cheminSauvegarde()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, sauvegarde);
        QCOMPARE(CheminSauvegarde(fichier), sauvegarde);
    }

    // La fusion d'une liste : sauvegarde du fichier global, puis de chaque
    // fichier fusionné, qui disparaît ; un fichier illisible est sauté, nommé
    // dans le rapport et laissé en place ; le dernier fichier d'un même élève
    // l'emporte.
    void fusionDUneListe()
    {
        Compet c = DocumentProf();
        const QString global = chemin(u"annee.2026/notes.b2i"_qs);
        CreerDossier(QFileInfo(global).absolutePath());
        QVERIFY(EcrireFichierGlobal(c, global));
        const QByteArray octetsGlobal = LireFichierTest(global);
        // Une vieille sauvegarde est remplacée.
        Ecrire(chemin(u"annee.2026/notes.bak"_qs), "ancienne");

        Eleve tot = EleveCoche(u"5B"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"01/02/2014"_qs);
        Eleve tard = NouvelEleve(u"5B"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"01/02/2014"_qs);
        tard.Acquis.poser(5, Oui);
        const QByteArray octetsTot = Lignes(EnTeteEleve(5), {tot});
        const QByteArray octetsTard = Lignes(EnTeteEleve(5), {tard});
        // Celle d'un fichier-élève aussi.
        Ecrire(chemin(u"annee.2026/5B/MARTIN Loïc.bak"_qs), "ancienne");
        const QStringList liste = {
            Ecrire(chemin(u"annee.2026/5B/MARTIN Loïc.b2i"_qs), octetsTot),
            Ecrire(chemin(u"annee.2026/abime.b2i"_qs), "n'importe quoi"),
            Ecrire(chemin(u"annee.2026/copie/MARTIN Loïc.b2i"_qs), octetsTard),
            Ecrire(chemin(u"annee.2026/6A/DURAND Paul.b2i"_qs),
                   Lignes(EnTeteEleve(5), {EleveCoche(u"6A"_qs, u"DURAND"_qs, u"Paul"_qs, {})})),
        };
        QList<int> avancement;
        const RapportFusion r = FusionnerFichiers(c, global, liste, [&](int fait, int total) {
            QCOMPARE(total, 4);
            avancement << fait;
        });
        QVERIFY2(r.compteRendu.reussi(), qPrintable(r.compteRendu.message));
        QCOMPARE(avancement, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(r.fusionnes, (QStringList{liste[0], liste[2], liste[3]}));
        QCOMPARE(r.nonFusionnes.size(), 1);
        QCOMPARE(r.nonFusionnes[0].chemin, liste[1]);
        QVERIFY(r.avertissements.isEmpty());
        const QString &m = r.compteRendu.message;
        QVERIFY2(m.startsWith(u"3 fichier(s) fusionné(s) : 2 élève(s) mis à jour, 1 ajouté(s), 0 laissé(s) de "
                              u"côté."_qs),
                 qPrintable(m));
        QVERIFY2(m.contains(u"1 fichier(s) non fusionné(s) :"_qs), qPrintable(m));
        QVERIFY2(m.contains(NomAffiche(liste[1])) && m.contains(u"aucune ligne d'élève"_qs), qPrintable(m));

        QCOMPARE(LireFichierTest(chemin(u"annee.2026/notes.bak"_qs)), octetsGlobal);
        QCOMPARE(LireFichierTest(global), octetsGlobal);
        QVERIFY(!QFileInfo::exists(liste[0]));
        QVERIFY(!QFileInfo::exists(liste[2]));
        QVERIFY(!QFileInfo::exists(liste[3]));
        QCOMPARE(LireFichierTest(chemin(u"annee.2026/5B/MARTIN Loïc.bak"_qs)), octetsTot);
        QCOMPARE(LireFichierTest(chemin(u"annee.2026/copie/MARTIN Loïc.bak"_qs)), octetsTard);
        QVERIFY(QFileInfo::exists(liste[1]));
        QVERIFY(!QFileInfo::exists(chemin(u"annee.2026/abime.bak"_qs)));
        // Rien n'est écrit au-dessus du dossier à point.
        QCOMPARE(QDir(dossier_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"annee.2026"_qs});

        QCOMPARE(c.NbEleves, 4);
        QCOMPARE(c.Eleves[2].Acquis[1], QString());
        QCOMPARE(c.Eleves[2].Acquis[5], Oui);
        QCOMPARE(c.Eleves[4].Nom, u"DURAND"_qs);
    }

    // Quand un fichier-élève ne peut pas être mis de côté, il n'est pas
    // fusionné : il reste en place, le sera la fois suivante, et le professeur le sait.
    void copieImpossible()
    {
        Compet c = DocumentProf();
        const QString global = chemin(u"notes.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, global));
        const QString f = Ecrire(chemin(u"5B/MARTIN Loïc.b2i"_qs),
                                 Lignes(EnTeteEleve(5), {EleveCoche(u"5B"_qs, u"MARTIN"_qs, u"Loïc"_qs,
                                                                    u"01/02/2014"_qs)}));
        CreerDossier(chemin(u"5B/MARTIN Loïc.bak"_qs));
        const RapportFusion r = FusionnerFichiers(c, global, {f});
        QCOMPARE(r.compteRendu.issue, CompteRendu::Issue::Partiel);
        QVERIFY(r.fusionnes.isEmpty());
        QVERIFY(QFileInfo::exists(f));
        QCOMPARE(r.nonFusionnes.size(), 1);
        QVERIFY2(r.nonFusionnes[0].raison.contains(u"Il reste en place, et sera fusionné la prochaine fois"_qs),
                 qPrintable(r.nonFusionnes[0].raison));
        QVERIFY(c.Eleves[2].Acquis[1].isEmpty());
    }

    // Sans fichier global, ou sans sa copie de sauvegarde, rien n'est fait.
    void rienSansSauvegardeDuGlobal_data()
    {
        QTest::addColumn<QString>("global");
        QTest::addColumn<bool>("ecrire");
        QTest::addColumn<QString>("extrait");
        QTest::newRow("pas de fichier global") << QString() << false << u"enregistré"_qs;
        QTest::newRow("fichier global absent") << u"absent.b2i"_qs << false << u"enregistré"_qs;
        QTest::newRow("sauvegarde impossible") << u"notes.b2i"_qs << true << u"copie de sauvegarde"_qs;
    }
    void rienSansSauvegardeDuGlobal()
    {
        QFETCH(QString, global);
        QFETCH(bool, ecrire);
        QFETCH(QString, extrait);
        Compet c = DocumentProf();
        const QString chemin_ = global.isEmpty() ? QString() : chemin(global);
        if (ecrire) {
            QVERIFY(EcrireFichierGlobal(c, chemin_));
            CreerDossier(CheminSauvegarde(chemin_));
        }
        const QByteArray avant = Empreinte(c);
        const QString f = Ecrire(chemin(u"6A/DURAND Paul.b2i"_qs),
                                 Lignes(EnTeteEleve(5), {EleveCoche(u"6A"_qs, u"DURAND"_qs, u"Paul"_qs, {})}));
        const RapportFusion r = FusionnerFichiers(c, chemin_, {f});
        QVERIFY(!r.compteRendu.reussi());
        QVERIFY2(r.compteRendu.message.contains(extrait), qPrintable(r.compteRendu.message));
        QVERIFY(r.fusionnes.isEmpty());
        QCOMPARE(Empreinte(c), avant);
        QVERIFY(QFileInfo::exists(f));
    }

    // Fichiers refusés avant même d'être lus : le fichier global (qu'on
    // supprimerait !) et ceux dont la sauvegarde écraserait une autre.
    void fichiersProteges()
    {
        Compet c = DocumentProf();
        const QString global = chemin(u"notes.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, global));
        const QByteArray octetsGlobal = LireFichierTest(global);
        const QByteArray eleve =
            Lignes(EnTeteEleve(5), {EleveCoche(u"6A"_qs, u"DURAND"_qs, u"Paul"_qs, {})});
        const QString autre = Ecrire(chemin(u"6A/X.b2i"_qs), eleve);
        const QStringList liste = {
            global,
            Ecrire(chemin(u"notes.txt"_qs), eleve),       // sauvegarde : notes.bak, celle du global
            Ecrire(chemin(u"6A/Y.bak"_qs), eleve),        // sa sauvegarde serait lui-même
            autre,
            Ecrire(chemin(u"6A/X.B2I"_qs), eleve),        // X.bak vient d'être écrit
        };
        const RapportFusion r = FusionnerFichiers(c, global, liste);
        QCOMPARE(r.fusionnes, QStringList{autre});
        QCOMPARE(r.nonFusionnes.size(), 4);
        QVERIFY(r.nonFusionnes[0].raison.contains(u"fichier global ouvert"_qs));
        QCOMPARE(LireFichierTest(global), octetsGlobal);
        QCOMPARE(LireFichierTest(chemin(u"notes.bak"_qs)), octetsGlobal);
        for (int k : {1, 2, 4})
            QVERIFY2(QFileInfo::exists(liste[k]), qPrintable(liste[k]));
        QCOMPARE(LireFichierTest(chemin(u"6A/X.bak"_qs)), eleve);
        QCOMPARE(c.NbEleves, 4);
    }

    // Une longue liste de refus se résume : la boîte de message tient à l'écran.
    void rapportBorne()
    {
        Compet c = DocumentProf();
        const QString global = chemin(u"notes.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, global));
        QStringList liste;
        for (int k = 0; k < 40; ++k)
            liste << chemin(u"absent%1.b2i"_qs.arg(k));
        const RapportFusion r = FusionnerFichiers(c, global, liste);
        QCOMPARE(r.nonFusionnes.size(), 40);
        QVERIFY(r.compteRendu.message.contains(u"40 fichier(s) non fusionné(s)"_qs));
        QVERIFY(r.compteRendu.message.contains(u"et 25 autre(s)"_qs));
        QVERIFY(r.compteRendu.message.count(u'\n') < 25);
    }

    void copieVerifiee()
    {
        const QString source = Ecrire(chemin(u"s.b2i"_qs), QByteArray("a\0b\r\nc", 6));
        const QString cible = Ecrire(chemin(u"s.bak"_qs), "plus long que la source");
        QVERIFY(CopierEtVerifier(source, cible));
        QCOMPARE(LireFichierTest(cible), QByteArray("a\0b\r\nc", 6));
        QVERIFY(!CopierEtVerifier(chemin(u"absent"_qs), cible));
        QCOMPARE(LireFichierTest(cible), QByteArray("a\0b\r\nc", 6));
    }

    // La recherche : en profondeur, pour chaque dossier d'abord ses
    // sous-dossiers puis ses fichiers ; ni fichiers cachés ni liens suivis.
    void recherche_data()
    {
        QTest::addColumn<QString>("motif");
        QTest::addColumn<int>("dossiersAvantAnnulation");  // -1 : jamais
        QTest::addColumn<int>("fichiersAvantArret");       // -1 : jamais
        QTest::addColumn<QStringList>("attendus");
        QTest::addColumn<int>("fin");
        const QStringList tous = {u"a/m.b2i"_qs, u"B/C/z.B2I"_qs, u"B/x.b2i"_qs, u"B/Élodie.b2i"_qs, u"a.b2i"_qs,
                                  u"b.b2i"_qs};
        const int terminee = int(FinRecherche::Terminee), annulee = int(FinRecherche::Annulee);
        QTest::newRow("tout") << u"*.b2i"_qs << -1 << -1 << tous << terminee;
        QTest::newRow("deux motifs") << u"*.txt; z*"_qs << -1 << -1
                                     << QStringList{u"B/C/z.B2I"_qs, u"B/y.txt"_qs} << terminee;
        QTest::newRow("motif vide") << QString() << -1 << -1
                                    << QStringList{u"a/m.b2i"_qs, u"B/C/z.B2I"_qs, u"B/x.b2i"_qs, u"B/y.txt"_qs,
                                                   u"B/Élodie.b2i"_qs, u"a.b2i"_qs, u"b.b2i"_qs}
                                    << terminee;
        // Annulé avant la racine, avant « B », avant « B/C ».
        QTest::newRow("annulé d'emblée") << u"*.b2i"_qs << 0 << -1 << QStringList() << annulee;
        QTest::newRow("annulé après 2 dossiers") << u"*.b2i"_qs << 2 << -1 << QStringList{u"a/m.b2i"_qs} << annulee;
        QTest::newRow("annulé après 3 dossiers") << u"*.b2i"_qs << 3 << -1 << QStringList{u"a/m.b2i"_qs} << annulee;
        QTest::newRow("quatre dossiers, tout est vu") << u"*.b2i"_qs << 4 << -1 << tous << terminee;
        QTest::newRow("liste pleine") << u"*.b2i"_qs << -1 << 2 << tous.mid(0, 2)
                                      << int(FinRecherche::Interrompue);
    }
    void recherche()
    {
        QFETCH(QString, motif);
        QFETCH(int, dossiersAvantAnnulation);
        QFETCH(int, fichiersAvantArret);
        QFETCH(QStringList, attendus);
        QFETCH(int, fin);
        const QString racine = chemin(u"racine"_qs);
        for (const QString &f : {u"b.b2i"_qs, u"a.b2i"_qs, u"B/x.b2i"_qs, u"B/Élodie.b2i"_qs, u"B/y.txt"_qs,
                                u"B/C/z.B2I"_qs, u"a/m.b2i"_qs, u".cache/h.b2i"_qs, u"B/.h.b2i"_qs})
            Ecrire(QDir(racine).filePath(f), "x");
        // Un lien vers la racine ferait tourner la recherche sans fin ; un lien
        // vers un fichier ne compte pas non plus.
        QVERIFY(QFile::link(racine, QDir(racine).filePath(u"B/boucle"_qs)));
        QVERIFY(QFile::link(QDir(racine).filePath(u"a.b2i"_qs), QDir(racine).filePath(u"lien.b2i"_qs)));
        // Un tube nommé comme un fichier-élève n'est pas un fichier à lire.
        QCOMPARE(::mkfifo(QFile::encodeName(QDir(racine).filePath(u"B/tube.b2i"_qs)).constData(), 0600), 0);

        int dossiers = 0;
        QStringList trouves;
        const FinRecherche f = ChercherFichiers(
            racine, motif, [&] { return dossiers++ == dossiersAvantAnnulation; },
            [&](const QString &chemin) {
                trouves << QDir(racine).relativeFilePath(chemin);
                return trouves.size() != fichiersAvantArret;
            });
        QCOMPARE(trouves, attendus);
        QCOMPARE(int(f), fin);
    }

    void motif_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("motif");
        QTest::addColumn<bool>("repond");
        QTest::newRow("extension") << u"DUPONT Marie.b2i"_qs << u"*.b2i"_qs << true;
        QTest::newRow("majuscules") << u"DUPONT.B2I"_qs << u"*.b2i"_qs << true;
        QTest::newRow("autre extension") << u"notes.bak"_qs << u"*.b2i"_qs << false;
        QTest::newRow("extension plus longue") << u"notes.b2ix"_qs << u"*.b2i"_qs << false;
        QTest::newRow("point d'interrogation") << u"6A.txt"_qs << u"??.txt"_qs << true;
        QTest::newRow("blancs autour") << u"a.csv"_qs << u" *.txt ; *.csv "_qs << true;
        QTest::newRow("étoile seule") << u"sans extension"_qs << u"*"_qs << true;
        QTest::newRow("fin accentuée, majuscules") << u"ÉLÈVE.É"_qs << u"*.é"_qs << true;
        QTest::newRow("fin et crochets") << u"6B.txt"_qs << u"*.csv;[0-9]A.txt"_qs << false;
        QTest::newRow("crochets") << u"6A.txt"_qs << u"*.csv;[0-9]A.txt"_qs << true;
        QTest::newRow("étoile au milieu") << u"a.b2i.bak"_qs << u"*.b2i*"_qs << true;
    }
    void motif()
    {
        QFETCH(QString, nom);
        QFETCH(QString, motif);
        QFETCH(bool, repond);
        QCOMPARE(NomRepondAuMotif(nom, motif), repond);
    }
};

TESSERA_TEST_MAIN_CORE(TestFusion)
#include "test_fusion.moc"
