#include "fichiertexte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

QString NomAffiche(const QString &chemin)
{
    return QDir::toNativeSeparators(chemin);
}

CompteRendu LireOctets(const QString &chemin, QByteArray &octets)
{
    const QFileInfo info(chemin);
    if (chemin.isEmpty() || !info.exists()) {
        CompteRendu cr = CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » est introuvable.").arg(NomAffiche(chemin)));
        cr.introuvable = true;
        return cr;
    }
    if (info.isDir())
        return CompteRendu::echec(
            QStringLiteral("« %1 » est un dossier et non un fichier.").arg(NomAffiche(chemin)));
    if (info.size() > TailleMaxFichier)
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » est trop volumineux (%2 Mo) pour être un fichier de Tessera.")
                .arg(NomAffiche(chemin))
                .arg(info.size() / (1024 * 1024)));
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » ne peut pas être lu : vérifiez les droits d'accès.")
                .arg(NomAffiche(chemin)));
    octets = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError)
        return CompteRendu::echec(
            QStringLiteral("Erreur de lecture du fichier « %1 ».").arg(NomAffiche(chemin)));
    if (std::memchr(octets.constData(), '\0', static_cast<size_t>(octets.size())) != nullptr)
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » n'est pas un fichier texte.").arg(NomAffiche(chemin)));
    return {};
}

CompteRendu DecouperLignes(const QString &chemin, QByteArrayView octets,
                           std::vector<QByteArrayView> &lignes)
{
    lignes.clear();
    const char *p = octets.data() + LongueurBom(octets);
    const char *fin = octets.data() + octets.size();
    if (p >= fin)
        return {};
    // Fins de ligne CR LF ou LF ; un fichier sans aucun LF est coupé sur les CR
    // (anciens fichiers Macintosh).
    const char fdl = std::memchr(p, '\n', size_t(fin - p)) ? '\n' : '\r';
    while (p < fin) {
        const char *q = static_cast<const char *>(std::memchr(p, fdl, size_t(fin - p)));
        const char *finLigne = q ? q : fin;
        const char *suivante = q ? q + 1 : fin;
        if (fdl == '\n' && finLigne > p && finLigne[-1] == '\r')
            --finLigne;
        if (finLigne - p > LongueurMaxLigne)
            return CompteRendu::echec(
                QStringLiteral("Le fichier « %1 » contient une ligne de plus d'un million de caractères : "
                               "ce n'est pas un fichier de Tessera.")
                    .arg(NomAffiche(chemin)));
        lignes.emplace_back(p, finLigne - p);
        p = suivante;
    }
    return {};
}

CompteRendu LireLignes(const QString &chemin, FichierLu &lu)
{
    if (CompteRendu cr = LireOctets(chemin, lu.octets); !cr)
        return cr;
    if (CompteRendu cr = DecouperLignes(chemin, lu.octets, lu.lignes); !cr)
        return cr;
    lu.encodage = DetecterEncodage(lu.octets);
    return {};
}

QByteArrayView SansBlancsFin(QByteArrayView ligne)
{
    qsizetype n = ligne.size();
    while (n > 0 && ligne[n - 1] == ' ')
        --n;
    return ligne.first(n);
}

QByteArrayView SansBlancs(QByteArrayView ligne)
{
    ligne = SansBlancsFin(ligne);
    qsizetype debut = 0;
    while (debut < ligne.size() && ligne[debut] == ' ')
        ++debut;
    return ligne.sliced(debut);
}

CompteRendu EcrireFichierTexte(const QString &chemin, const QByteArray &contenu)
{
    const QString nom = NomAffiche(chemin);
    if (QFileInfo(chemin).isDir())
        return CompteRendu::echec(
            QStringLiteral("Impossible d'enregistrer « %1 » : c'est un dossier.").arg(nom));
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return CompteRendu::echec(
            QStringLiteral("Impossible d'enregistrer « %1 » : le dossier n'existe pas "
                           "ou n'est pas accessible en écriture.")
                .arg(nom));
    if (fichier.write(contenu) != contenu.size() || !fichier.commit())
        return CompteRendu::echec(
            QStringLiteral("L'enregistrement de « %1 » a échoué (disque plein ou retiré ?). "
                           "Le fichier précédent est intact.")
                .arg(nom));
    return {};
}

bool NomFichierInutilisable(const QString &chemin)
{
    return QFileInfo(chemin).fileName().startsWith(u'.');
}
