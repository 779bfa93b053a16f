// L'espace du professeur, côté sûreté du travail : le fichier global changé
// par un autre programme avant qu'on le remplace, le verrou qui réserve un
// fichier global à un professeur à la fois, les versions gardées qu'on
// restaure dans leur fichier, et la copie de récupération que le document
// écrit tant qu'il attend d'être enregistré, proposée au lancement suivant si
// la session s'est interrompue.

#include "workspace/frmsaisieprof.h"

#include "commun/curseur.h"
#include "commun/dialogues.h"
#include "model/compet.h"
#include "model/documentouvert.h"
#include "model/fichiertexte.h"
#include "model/sauvegardes.h"
#include "model/verrou.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// The title of every dialog box opened below.
const QString Titre = QStringLiteral("Tessera");

// Deux minutes ; les tests abrègent le délai.
int DelaiRecuperation()
{
    bool ok = false;
    // A missing, non-numeric, zero or negative value falls back to 120000 ms.
    const int essai = qEnvironmentVariableIntValue("TESSERA_DELAI_RECUPERATION", &ok);
    return ok && essai > 0 ? essai : 2 * 60 * 1000;
}

QString Quand(const QDateTime &quand)
{
    // Gives day, month, year and hours:minutes, for the recovery and kept-version questions.
    return quand.toString(QStringLiteral("dd/MM/yyyy à HH:mm"));
}

} // namespace

void frmSaisieProf::apresChargement()
{
    // Copies left from an earlier session are examined and offered before this document's own
    // recovery writing starts with its delay.
    proposerRecuperation();
    document_.activerRecuperation(DelaiRecuperation());
}

void frmSaisieProf::proposerRecuperation()
{
    const Recuperations recuperations = document_.examinerRecuperations();
    // The general message comes first, once, before any question about a copy.
    if (!recuperations.message.isEmpty())
        dialogues_.information(this, Titre, recuperations.message, Icone::Avertissement);
    // Copies are offered one at a time. A refusal sets the copy aside, denied file access leaves
    // it for the next launch, and a failed recovery reports the error; each of these moves on to
    // the next copy. The first successful recovery ends the loop.
    for (qsizetype k = 0; k < recuperations.aProposer.size(); ++k) {
        const CopieRecuperation &copie = recuperations.aProposer[k];
        // An empty original marks a document that was never saved, so there is no path to name.
        const QString nom = copie.original.isEmpty()
            ? QStringLiteral("un document jamais enregistré")
            : QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(copie.original));
        const QString question =
            QStringLiteral("Tessera s'est arrêté le %1 sans que les dernières modifications de %2 soient enregistrées. "
                           "Une copie de récupération les a gardées.\r\n\r\n"
                           "Rouvrir cette copie ? (Non : elle est mise de côté dans « %3 », sans être effacée.)")
                .arg(Quand(copie.quand), nom, QDir::toNativeSeparators(QFileInfo(copie.copie).absolutePath()));
        if (!dialogues_.question(this, Titre, question)) {
            document_.mettreRecuperationDeCote(copie);
            continue;
        }
        // Le fichier d'origine est peut-être ouvert ailleurs.
        const std::optional<Acces> acces =
            copie.original.isEmpty() ? std::optional<Acces>(Acces::Ecriture) : accesAuFichier(copie.original);
        if (!acces)
            continue;  // elle attend le prochain lancement
        CompteRendu cr;
        {
            // The block limits the busy cursor to the recovery call, so it is gone before any
            // dialog below.
            CurseurOccupe occupe;
            cr = document_.recuperer(copie, *acces);
        }
        // A CompteRendu that tests false is a failure; its message is shown as critical and the
        // remaining copies are still offered.
        if (!cr) {
            dialogues_.information(this, Titre, cr.message, Icone::Critique);
            continue;
        }
        if (!cr.message.isEmpty())
            dialogues_.information(this, Titre, cr.message);
        // Un seul document à la fois : les autres copies attendent.
        if (const qsizetype reste = recuperations.aProposer.size() - k - 1; reste > 0)
            dialogues_.information(this, Titre,
                                   QStringLiteral("%1 autre(s) copie(s) de récupération attendent : elles seront "
                                                  "proposées au prochain lancement de Tessera.")
                                       .arg(reste),
                                   Icone::Information);
        return;
    }
}

void frmSaisieProf::signalerRecuperationImpossible(const QString &message)
{
    // Jamais par-dessus une autre boîte ouverte : après elle.
    if (QApplication::activeModalWidget()) {
        // While any modal dialog is open, the method calls itself again every 500 ms; the message
        // is captured by value so it outlives the caller.
        QTimer::singleShot(500, this, [this, message] { signalerRecuperationImpossible(message); });
        return;
    }
    dialogues_.information(this, Titre, message, Icone::Avertissement);
}

