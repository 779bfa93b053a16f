#pragma once

class QFileDialog;

// Le programme parle français quelle que soit la langue du système : les
// boîtes standard de Qt sont traduites (qtbase_fr, complété des quelques
// textes qui lui manquent) et, sans langue choisie (locale C ou POSIX), les
// nombres et les dates sont écrits à la française. À appeler une fois,
// l'application construite, avant la première fenêtre.
void InstallerFrancais();

// Les tailles et les dates d'une boîte de fichiers dans la langue du
// programme : Qt les écrit dans celle du système (« KiB », « Dec » sous la
// locale C).
void FranciserBoiteFichiers(QFileDialog &boite);
