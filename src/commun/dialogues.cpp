/*
 * Implements the Dialogues interface with Qt's own modal boxes. Each method builds a box on the
 * stack, sets it up, runs exec() and turns the outcome into the interface's plain return value: an
 * empty string or nullopt when the user cancels. File boxes get their size and date columns in
 * French through FranciserBoiteFichiers before they are shown. The printer choice hands over to
 * BoiteImprimante, fed with ImprimantesDuSysteme().
 */
#include "commun/dialogues.h"

#include "commun/boiteimprimante.h"
#include "commun/francais.h"
#include "model/sauvegardes.h"

#include <QFileDialog>
#include <QUrl>
#include <QFontDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

Reponse DialoguesQt::message(QWidget *parent, const QString &titre, const QString &texte, Icone icone,
                             Boutons boutons, Reponse parDefaut)
{
    QMessageBox boite(parent);
    boite.setWindowTitle(titre);
    // Callers write line breaks as CR LF, so each pair is collapsed to a single LF and the box
    // sees one break per line.
    QString affiche = texte;
    affiche.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Les messages citent des noms lus dans les fichiers : jamais interprétés comme du HTML.
    boite.setTextFormat(Qt::PlainText);
    boite.setText(affiche);
    switch (icone) {
    case Icone::Aucune: boite.setIcon(QMessageBox::NoIcon); break;
    case Icone::Information: boite.setIcon(QMessageBox::Information); break;
    case Icone::Avertissement: boite.setIcon(QMessageBox::Warning); break;
    case Icone::Critique: boite.setIcon(QMessageBox::Critical); break;
    case Icone::Question: boite.setIcon(QMessageBox::Question); break;
    }
    switch (boutons) {
    case Boutons::Ok: boite.setStandardButtons(QMessageBox::Ok); break;
    case Boutons::OuiNon: boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Boutons::OuiNonAnnuler:
        boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (parDefaut) {
    case Reponse::Ok: boite.setDefaultButton(QMessageBox::Ok); break;
    case Reponse::Oui: boite.setDefaultButton(QMessageBox::Yes); break;
    case Reponse::Non: boite.setDefaultButton(QMessageBox::No); break;
    case Reponse::Annuler: boite.setDefaultButton(QMessageBox::Cancel); break;
    }
    // Yes, No and Cancel map one to one.
    switch (boite.exec()) {
    case QMessageBox::Yes: return Reponse::Oui;
    case QMessageBox::No: return Reponse::Non;
    case QMessageBox::Cancel: return Reponse::Annuler;
    // Any other result maps to Ok for an Ok-only box and to Annuler for the others. For example, a
    // Boutons::Ok box that returns QMessageBox::Ok lands here and gives Reponse::Ok.
    default: return boutons == Boutons::Ok ? Reponse::Ok : Reponse::Annuler;
    }
}

QString DialoguesQt::fichierAEnregistrer(QWidget *parent, const QString &titre, const QString &dossier,
                                         const QString &nomPropose, const QString &filtre, const QString &extension)
{
    QFileDialog boite(parent, titre, dossier, filtre);
    FranciserBoiteFichiers(boite);
    boite.setAcceptMode(QFileDialog::AcceptSave);
    boite.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets `extension` appended, so « notes » becomes «
    // notes.b2i » when the extension is b2i.
    boite.setDefaultSuffix(extension);
    // With the option explicitly off, the save box asks before overwriting an existing file.
    boite.setOption(QFileDialog::DontConfirmOverwrite, false);
    // Le nom seul, relatif au dossier : un chemin entier dont le dossier
    // manque finirait, privé de son « / », dans la case du nom.
    if (!nomPropose.isEmpty())
        boite.selectFile(nomPropose);
    // An accepted box with nothing selected counts as a cancel, so callers only have to test for
    // an empty string.
    if (boite.exec() != QDialog::Accepted || boite.selectedFiles().isEmpty())
        return QString();
    return boite.selectedFiles().constFirst();
}

QString DialoguesQt::fichierAOuvrir(QWidget *parent, const QString &titre, const QString &dossier,
                                    const QStringList &filtres, int *filtreChoisi)
{
    QFileDialog boite(parent, titre, dossier);
    FranciserBoiteFichiers(boite);
    boite.setAcceptMode(QFileDialog::AcceptOpen);
    boite.setFileMode(QFileDialog::ExistingFile);
    boite.setNameFilters(filtres);
    // Les versions précédentes gardées à chaque enregistrement, à portée de clic.
    if (QFileInfo(DossierSauvegardes()).isDir())
        boite.setSidebarUrls(boite.sidebarUrls() << QUrl::fromLocalFile(DossierSauvegardes()));
    // The first filter is preselected, as the interface promises; with no filters, nothing is
    // preselected.
    if (!filtres.isEmpty())
        boite.selectNameFilter(filtres.constFirst());
    if (boite.exec() != QDialog::Accepted || boite.selectedFiles().isEmpty())
        return QString();
    if (filtreChoisi) {
        // La boîte rend le filtre tel qu'elle l'a montré (blancs resserrés) :
        // on le retrouve sans tenir compte des blancs.
        const QString choisi = boite.selectedNameFilter().simplified();
        *filtreChoisi = -1;
        // The loop stops at the first match. Choosing the second of « Images (*.png) » and «
        // Images PNG (*.png) » gives 1, and a filter that matches none leaves -1.
        for (qsizetype k = 0; k < filtres.size() && *filtreChoisi < 0; ++k)
            if (filtres.at(k).simplified() == choisi)
                *filtreChoisi = int(k);
    }
    return boite.selectedFiles().constFirst();
}

QString DialoguesQt::saisirTexte(QWidget *parent, const QString &titre, const QString &invite,
                                 const QString &proposition)
{
    QInputDialog boite(parent);
    boite.setWindowTitle(titre);
    boite.setLabelText(invite);
    boite.setInputMode(QInputDialog::TextInput);
    boite.setTextValue(proposition);
    // The captions are fixed here and do not depend on any installed translator.
    boite.setOkButtonText(QStringLiteral("OK"));
    boite.setCancelButtonText(QStringLiteral("Annuler"));
    // The line edit inside the box takes the prompt as its accessible name; the lookup is tested
    // because the child might not be found.
    if (auto *saisie = boite.findChild<QLineEdit *>())
        saisie->setAccessibleName(invite);
    if (boite.exec() != QDialog::Accepted)
        return QString();
    // The text is returned untrimmed, and an empty entry cannot be told apart from a cancel.
    return boite.textValue();
}

std::optional<QFont> DialoguesQt::choisirPolice(QWidget *parent, const QString &titre, const QFont &initiale)
{
    QFontDialog boite(initiale, parent);
    boite.setWindowTitle(titre);
    // Polices vectorielles seulement : elles se dessinent pareil à l'écran et sur papier.
    boite.setOption(QFontDialog::ScalableFonts, true);
    // Cancelling gives nullopt; only an accepted box yields a font.
    if (boite.exec() != QDialog::Accepted)
        return std::nullopt;
    return boite.selectedFont();
}

QString DialoguesQt::choisirImprimante(QWidget *parent, const QString &titre, const QString &actuelle)
{
    // The printer list is read from the system each time the box opens, and `actuelle` is handed
    // on so the box can preselect it.
    BoiteImprimante boite(ImprimantesDuSysteme(), actuelle, parent);
    boite.setWindowTitle(titre);
    // Even an accepted box can give an empty name when choisie() has none.
    if (boite.exec() != QDialog::Accepted)
        return QString();
    return boite.choisie();
}