bool frmSaisieProf::remplacementAccepte(const QString &chemin)
{
    // A lock held by someone else refuses the replacement outright, with no question asked.
    if (const auto verrou = document_.verrouDAutrui(chemin)) {
        dialogues_.information(this, Titre,
                               QStringLiteral("Le fichier %1 est ouvert %2 : il ne peut pas être remplacé. Choisissez "
                                              "un autre nom.")
                                   .arg(QDir::toNativeSeparators(chemin), DescriptionVerrou(*verrou, document_.instance())));
        return false;
    }
    // A file unchanged on disk since opening is replaced without asking.
    if (!document_.changeSurDisque(chemin))
        return true;
    // The question defaults to "No", so pressing Enter keeps the file.
    return dialogues_.question(this, Titre,
                               QStringLiteral("Le fichier %1 a été modifié par un autre programme depuis son ouverture. "
                                              "Le remplacer quand même ?")
                                   .arg(QDir::toNativeSeparators(chemin)),
                               Reponse::Non);
}

std::optional<Acces> frmSaisieProf::accesAuFichier(const QString &chemin)
{
    const auto verrou = document_.verrouDAutrui(chemin);
    // With no lock held by another user, full write access is granted without a question.
    if (!verrou)
        return Acces::Ecriture;
    QString texte = QStringLiteral("Le fichier « %1 » est déjà ouvert %2.\r\n\r\n"
                                   "L'ouvrir en lecture seule ? Vous pourrez le consulter, l'imprimer et l'enregistrer "
                                   "sous un autre nom, sans remplacer le sien.")
                        .arg(QDir::toNativeSeparators(chemin), DescriptionVerrou(*verrou, document_.instance()));
    // Jamais repris sans rien dire à un autre ordinateur : on ne sait pas
    // d'ici si Tessera y tourne encore.
    if (!verrou->detenteur.surCetOrdinateur())
        texte += QStringLiteral("\r\n\r\nSi Tessera ne tourne plus sur « %1 » (ordinateur arrêté brutalement), le "
                                "relancer sur cet ordinateur-là libère le fichier ; à défaut, effacez le fichier caché "
                                "« %2 », à côté de lui.")
                     .arg(verrou->detenteur.ordinateur, QFileInfo(CheminVerrou(chemin)).fileName());
    // Declining returns no access, and every caller then gives up; accepting opens the file
    // read-only.
    if (!dialogues_.question(this, Titre, texte))
        return std::nullopt;
    return Acces::LectureSeule;
}

CompteRendu frmSaisieProf::ouvrirFichierGlobal(const QString &chemin)
{
    // The result returned whenever the user declines: cancelled, with no message.
    const CompteRendu renonce{CompteRendu::Issue::Annule, QString()};
    // A file inside the kept-versions folder is never opened as itself; it is restored into its
    // original file.
    if (DansDossierVersions(chemin, DossierSauvegardes())) {
        // Une version gardée revient dans le fichier d'où elle vient ; le
        // dossier des versions n'est jamais le fichier de travail.
        const VersionGardee version = LireVersionGardee(chemin);
        const QString question = version.original.isEmpty()
            ? QStringLiteral("« %1 » est une version gardée dont on ne connaît plus le fichier d'origine (elle a été "
                             "gardée par une version précédente de Tessera).\r\n\r\n"
                             "La rouvrir comme un nouveau document, à enregistrer sous le nom de votre choix ?")
                  .arg(QFileInfo(chemin).fileName())
            : QStringLiteral("« %1 » est la version de « %2 » gardée le %3.\r\n\r\n"
                             "La rouvrir à la place du document ouvert ? Elle reviendra dans « %2 », qui ne sera "
                             "remplacé qu'à l'enregistrement.")
                  .arg(QFileInfo(chemin).fileName(), QDir::toNativeSeparators(version.original), Quand(version.quand));
        if (!dialogues_.question(this, Titre, question))
            return renonce;
        // Access is checked on the original file, not on the version. A version whose origin is
        // unknown opens as a new document with write access.
        const std::optional<Acces> acces =
            version.original.isEmpty() ? std::optional<Acces>(Acces::Ecriture) : accesAuFichier(version.original);
        if (!acces)
            return renonce;
        CurseurOccupe occupe;
        return document_.restaurerVersion(chemin, *acces);
    }
    const std::optional<Acces> acces = accesAuFichier(chemin);
    if (!acces)
        return renonce;
    CurseurOccupe occupe;
    // The second argument is empty for an ordinary file.
    return document_.ouvrir(chemin, std::nullopt, *acces);
}
