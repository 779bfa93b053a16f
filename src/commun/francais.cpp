#include "commun/francais.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <cstring>

namespace {

// Ce que qtbase_fr ne traduit pas et que les boîtes de fichiers montrent : le
// type d'un dossier, d'un disque, d'un lien (Qt 6 a déplacé ces textes dans
// un contexte que la traduction ne connaît pas encore).
struct Traduction
{
    const char *contexte;
    const char *source;
    const char16_t *francais;
};

constexpr Traduction Complements[] = {
    {"QAbstractFileIconProvider", "Folder", u"Dossier"},
    {"QAbstractFileIconProvider", "File Folder", u"Dossier"},
    {"QAbstractFileIconProvider", "Drive", u"Disque"},
    {"QAbstractFileIconProvider", "File", u"Fichier"},
    {"QAbstractFileIconProvider", "Shortcut", u"Raccourci"},
    {"QAbstractFileIconProvider", "Alias", u"Alias"},
    {"QAbstractFileIconProvider", "Unknown", u"Inconnu"},
};

class TraductionComplementaire : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *contexte, const char *source, const char * /*desambiguisation*/,
                      int /*n*/) const override
    {
        if (!contexte || !source)
            return QString();
        for (const Traduction &t : Complements)
            if (std::strcmp(contexte, t.contexte) == 0 && std::strcmp(source, t.source) == 0)
                return QString::fromUtf16(t.francais);
        return QString();
    }

    bool isEmpty() const override { return false; }
};

class ColonnesFrancaises : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *fichiers = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !fichiers || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == 1)
            return fichiers->isDir(source) ? QString() : QLocale().formattedDataSize(fichiers->size(source));
        return QLocale().toString(fichiers->lastModified(source), QLocale::ShortFormat);
    }
};

} // namespace

void InstallerFrancais()
{
    static QPointer<QTranslator> complement;
    if (complement)
        return;
    // Sans le fichier de Qt, ses boîtes restent en anglais, sauf nos compléments.
    auto *qt = new QTranslator(qApp);
    if (qt->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    // Installé après : consulté avant qtbase_fr.
    complement = new TraductionComplementaire(qApp);
    QApplication::installTranslator(complement);
    // La locale C n'est le choix de personne (intégration continue, images
    // d'établissement) : le français, plutôt que des dates et des tailles en anglais.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void FranciserBoiteFichiers(QFileDialog &boite)
{
    boite.setProxyModel(new ColonnesFrancaises(&boite));
}
