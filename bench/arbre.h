#pragma once

// L'arbre où les élèves rangent leurs fichiers, pour mesurer la recherche :
// 20 dossiers de classe de 24 sous-dossiers (500 dossiers) ; 10 fichiers
// vides dans chacun, dont un sur dix d'un autre type (5000 fichiers, 4500
// « .b2i »).

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>

inline void PreparerArbre(const QString &arbre)
{
    QDir(arbre).removeRecursively();
    const auto remplir = [](const QString &dossier) {
        QDir().mkpath(dossier);
        for (int k = 0; k < 10; ++k) {
            QFile f(QDir(dossier).filePath(QStringLiteral("NOM%1 Prénom.%2").arg(k).arg(k == 9 ? u"bak"_qs : u"b2i"_qs)));
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
        }
    };
    for (int a = 0; a < 20; ++a) {
        const QString haut = QDir(arbre).filePath(QStringLiteral("classe%1").arg(a));
        remplir(haut);
        for (int b = 0; b < 24; ++b)
            remplir(QDir(haut).filePath(QStringLiteral("groupe%1").arg(b)));
    }
}
