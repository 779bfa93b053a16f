#include "commun/accessibilite.h"

#include <QAccessibleWidget>
#include <QDialog>

namespace {

QAccessibleInterface *Fabrique(const QString &classe, QObject *objet)
{
    // Les fenêtres du programme (frmDem2, frmSaisieProf...) dérivent de
    // QWidget : sans cela, elles se présentent comme un simple « remplissage ».
    if (classe.startsWith(QStringLiteral("frm"))) {
        auto *fenetre = qobject_cast<QWidget *>(objet);
        if (fenetre && fenetre->isWindow())
            return new QAccessibleWidget(fenetre, qobject_cast<QDialog *>(fenetre) ? QAccessible::Dialog
                                                                                  : QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void InstallerAccessibilite()
{
    static bool installee = false;
    if (installee)
        return;
    installee = true;
    QAccessible::installFactory(Fabrique);
}
