#pragma once

#include "model/compet.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

// Ce qui protège le travail d'une année : le fichier global changé par un
// autre programme (un dossier partagé du réseau), les versions précédentes
// gardées à chaque enregistrement, et la copie de récupération écrite pendant
// que le document attend d'être enregistré.

// Taille et date de modification d'un fichier, relevées à l'ouverture et à
// l'enregistrement.
struct EtatFichier
{
    qint64 taille = -1;
    QDateTime modification;

    bool estConnu() const { return taille >= 0; }
    bool operator==(const EtatFichier &autre) const = default;
};

EtatFichier LireEtatFichier(const QString &chemin);

// Vrai quand le fichier existe et n'est plus tel qu'on l'a relevé.
bool FichierChangeDepuis(const EtatFichier &connu, const QString &chemin);

// --- Versions précédentes : dossier « sauvegardes » des données de l'utilisateur.

QString DossierSauvegardes();

// Copie le fichier qu'un enregistrement va remplacer sous le nom
// « nom-aaaa-mm-jj_hh-mm-ss-mmm.ext » dans `dossier` (créé s'il manque), puis ne
// garde que les `garder` plus récentes de ce fichier. Sans fichier à remplacer,
// rien à faire.
CompteRendu GarderVersionPrecedente(const QString &chemin, const QString &dossier, const QDateTime &quand,
                                    int garder = 10);

// Les versions gardées de ce fichier, de la plus récente à la plus ancienne.
QStringList VersionsGardees(const QString &chemin, const QString &dossier);

// --- Copie de récupération : un seul emplacement, dans « recuperation ».

QString DossierRecuperation();

struct CopieRecuperation
{
    QString copie;     // la copie elle-même
    QString original;  // le fichier global qu'elle remplace (vide : aucun)
    QDateTime quand;   // son écriture
};

// Écrit la copie (les octets d'un fichier global) et ce qu'elle remplace.
CompteRendu EcrireRecuperation(const QString &dossier, const QByteArray &contenu, const QString &original,
                               const QDateTime &quand);

// La copie laissée par une session qui ne s'est pas terminée, quand elle est
// plus récente que son fichier (ou que son fichier n'existe plus).
std::optional<CopieRecuperation> RecuperationEnAttente(const QString &dossier);

// Une fin propre : plus de copie.
void SupprimerRecuperation(const QString &dossier);

// « Non » à la proposition : la copie est mise de côté sous un nom daté,
// jamais effacée sans le dire. Rend son nouveau chemin.
QString MettreRecuperationDeCote(const QString &dossier);
