#pragma once

#include <QDesktopServices>
#include <QUrl>

#include <functional>

// Ouvre un document, un courrier ou une page web avec le programme que le
// système associe à ce lien. Le résultat n'est pas vérifié : ce qui suit
// l'ouverture est l'affaire du système. Les tests mettent le leur à la place.
using OuvreurDocuments = std::function<void(const QUrl &)>;

inline void OuvrirParLeSysteme(const QUrl &lien)
{
    QDesktopServices::openUrl(lien);
}
