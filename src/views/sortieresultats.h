#pragma once

#include "pages/etatimpression.h"
#include "pages/sortiepages.h"
#include "views/frmimp.h"

#include <functional>

class Dialogues;
class QComboBox;
class QWidget;

// Ce que les fenêtres de résultats (résultats de la classe, livret, tableau
// croisé) font de leurs pages une fois les choix de la boîte « Imprimer »
// faits : les imprimer, ou les enregistrer en un seul PDF.

// Remplaçants pour les tests : la boîte « Imprimer » (rend ImpressionValidee)
// et la sortie d'un travail sur l'imprimante.
using BoiteImpression = std::function<bool(EtatImpression &, frmImp::Sortie)>;
using Imprimeur = std::function<CompteRendu(const EtatImpression &, const TravailImpression &)>;

// Imprime le travail sur l'imprimante par défaut (sablier) ; un échec le dit.
void ImprimerTravailSignale(QWidget *parent, Dialogues &dialogues, const EtatImpression &etat,
                            const TravailImpression &travail, const Imprimeur &imprimeur);

// Demande un nom (dans Documents, sinon le dossier personnel) puis enregistre
// le travail en un PDF ; une plage vide ou un échec le dit. Vrai quand le PDF
// est écrit.
bool EnregistrerPdfSignale(QWidget *parent, Dialogues &dialogues, const TravailImpression &travail,
                           const QString &nomPropose);

// À l'ouverture d'une fenêtre de résultats : l'imprimante par défaut, la
// géométrie de la page, la police (Arial 10 sans style si aucune n'est choisie).
void PreparerEtatResultats(EtatImpression &etat);

// La liste des polices : la police en cours (ou « Pas d'imprimante »), puis
// « Autre police », qui ouvre la boîte de choix.
void RemplirListePolices(QComboBox *liste, const EtatImpression &etat);

// « Autre police » choisie dans la liste : la boîte de choix ; vrai quand une
// police a été prise (la liste la montre alors en tête).
bool ChoisirPoliceResultats(QWidget *parent, Dialogues &dialogues, EtatImpression &etat, QComboBox *liste,
                            const QString &titre);
