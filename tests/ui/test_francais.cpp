// Les boîtes standard de Qt que le programme ouvre parlent français, sous une
// locale française comme sous la locale C (lancé deux fois par CTest). Elles
// sont parcourues pour de vrai (boîtes de Qt, non natives hors écran) : pas un
// mot anglais dans leurs étiquettes, boutons, bulles, listes, en-têtes et cases.

#include "commun/dialogues.h"
#include "environnement.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Ce que Qt écrit quand sa traduction manque, ou quand il suit la locale C.
// « Type » n'y est pas : c'est aussi le mot français.
const QStringList MotsAnglais = {
    u"Folder"_qs, u"Name"_qs,    u"Size"_qs,    u"Date Modified"_qs, u"KiB"_qs,       u"Dec"_qs,
    u"Cancel"_qs, u"Open"_qs,    u"Save"_qs,    u"Look in"_qs,       u"File name"_qs, u"Files of type"_qs,
    u"Yes"_qs,    u"No"_qs,      u"Drive"_qs,   u"Unknown"_qs,
};

// Les textes que montre une boîte, raccourcis (&) ôtés.
QStringList Textes(QWidget *boite)
{
    QStringList textes;
    for (QWidget *w : boite->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(boite))
            continue;
        textes << w->toolTip() << w->accessibleName();
        if (auto *etiquette = qobject_cast<QLabel *>(w))
            textes << etiquette->text();
        if (auto *bouton = qobject_cast<QAbstractButton *>(w))
            textes << bouton->text();
        if (auto *liste = qobject_cast<QComboBox *>(w))
            for (int k = 0; k < liste->count(); ++k)
                textes << liste->itemText(k);
        if (auto *vue = qobject_cast<QAbstractItemView *>(w)) {
            const QAbstractItemModel *modele = vue->model();
            const QModelIndex racine = vue->rootIndex();
            for (int colonne = 0; colonne < modele->columnCount(racine); ++colonne)
                textes << modele->headerData(colonne, Qt::Horizontal).toString();
            for (int ligne = 0; ligne < modele->rowCount(racine); ++ligne)
                for (int colonne = 0; colonne < modele->columnCount(racine); ++colonne) {
                    const QModelIndex index = modele->index(ligne, colonne, racine);
                    textes << index.data().toString() << index.data(Qt::ToolTipRole).toString();
                }
        }
    }
    textes.replaceInStrings(u"&"_qs, QString());
    textes.removeAll(QString());
    textes.removeDuplicates();
    return textes;
}

QStringList Anglais(const QStringList &textes)
{
    QStringList trouves;
    for (const QString &mot : MotsAnglais) {
        const QRegularExpression entier(u"\\b"_qs + QRegularExpression::escape(mot) + u"\\b"_qs);
        for (const QString &texte : textes)
            if (texte.contains(entier))
                trouves << mot + u" dans « "_qs + texte + u" »"_qs;
    }
    return trouves;
}

// La ligne de `nom` dans la vue détaillée d'une boîte de fichiers, colonne par colonne.
QStringList Ligne(QFileDialog *boite, const QString &nom)
{
    for (auto *vue : boite->findChildren<QAbstractItemView *>()) {
        if (!vue->isVisibleTo(boite) || vue->model()->columnCount(vue->rootIndex()) < 4)
            continue;
        const QModelIndex racine = vue->rootIndex();
        for (int ligne = 0; ligne < vue->model()->rowCount(racine); ++ligne)
            if (vue->model()->index(ligne, 0, racine).data().toString() == nom) {
                QStringList colonnes;
                for (int colonne = 0; colonne < 4; ++colonne)
                    colonnes << vue->model()->index(ligne, colonne, racine).data().toString();
                return colonnes;
            }
    }
    return {};
}

} // namespace

class TestFrancais : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;
    DialoguesQt dialogues_;
    const QDateTime date_ = QDateTime(QDate(2013, 12, 9), QTime(10, 30));

private slots:
    void initTestCase()
    {
        // Un dossier et un fichier de 5000 octets daté d'un mois de décembre.
        QVERIFY(QDir(dossier_.path()).mkdir(u"Classes"_qs));
        QFile fichier(QDir(dossier_.path()).filePath(u"notes.b2i"_qs));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(QByteArray(5000, 'x'));
        fichier.close();
        QVERIFY(fichier.open(QIODevice::ReadWrite));
        QVERIFY(fichier.setFileTime(date_, QFileDevice::FileModificationTime));
    }

    void boites_data()
    {
        QTest::addColumn<QString>("boite");
        for (const char *nom : {"ouvrir", "enregistrer", "question"})
            QTest::newRow(nom) << QString::fromLatin1(nom);
    }

    void boites()
    {
        QFETCH(QString, boite);
        QStringList textes, dossier, fichier;
        bool vue = false;
        // La boîte est modale : lue depuis sa propre boucle, puis fermée.
        QTimer::singleShot(0, this, [&] {
            QWidget *active = QApplication::activeModalWidget();
            if (!active)
                return;
            if (auto *fichiers = qobject_cast<QFileDialog *>(active)) {
                // La vue détaillée, où se lisent le type, la taille et la date.
                if (auto *detail = fichiers->findChild<QToolButton *>(u"detailModeButton"_qs)) {
                    detail->click();
                    vue = QTest::qWaitFor([&] { return !Ligne(fichiers, u"notes.b2i"_qs).isEmpty(); }, 5000);
                }
                dossier = Ligne(fichiers, u"Classes"_qs);
                fichier = Ligne(fichiers, u"notes.b2i"_qs);
            }
            textes = Textes(active);
            qobject_cast<QDialog *>(active)->reject();
        });
        if (boite == u"ouvrir"_qs)
            dialogues_.fichierAOuvrir(nullptr, u"Ouvrir"_qs, dossier_.path(),
                                      {u"Fichier global (*.b2i)"_qs, u"Tous les fichiers (*)"_qs}, nullptr);
        else if (boite == u"enregistrer"_qs)
            dialogues_.fichierAEnregistrer(nullptr, u"Enregistrer"_qs, dossier_.path(), u"classes.b2i"_qs,
                                           u"Fichier global (*.b2i)"_qs, u"b2i"_qs);
        else
            dialogues_.message(nullptr, u"Tessera"_qs, u"Enregistrer les modifications ?"_qs, Icone::Question,
                               Boutons::OuiNonAnnuler, Reponse::Oui);
        QVERIFY(!textes.isEmpty());
        const QStringList anglais = Anglais(textes);
        QVERIFY2(anglais.isEmpty(), qPrintable(anglais.join(u'\n')));
        if (boite == u"question"_qs) {
            for (const QString &bouton : {u"Oui"_qs, u"Non"_qs, u"Annuler"_qs})
                QVERIFY2(textes.contains(bouton), qPrintable(textes.join(u" | "_qs)));
            return;
        }
        // La boîte de Qt, pas celle du bureau : ses contrôles se lisent.
        QVERIFY(vue);
        const QLocale francais(QLocale::French, QLocale::France);
        QCOMPARE(dossier.value(2), u"Dossier"_qs);
        QCOMPARE(fichier.value(1), francais.formattedDataSize(5000));
        QCOMPARE(fichier.value(3), francais.toString(date_, QLocale::ShortFormat));
        QVERIFY2(textes.contains(boite == u"ouvrir"_qs ? u"Ouvrir"_qs : u"Enregistrer"_qs),
                 qPrintable(textes.join(u" | "_qs)));
    }
};

TESSERA_TEST_MAIN(TestFrancais)
#include "test_francais.moc"
