#include "environnement.h"
#include "model/document.h"
#include "model/fichierglobal.h"
#include "model/sauvegardes.h"
#include "outils.h"

#include <QtTest>

class TestSauvegardes : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;
    QString chemin(const QString &nom) const { return QDir(dossier_.path()).filePath(nom); }

    static void Dater(const QString &chemin, qint64 secondes)
    {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadWrite)
            || !f.setFileTime(QDateTime::currentDateTime().addSecs(secondes), QFileDevice::FileModificationTime))
            qFatal("date de %s", qPrintable(chemin));
    }

private slots:
    void changeSurLeDisque()
    {
        const QString f = EcrireFichierTest(dossier_, u"partage.b2i"_qs, "un");
        const EtatFichier connu = LireEtatFichier(f);
        QVERIFY(connu.estConnu());
        QVERIFY(!FichierChangeDepuis(connu, f));
        // Un autre programme le réécrit : la taille change (et la date).
        EcrireFichierTest(dossier_, u"partage.b2i"_qs, "deux octets de plus");
        QVERIFY(FichierChangeDepuis(connu, f));
        // Un fichier qu'on n'a jamais relevé, ou qui n'existe plus, ne demande rien.
        QVERIFY(!FichierChangeDepuis(EtatFichier{}, f));
        QVERIFY(!FichierChangeDepuis(connu, chemin(u"absent.b2i"_qs)));
    }

    void dixVersionsGardees()
    {
        const QString f = EcrireFichierTest(dossier_, u"classes.b2i"_qs, "version 0");
        const QString versions = chemin(u"sauvegardes"_qs);
        const QDateTime debut(QDate(2026, 12, 12), QTime(8, 0));
        for (int k = 1; k <= 11; ++k) {
            QVERIFY(GarderVersionPrecedente(f, versions, debut.addSecs(60 * k)));
            EcrireFichierTest(dossier_, u"classes.b2i"_qs, "version " + QByteArray::number(k));
        }
        const QStringList gardees = VersionsGardees(f, versions);
        QCOMPARE(gardees.size(), 10);
        // La plus ancienne (version 0, 08:01) est partie ; la plus récente est la 10.
        QVERIFY(gardees.first().endsWith(u"classes-2026-12-12_08-11-00-000.b2i"_qs));
        QCOMPARE(LireFichierTest(gardees.first()), QByteArray("version 10"));
        QCOMPARE(LireFichierTest(gardees.last()), QByteArray("version 1"));
        // Les versions d'un autre fichier ne se mêlent pas à celles-ci.
        const QString autre = EcrireFichierTest(dossier_, u"classes-3A.b2i"_qs, "autre");
        QVERIFY(GarderVersionPrecedente(autre, versions, debut));
        QCOMPARE(VersionsGardees(f, versions).size(), 10);
        // Rien à garder pour un fichier qui n'existe pas encore.
        QVERIFY(GarderVersionPrecedente(chemin(u"nouveau.b2i"_qs), versions, debut));
    }

    void recuperation()
    {
        const QString dossier = chemin(u"recuperation"_qs);
        const QString original = EcrireFichierTest(dossier_, u"annee.b2i"_qs, "enregistré");
        QVERIFY(!RecuperationEnAttente(dossier));
        // La copie, écrite après le dernier enregistrement, attend.
        Dater(original, -60);
        QVERIFY(EcrireRecuperation(dossier, "copie", original, QDateTime::currentDateTime()));
        auto attente = RecuperationEnAttente(dossier);
        QVERIFY(attente);
        QCOMPARE(attente->original, original);
        QCOMPARE(LireFichierTest(attente->copie), QByteArray("copie"));
        // Enregistré depuis : plus rien à proposer.
        Dater(original, 60);
        QVERIFY(!RecuperationEnAttente(dossier));
        // « Non » met la copie de côté, sans l'effacer.
        Dater(original, -120);
        const QString deCote = MettreRecuperationDeCote(dossier);
        QVERIFY(!deCote.isEmpty());
        QCOMPARE(LireFichierTest(deCote), QByteArray("copie"));
        QVERIFY(!RecuperationEnAttente(dossier));
        // Une fin propre l'efface.
        QVERIFY(EcrireRecuperation(dossier, "copie", QString(), QDateTime::currentDateTime()));
        QVERIFY(RecuperationEnAttente(dossier));
        SupprimerRecuperation(dossier);
        QVERIFY(!RecuperationEnAttente(dossier));
    }

    void contenuProgressif()
    {
        // Par morceaux, le même contenu que l'enregistrement d'un coup.
        Compet c;
        c.FichierCompet = u"RudoZ2u.txt"_qs;
        c.NbCompet = 3;
        Tableau1<Eleve> eleves;
        for (int k = 1; k <= 7; ++k)
            eleves.ajouter(NouvelEleve(u"3A"_qs, u"N%1"_qs.arg(k), u"Prénom"_qs, QString()));
        eleves[3].Maitrise[2] = Oui;
        RemplacerEleves(c, std::move(eleves));
        QVERIFY(EcrireFichierGlobal(c, chemin(u"entier.b2i"_qs)));
        ContenuProgressif progressif(c);
        int morceaux = 1;
        while (!progressif.avancer(c, 3))
            ++morceaux;
        QCOMPARE(morceaux, 3);
        QCOMPARE(progressif.contenu(), LireFichierTest(chemin(u"entier.b2i"_qs)));
    }
};

TESSERA_TEST_MAIN_CORE(TestSauvegardes)
#include "test_sauvegardes.moc"
