#include "commun/clavier.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

bool EstEntree(const QKeyEvent *touche)
{
    return (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter)
        && (touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

class EntreeSurBouton : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        const QEvent::Type type = evenement->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        // Les boutons d'action : une case à cocher ou une option laisse Entrée
        // au bouton par défaut de sa boîte.
        auto *bouton = qobject_cast<QAbstractButton *>(objet);
        if (!bouton || !(qobject_cast<QPushButton *>(bouton) || qobject_cast<QToolButton *>(bouton)))
            return false;
        auto *touche = static_cast<QKeyEvent *>(evenement);
        if (!EstEntree(touche) || !bouton->hasFocus() || !bouton->isEnabled())
            return false;
        // La touche est au bouton : aucun raccourci de la fenêtre ne la prend.
        touche->accept();
        // Entrée tenue enfoncée n'ajoute pas une classe par répétition.
        if (type == QEvent::KeyPress && !touche->isAutoRepeat())
            bouton->click();
        return true;
    }
};

} // namespace

void InstallerToucheEntree()
{
    static QPointer<EntreeSurBouton> filtre;
    if (filtre)
        return;
    filtre = new EntreeSurBouton(qApp);
    qApp->installEventFilter(filtre);
}
