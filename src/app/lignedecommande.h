#pragma once

#include <QStringList>

// La ligne de commande de tessera :
//   tessera [fichier global]   ouvre le programme (et ce fichier)
//   tessera --version          version, référentiel lu, dossiers de l'utilisateur
//   tessera --aide             ces lignes
// Les deux options répondent dans le terminal sans ouvrir de fenêtre : un
// technicien vérifie ainsi une installation, même sans écran.

enum class Commande { Lancer, Version, Aide, Inconnue };

struct LigneDeCommande
{
    Commande commande = Commande::Lancer;
    QString fichier; // Lancer : le fichier global demandé (vide : aucun)
    QString option;  // Inconnue : l'option refusée
};

// `arguments` comme QCoreApplication::arguments() : le programme d'abord.
LigneDeCommande AnalyserLigneDeCommande(const QStringList &arguments);

// Répond à --version, --aide ou à une option inconnue, sur la sortie
// standard ou d'erreur ; rend le code de sortie du programme. Ne lit que le
// référentiel et les réglages, n'écrit rien.
int RepondreEnLigne(const LigneDeCommande &ligne);

// Les noms d'application qui rangent réglages et données de l'utilisateur.
void NommerApplication();
