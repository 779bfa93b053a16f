/*
 * Builds a folder picker from a volume combo and a tree over a QFileSystemModel limited to
 * directories and drives, and keeps the two in step. Picking a volume calls choisir on its root,
 * and moving the tree's current item updates dossier_ and shows that folder's volume in the combo.
 * Each change of the chosen folder is announced through dossierChange, once per distinct path. A
 * single-shot timer recentres the current item after each batch the model loads, until a key,
 * click or wheel in the tree clears aCentrer_.
 */
#include "exchange/choixdossier.h"

#include "commun/nommer.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>

namespace {

// Les systèmes de fichiers du système lui-même ne sont pas des volumes où
// ranger des fichiers-élèves ; les supports amovibles (/media, /run/media) le sont.
bool VolumeUtile(const QStorageInfo &v)
{
    // A volume that is not valid or not ready is never listed.
    if (!v.isValid() || !v.isReady())
        return false;
    const QString racine = v.rootPath();
    if (racine == QDir::rootPath())
        return true;
    // Removable media under /run/media are accepted here, before the /run prefix below would
    // reject them.
    if (racine.startsWith(QStringLiteral("/run/media/")))
        return true;
    for (const char *prefixe : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot"}) {
        const QString p = QString::fromLatin1(prefixe);
        // A prefix matches only whole path components: /dev and /dev/shm are rejected, while
        // /devoirs is kept.
        if (racine == p || racine.startsWith(p + u'/'))
            return false;
    }
    return true;
}

QString TexteVolume(const QStorageInfo &v)
{
    const QString racine = QDir::toNativeSeparators(v.rootPath());
    const QString nom = v.displayName();
    // With root « /media/cle » and display name « CLE », this gives « /media/cle  (CLE) ». When
    // the name is empty or just repeats the root path, only the native root is shown.
    return nom.isEmpty() || nom == v.rootPath() ? racine : QStringLiteral("%1  (%2)").arg(racine, nom);
}

} // namespace

ChoixDossier::ChoixDossier(QWidget *parent) : QObject(parent)
{
    drvList_ = Nommer(new QComboBox(parent), QStringLiteral("drvList"));
    // The combo sizes itself to about 16 characters rather than to its longest volume label.
    drvList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    drvList_->setMinimumContentsLength(16);
    drvList_->setAccessibleName(QStringLiteral("Volume"));

    modele_ = new QFileSystemModel(this);
    modele_->setObjectName(QStringLiteral("modeleDossiers"));
    // Without QDir::Hidden, hidden folders are left out, and files are never listed.
    modele_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modele_->setReadOnly(true);
    modele_->setRootPath(QDir::rootPath());

    dirList_ = Nommer(new QTreeView(parent), QStringLiteral("dirList"));
    dirList_->setModel(modele_);
    dirList_->setHeaderHidden(true);
    // Every column after the first is hidden, leaving only the names.
    for (int colonne = 1; colonne < modele_->columnCount(); ++colonne)
        dirList_->hideColumn(colonne);
    dirList_->setSelectionMode(QAbstractItemView::SingleSelection);
    dirList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dirList_->setUniformRowHeights(true);
    // La colonne des noms s'élargit avec les dossiers dépliés : une barre
    // horizontale plutôt que des noms coupés.
    dirList_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    dirList_->header()->setStretchLastSection(false);
    dirList_->setAccessibleName(QStringLiteral("Dossiers"));

    remplirVolumes();
    // Le modèle lit les dossiers en arrière-plan et range leurs lignes par
    // lots : le dossier choisi n'a sa place définitive qu'une fois tout cela
    // passé. On le recentre donc après chaque lot, jusqu'à ce que
    // l'utilisateur prenne la main dans l'arbre.
    centrage_ = new QTimer(this);
    centrage_->setSingleShot(true);
    // 50 ms folds the burst of signals from one load into a single scroll.
    centrage_->setInterval(50);
    connect(centrage_, &QTimer::timeout, this, &ChoixDossier::montrerDossier);
    const auto recentrer = [this] {
        if (aCentrer_)
            centrage_->start();
    };
    connect(modele_, &QFileSystemModel::directoryLoaded, this, recentrer);
    connect(modele_, &QFileSystemModel::rowsInserted, this, recentrer);
    connect(modele_, &QFileSystemModel::layoutChanged, this, recentrer);
    // Avant d'être affiché, l'arbre n'a pas de taille : rien à centrer.
    dirList_->installEventFilter(this);
    dirList_->viewport()->installEventFilter(this);
    dirList_->verticalScrollBar()->installEventFilter(this);
    connect(drvList_, &QComboBox::activated, this, &ChoixDossier::volumeChoisi);
    // This connection must follow setModel, because the view's selection model is created for that
    // model.
    connect(dirList_->selectionModel(), &QItemSelectionModel::currentChanged, this, &ChoixDossier::courantChange);
}

