/*
 * Builds the help and about texts as plain strings with CR LF line ends. Each help text is a list
 * of paragraphs handed to Composer, which joins them with blank lines, puts a tab before every
 * line of a titled paragraph, and ends with a closing line and the program description. frmAide
 * relies on that leading tab for its hanging indents and prints the CR LF form as given. Every
 * call builds the text anew.
 */
#include "help/textesaide.h"

#include "model/repertoires.h"
#include "model/sauvegardes.h"

#include <QDir>

#include <QList>
#include <QStringList>

namespace {

// CR LF is the stored form of every line; frmAide turns it into LF only for display.
const QString FinLigne = QStringLiteral("\r\n");

// Un paragraphe de l'aide : un titre seul sur sa ligne (ou aucun), puis ses
// lignes. Une ligne est une phrase entière, parfois écrite en plusieurs
// morceaux ; sous un titre, chaque ligne commence par une tabulation.
struct Paragraphe
{
    // An empty title makes a plain paragraph: there is no title line, and its lines carry no
    // leading tab.
    QString titre;
    // Each string gives one line of output, however many literals it was written in, because
    // adjacent literals are joined at compile time.
    QStringList lignes;
};

// Les paragraphes séparés par une ligne vide, chaque ligne finie par CR LF,
// puis la fin de l'aide et la version du programme.
QString Composer(const QList<Paragraphe> &paragraphes)
{
    QString texte;
    for (const Paragraphe &p : paragraphes) {
        // Adds a separator before every paragraph but the first: a blank line between paragraphs
        // and none at the top. Two paragraphs {"", ["A"]} and {"T: ", ["B"]} give "A\r\n\r\nT:
        // \r\n\tB\r\n", and the return then adds "\r\nFin de l'aide " and the description.
        if (!texte.isEmpty())
            texte += FinLigne;
        // Any non-empty title, even one made only of spaces, makes the paragraph a section.
        const bool section = !p.titre.isEmpty();
        // The title stands alone on its line, without a tab.
        if (section)
            texte += p.titre + FinLigne;
        for (const QString &ligne : p.lignes) {
            // The tab goes before each line, not only the first, so every line of a section is
            // indented.
            if (section)
                texte += u'\t';
            // Every line ends with CR LF, the last one included, so the separator before the next
            // paragraph yields exactly one blank line.
            texte += ligne + FinLigne;
        }
    }
    // Adds a blank line, then the closing line with the program description; this last line has no
    // CR LF.
    return texte + FinLigne + QStringLiteral("Fin de l'aide ") + DescriptionProgramme();
}

} // namespace

