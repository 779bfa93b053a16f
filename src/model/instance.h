#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Qui écrit : une instance du programme, c'est-à-dire un document ouvert dans
// un processus de Tessera, sur un ordinateur, pour un utilisateur. Le verrou
// d'un fichier global et la copie de récupération la nomment, pour qu'une
// autre instance sache si elle tourne encore.
struct Instance
{
    QString utilisateur;  // nom de connexion
    QString nom;          // nom complet, quand le système le connaît
    QString ordinateur;
    qint64 processus = 0;
    QString programme;    // nom de l'exécutable
    QString demarrage;    // identifiant du démarrage de l'ordinateur
    QString jeton;        // propre au document ouvert

    // Ce processus, pour le document de jeton `jeton`.
    static Instance Courante(const QString &jeton);
    // Un jeton neuf.
    static QString NouveauJeton();

    bool surCetOrdinateur() const;
    // Sur cet ordinateur : vrai tant que son processus tourne (un autre
    // démarrage de l'ordinateur, un processus disparu ou devenu un autre
    // programme : arrêtée). D'un autre ordinateur, on ne peut pas le savoir :
    // vrai.
    bool enMarche() const;
    // « Marie Durand (mdurand) », ou le seul nom de connexion.
    QString designation() const;

    void ecrire(QList<std::pair<QString, QString>> &cles) const;
    static Instance Lire(const QHash<QString, QString> &cles);
};

// Les en-têtes de nos petits fichiers (verrou, copie de récupération) : une
// première ligne qui dit ce qu'ils sont, puis des lignes « clé=valeur » en
// UTF-8, où « % », les sauts de ligne et les caractères de contrôle sont
// écrits %XX. Une ligne vide les termine.
QByteArray EcrireEnTete(const QByteArray &premiereLigne, const QList<std::pair<QString, QString>> &cles);

struct EnTeteLu
{
    QHash<QString, QString> cles;
    // Ce qui suit la ligne vide.
    qsizetype finEnTete = 0;
};

// Rien quand la première ligne n'est pas `premiereLigne`, qu'une ligne n'a pas
// la forme « clé=valeur », ou que la ligne vide manque dans les `tailleMax`
// premiers octets.
std::optional<EnTeteLu> LireEnTete(QByteArrayView octets, QByteArrayView premiereLigne, qsizetype tailleMax = 65536);