void ChoixDossier::remplirVolumes()
{
    // Each item carries its volume's root path as data, which montrerVolume and volumeChoisi look
    // up.
    drvList_->clear();
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (VolumeUtile(v))
            drvList_->addItem(TexteVolume(v), v.rootPath());
    // The root is inserted first when the listing left it out, so the combo always offers it.
    if (drvList_->findData(QDir::rootPath()) < 0)
        drvList_->insertItem(0, QDir::toNativeSeparators(QDir::rootPath()), QDir::rootPath());
}

void ChoixDossier::montrerVolume(const QString &dossier)
{
    const QStorageInfo volume(dossier);
    // A path with no valid volume falls back to the root. A volume missing from the list, such as
    // one VolumeUtile rejected, is appended so the combo can still show it.
    const QString racine = volume.isValid() ? volume.rootPath() : QDir::rootPath();
    int index = drvList_->findData(racine);
    if (index < 0) {
        drvList_->addItem(TexteVolume(volume), racine);
        index = drvList_->count() - 1;
    }
    drvList_->setCurrentIndex(index);
}

void ChoixDossier::choisir(const QString &dossier)
{
    // The path is made absolute and cleaned to match the model's form; a folder the model gives no
    // index for changes nothing.
    const QModelIndex index = modele_->index(QDir::cleanPath(QFileInfo(dossier).absoluteFilePath()));
    if (!index.isValid())
        return;
    // Recentring is armed again for each choice made by code, until the user acts in the tree.
    aCentrer_ = true;
    // setCurrentIndex usually fires courantChange, which already stores the path and emits. The
    // test below then finds it equal and emits no second time.
    dirList_->setCurrentIndex(index);
    dirList_->expand(index);
    dirList_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // Même quand l'arbre était déjà sur ce dossier.
    if (dossier_ != modele_->filePath(index)) {
        dossier_ = modele_->filePath(index);
        emit dossierChange(dossier_);
    }
    montrerVolume(dossier_);
}

void ChoixDossier::montrerDossier()
{
    const QModelIndex index = dirList_->currentIndex();
    if (!index.isValid())
        return;
    // The view scrolls to whatever is current when the timer fires, not to the folder last passed
    // to choisir.
    dirList_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

bool ChoixDossier::eventFilter(QObject *objet, QEvent *evenement)
{
    switch (evenement->type()) {
    case QEvent::Show:
        // Only the tree's own Show arms the timer; Show events for the viewport or scroll bar are
        // ignored.
        if (objet == dirList_ && aCentrer_)
            centrage_->start();
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        // Any key, click or wheel on the watched widgets stops automatic recentring. Returning the
        // base result lets each event still reach its target.
        aCentrer_ = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(objet, evenement);
}

void ChoixDossier::effacer()
{
    // Clearing the selection model also drops the current index, so courantChange may already have
    // emitted the empty path; in that case the test below emits nothing.
    dirList_->selectionModel()->clear();
    if (!dossier_.isEmpty()) {
        dossier_.clear();
        emit dossierChange(dossier_);
    }
}

void ChoixDossier::volumeChoisi(int index)
{
    const QString racine = drvList_->itemData(index).toString();
    // A root that is no longer a directory, for instance a medium removed since the list was
    // filled, is ignored.
    if (QFileInfo(racine).isDir())
        choisir(racine);
}

void ChoixDossier::courantChange()
{
    const QModelIndex index = dirList_->currentIndex();
    // An invalid current index gives an empty path, which is emitted but leaves the volume combo
    // as it is.
    const QString dossier = index.isValid() ? modele_->filePath(index) : QString();
    if (dossier == dossier_)
        return;
    dossier_ = dossier;
    if (!dossier_.isEmpty())
        montrerVolume(dossier_);
    emit dossierChange(dossier_);
}