// Teacher help: an untitled introduction followed by seven titled sections. The titles keep their
// trailing colon and space, so they print as written. The backup folder in the Sauvegardes section
// is read at each call and shown with native separators.
QString TexteAideProfesseur()
{
    // The list is built inline and passed by const reference. Its only placeholder, %1 in the
    // backups paragraph, is filled by arg before Composer sees it.
    return Composer({
    {
        QString(),
        {
            QStringLiteral("Ce programme vous permet de saisir les compétences qui ont été "
                           "vues en cours et qui sont maîtrisées par vos élèves. "),
        },
    },
    {
        QStringLiteral("En-Tête : "),
        {
            QStringLiteral("Saisir les informations identifiant l'Etablissement et éventuellement la Date de saisie. "),
        },
    },
    {
        QStringLiteral("Compétences : "),
        {
            QStringLiteral("Choisir ou modifier la 'Classe et/ou le Groupe d'élèves : "),
            QStringLiteral("Pour modifier le nom de la Classe, corrigez et validez par 'Entrée'. "),
            QStringLiteral("Pour ajouter une nouvelle Classe, saisir le nom puis cliquez sur 'Ajouter'. "),
            QStringLiteral("Si aucune classe n'est sélectionnée, certaines fonctions sont inactives."),
            QStringLiteral("Double-cliquez sur la cellule 'Elève_x' pour saisir Nom, Prénom "
                           "et Date de Naissance. "),
            QStringLiteral("Un menu vous offre la possibilité d'insérer dans la liste, d'ajouter en fin de liste ou de supprimer "
                           "l'élève sélectionné de la liste en cours. "),
            QStringLiteral("Vous avez la possibilité de copier les données-Elèves pour les coller dans une nouvelle liste-Elèves. "),
            QStringLiteral("Vous avez également la possibilité de coller des  données-Elèves extérieures, que vous avez copiées "
                           "depuis un tableur par exemple : "),
            QStringLiteral("pour cela, vous devez respecter le format texte avec champs séparés par point-virgule ou par tabulation "
                           "et dans l'ordre : Nom ; Prénom ; Date de naissance. Notez qu'il n'y a pas de champ réservé à la classe. "),
            QStringLiteral("Valider ou non les compétences maîtrisées par vos élèves ; vous avez la possibilité de valider chaque "
                           "compétence pour tous les élèves de la classe (cas où la compétence est maîtrisée par tous). "),
        },
    },
    {
        QStringLiteral("Menu : "),
        {
            QStringLiteral("'Nouveau' efface toutes les listes d'élèves et crée une nouvelle liste. "),
            QStringLiteral("'Ouvrir...' et 'Enregistrer...' vous permettent Chargement et Sauvegarde de fichiers. "),
            QStringLiteral("'Ouvrir...' permet de récupérer les données d'un 'fichier-élèves' existant (sans résultat), sous réserve "
                           "que ce soit un fichier-texte sous Windows avec champs séparés par point-virgule ou par tabulation "
                           "et dans l'ordre : Classe ; Nom ; Prénom ; Date de naissance, (voir Exemple.txt et Exemple.csv'). "),
            QStringLiteral("Vous pouvez aussi importer le fichier 'GEP' des élèves de votre établissement : F_ELE.DBF "
                           "après l'avoir copié sur disquette ou dans le répertoire du programme. "),
            QStringLiteral("Dans le cas où l'importation directe ne se déroule pas correctement, cette version du programme est livrée "
                           "avec un fichier 'ImportGep.xls' qui, sous réserve de disposer du programme 'Excel', vous permettra "
                           "de réaliser l'importation. "),
            QStringLiteral("'Fusionner...' permet d'ajouter au fichier ouvert les fichiers créés par les élèves après une 'session-élève'. "),
            QStringLiteral("Pour cela, vous devez avoir un fichier global ouvert et cliquer sur 'Fusionner...' et répondre "
                           "aux différentes propositions de : recherche, sélection et ajout des fichiers-élèves souhaités. "),
            QStringLiteral("'Eclater...' permet de créer, dans un répertoire particulier, les fichiers-élèves correspondant "
                           "au fichier global ouvert. "),
        },
    },
    {
        QStringLiteral("Remarque : "),
        {
            QStringLiteral("Vous avez utilisé Tessera pour gérer le B2i des élèves de votre établissement durant l'année scolaire "
                           "2001/2002 et vous souhaitez récupérer les résultats à la rentrée 2002/2003 : "),
            QStringLiteral("1) Créez un dossier 2001-2002 (une barre « / » n'est pas permise dans un nom de dossier), si ce "
                           "n'est déjà fait, et procédez à l'éclatement du fichier global 2001/2002 dans ce dossier. "),
            QStringLiteral("2) Procédez à l'importation du nouveau fichier GEP (2002/2003), enregistrez-le sous Tessera "
                           " et procédez à la fusion des fichiers-élèves contenus dans le dossier 2001-2002 : les fichiers "
                           "étant de l'année précédente, la fusion ne prend que les élèves déjà dans le nouveau fichier "
                           "(la case « Ne prendre que les élèves déjà dans le fichier ouvert » est cochée d'elle-même), "
                           "avec leurs coches et leurs validations. "),
            QStringLiteral("3) Enregistrez ce fichier, c'est votre nouveau fichier global 2002/2003 avec les résultats de l'année "
                           "précédente des élèves existants. "),
            QStringLiteral("'Exploiter...' permet d'afficher et d'exporter un tableau croisé d'élèves et de résultats "
                           "à partir de compétences sélectionnées. "),
            QStringLiteral("'Résultats/Classe' et 'Livret/Elève' vous permettent de visualiser et d'imprimer "
                           "les résultats. "),
            QStringLiteral("'Aide' affiche ce texte et vous permet de visualiser les B.O. des programmes sous réserve de disposer "
                           "d'un navigateur (pour le B.o. B2i). "),
            QStringLiteral("'A propos' vous offre un lien pratique pour envoyer un courrier au Corvane en cas de problème. "),
        },
    },
    {
        QStringLiteral("Module Prof et module Elève : "),
        {
            QStringLiteral("L'accès est réalisé par mot de passe choisi lors de l'installation pour le professeur. "),
            QStringLiteral("Dans une session 'Elève', l'élève doit choisir sa classe et ses nom et prénom avant de pouvoir accéder à "
                           "la saisie de ses compétences, il ne peut que valider les colonnes 'Compétences' correspondant à son nom "
                           "et n'a pas accès à certaines fonctionnalités. "),
            QStringLiteral("La date de saisie est ajoutée automatiquement et sera visualisée par l'élève et par le professeur. "),
            QStringLiteral("Dans une session 'Prof', le professeur ne peut que valider ou non les colonnes 'Maît.'. "),
            QStringLiteral("Avant validation des compétences, il doit 'Fusionner' (ou ajouter) les fichiers créés par ses élèves "
                           "dans le fichier global déjà ouvert. "),
            QStringLiteral("Les compétences non numérotées dans le livret de compétences ne sont pas comptabilisées dans "
                           "les calculs."),
        },
    },
    {
        QStringLiteral("Importations : "),
        {
            QStringLiteral("'Ouvrir...' lit aussi l'export de la base élèves (le fichier .zip téléchargé, ou le fichier "
                           "ElevesSansAdresses.xml qu'il contient) et les fichiers .csv d'un tableur ou d'un logiciel de "
                           "scolarité dont la première ligne nomme les colonnes (Nom, Prénom, Date de naissance, "
                           "Classe ou Division), dans n'importe quel ordre. "),
        },
    },
    {
        QStringLiteral("Sauvegardes : "),
        {
            QStringLiteral("'Annuler' et 'Rétablir', à côté de la grille (Ctrl+Z et Ctrl+Y), reviennent sur les dernières "
                           "modifications : validations, élèves, classes, en-tête. "),
            QStringLiteral("À chaque enregistrement, la version remplacée du fichier global est gardée dans le dossier « %1 » ; "
                           "les dix plus récentes de chaque fichier y restent, et la boîte 'Ouvrir...' montre ce dossier "
                           "dans sa colonne de gauche. ")
                .arg(QDir::toNativeSeparators(DossierSauvegardes())),
            QStringLiteral("Tant que des modifications attendent d'être enregistrées, une copie de récupération est écrite "
                           "toutes les deux minutes ; si Tessera ou l'ordinateur s'arrête avant l'enregistrement, elle est "
                           "proposée au lancement suivant. "),
        },
    },
    });
}

