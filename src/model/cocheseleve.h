#pragma once

#include "model/compet.h"

#include <QDate>

class Modification;

// La coche de l'élève dans sa propre session : il déclare une compétence
// atteinte, datée du jour ; le professeur la validera (« Maît. ») ensuite.

// Case vide (tout ce qui n'est pas « Oui ») : Acquis devient « Oui » et
// DateAcquis le jour en « jj/mm/aa ». Case cochée : les deux sont vidés.
// NbAcquis suit (compétences numérotées seulement, jamais sous 0) et, quand
// NbCompetNum > 0, les taux sont recalculés ; Maitrise n'est jamais touchée.
// Rend faux, sans rien changer, quand l'élève (1..NbEleves) ou la compétence
// (1..NbCompet) n'existe pas. Note, quand `m` est donné, de quoi l'annuler.
bool BasculerAcquis(Compet &c, int eleve, int competence, QDate jour = QDate::currentDate(),
                    Modification *m = nullptr);
