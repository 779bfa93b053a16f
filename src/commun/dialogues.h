#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Tous les messages, questions et boîtes de fichiers passent par cette
// interface : le programme utilise les boîtes de Qt, les tests un double qui
// note chaque message et répond depuis une file.

enum class Icone { Aucune, Information, Avertissement, Critique, Question };
enum class Boutons { Ok, OuiNon, OuiNonAnnuler };
enum class Reponse { Ok, Oui, Non, Annuler };

class Dialogues
{
public:
    virtual ~Dialogues() = default;

    // Les sauts de ligne sont donnés en CR LF, comme dans les textes du programme.
    virtual Reponse message(QWidget *parent, const QString &titre, const QString &texte, Icone icone,
                            Boutons boutons, Reponse parDefaut) = 0;

    // Boîte d'enregistrement ouverte dans `dossier` (un dossier qui existe),
    // `nomPropose` (un nom de fichier seul) dans la case du nom : le chemin
    // choisi, vide si l'utilisateur annule. `filtre` est au format de Qt
    // (« Fichier b2i (*.b2i) »).
    virtual QString fichierAEnregistrer(QWidget *parent, const QString &titre, const QString &dossier,
                                        const QString &nomPropose, const QString &filtre,
                                        const QString &extension) = 0;

    // Boîte d'ouverture d'un fichier qui existe, ouverte dans `dossier` (un
    // dossier qui existe) ; `filtres` au format de Qt, le premier choisi
    // d'avance. Rend le chemin choisi (vide : annulé) et, dans `filtreChoisi`,
    // le rang du filtre retenu.
    virtual QString fichierAOuvrir(QWidget *parent, const QString &titre, const QString &dossier,
                                   const QStringList &filtres, int *filtreChoisi) = 0;

    // Demande un texte court (le nom d'un dossier à créer...) ; `proposition`
    // est écrit d'avance et sélectionné. Rend le texte tapé, vide si
    // l'utilisateur annule.
    virtual QString saisirTexte(QWidget *parent, const QString &titre, const QString &invite,
                                const QString &proposition) = 0;

    // Boîte de choix d'une police (polices vectorielles seulement, pareilles à
    // l'écran et sur papier), ouverte sur `initiale` ; rien si l'utilisateur annule.
    virtual std::optional<QFont> choisirPolice(QWidget *parent, const QString &titre, const QFont &initiale) = 0;

    // Boîte de choix de l'imprimante, ouverte sur `actuelle` (vide : celle du
    // système) ; rend le nom de la file choisie, vide si l'utilisateur annule.
    virtual QString choisirImprimante(QWidget *parent, const QString &titre, const QString &actuelle) = 0;

    // Les images qu'on peut poser sur une page, filtre « tous » en premier.
    static QStringList FiltresImages()
    {
        return {QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.svg)"), QStringLiteral("Images PNG (*.png)"),
                QStringLiteral("Images JPEG (*.jpg *.jpeg)"), QStringLiteral("Images Bitmap (*.bmp)"),
                QStringLiteral("Images SVG (*.svg)")};
    }
    // Boîte d'ouverture d'une image, ouverte dans `dossier` (qui existe) :
    // le chemin choisi, vide si l'utilisateur annule.
    QString choisirImage(QWidget *parent, const QString &dossier)
    {
        return fichierAOuvrir(parent, QStringLiteral("Charger une image"), dossier, FiltresImages(), nullptr);
    }

    void information(QWidget *parent, const QString &titre, const QString &texte,
                     Icone icone = Icone::Avertissement)
    {
        message(parent, titre, texte, icone, Boutons::Ok, Reponse::Ok);
    }
    bool question(QWidget *parent, const QString &titre, const QString &texte,
                  Reponse parDefaut = Reponse::Oui)
    {
        return message(parent, titre, texte, Icone::Avertissement, Boutons::OuiNon, parDefaut) == Reponse::Oui;
    }
};

// Les boîtes de Qt.
class DialoguesQt : public Dialogues
{
public:
    Reponse message(QWidget *parent, const QString &titre, const QString &texte, Icone icone,
                    Boutons boutons, Reponse parDefaut) override;
    QString fichierAEnregistrer(QWidget *parent, const QString &titre, const QString &dossier,
                                const QString &nomPropose, const QString &filtre, const QString &extension) override;
    QString fichierAOuvrir(QWidget *parent, const QString &titre, const QString &dossier, const QStringList &filtres,
                           int *filtreChoisi) override;
    QString saisirTexte(QWidget *parent, const QString &titre, const QString &invite,
                        const QString &proposition) override;
    std::optional<QFont> choisirPolice(QWidget *parent, const QString &titre, const QFont &initiale) override;
    QString choisirImprimante(QWidget *parent, const QString &titre, const QString &actuelle) override;
};