// Student help: the program title given by the caller is spliced into the first sentence. Two
// untitled paragraphs come first, then two titled sections. The untitled ones carry no tabs, so
// they stay flush left in the help box, still separated by a blank line.
QString TexteAideEleve(const QString &titreProgramme)
{
    return Composer({
    {
        QString(),
        {
            QStringLiteral("Ce programme vous permet de saisir les compétences du programme de ") + titreProgramme
                + QStringLiteral(" que vous pensez avoir atteintes. "),
        },
    },
    {
        QString(),
        {
            QStringLiteral("Vous devez simplement cliquer sur la case correspondant à la compétence atteinte, une coche et "
                           "la date de cette saisie apparaissent. "),
            QStringLiteral("Pour changer de 'Domaine', cliquer sur la flêche, les compétences affichées sont alors mises à jour. "),
        },
    },
    {
        QStringLiteral("Menu : "),
        {
            QStringLiteral("Les commandes non disponibles pour les élèves sont inactives. "),
            QStringLiteral("'Enregistrer' vous permet de sauvegarder vos résultats. "),
            QStringLiteral("'Livret/Elève' vous permet de visualiser et d'imprimer vos résultats. "),
            QStringLiteral("'Aide' vous permet de visualiser ce texte. "),
            QStringLiteral("'Quitter' vous permet de sauver vos résultats et de quitter le programme. "),
        },
    },
    {
        QStringLiteral("Module Prof et module Elève : "),
        {
            QStringLiteral("Dans une session 'Elève', vous devez choisir votre classe et vos nom et prénom avant de pouvoir accéder "
                           "à la saisie de vos compétences. "),
            QStringLiteral("La date de saisie est ajoutée automatiquement et sera visualisée par l'élève et par le professeur. "),
            QStringLiteral("Dans une session 'Prof', le professeur ne peut que valider ou non les colonnes 'Maît.'. "),
            QStringLiteral("Lorsque vous utiliserez à nouveau ce programme, vous retrouverez les compétences déjà cochées et "
                           "éventuellement validées par votre professeur. "),
        },
    },
    });
}

// The about text is built directly, not through Composer, so it has no closing line and no
// description; frmAbout shows the version in a label of its own. The CR LF pairs, three after the
// first sentence and four at the end, give the vertical spacing once frmAbout converts them to LF.
QString TexteAPropos()
{
    // The first operand is a QString, so each + builds a QString, line ends included.
    return QStringLiteral("Ce programme est un outil d'aide à l'évaluation des compétences acquises par les élèves "
                          "en cours ou en fin de scolarité. ")
        + FinLigne + FinLigne + FinLigne
        + QStringLiteral("Tessera a été conçu et réalisé "
                         "par l'atelier Corvane. ")
        + FinLigne + FinLigne + FinLigne + FinLigne;
}
