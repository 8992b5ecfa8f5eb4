/*
 * Provides the French string table for the program. An unnamed-namespace helper returns the French
 * texts as a vector in line order. FrenchTable builds one StringTable from the name "French", that
 * vector and the English table, and stores it in a function-local static that is shared by all
 * callers. A text's index in the vector is its line number, so the entries must stay in exactly
 * this order and in step with the other language tables built the same way.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The French lines in line order; trailing spaces belong to the texts.
// A no-break space (U+00A0) stands before ":", "?", "!" and "%", as French typesetting
// wants, so that a label never wraps there.
std::vector<std::string> FrenchLines() {
    // The braced list is copied into a std::string vector, and element N is line N, with the index
    // comments running 0 through 236. Adding, removing or reordering an entry moves every later
    // text onto another line, so new texts go at the end. Repeated texts such as "Annuler" at 12,
    // 38 and 137, and "Rotation à droite" at 10 and 221, each keep a separate slot. Entries 25 and
    // 182 are each written as two adjacent literals with no comma, which the compiler joins into
    // one element. Putting a comma between those pieces would add a line and shift all the later
    // ones. Trailing spaces, as in "Cadre simple " at 121, are part of the stored text.
    return {
        "Fichier",                                  // 0
        "Ouvrir une image",                         // 1
        "Enregistrer le dessin sous…",              // 2
        "Utiliser le dessin comme fond d'écran",    // 3
        "Imprimer…",                                // 4
        "Quitter",                                  // 5
        "Changer de langue…",                       // 6
        "Édition",                                  // 7
        "Changer le style de fenêtre",              // 8
        "Redimensionner l'image source...",         // 9
        "Rotation à droite",                        // 10
        "Rotation à gauche",                        // 11
        "Annuler",                                  // 12
        "Rétablir",                                 // 13
        "Copier le dessin dans le presse-papiers",  // 14
        "Coller l'image du presse-papiers",         // 15
        "Modifier l'image source",                  // 16
        "Contraste et netteté automatiques",        // 17
        "Interrompre le traitement (ESC)",          // 18
        "Traitement par lots...",                   // 19
        "Paramètres du dessin...",                  // 20
        "Ajouter du texte",                         // 21
        "Aide",                                     // 22
        "À propos de Vellumaire",                   // 23
        "Aide en ligne",                            // 24
        "Voulez-vous ouvrir le site de Vellumaire (www.vellumaire.org) pour consulter l'aide en "
        "ligne ?",                                                            // 25
        "Double-cliquez pour un aperçu en plein écran",                       // 26
        "Utiliser le dessin comme image source",                              // 27
        "Recadrer sur la sélection",                                          // 28
        "Et si vous m'offriez un café ?",                                     // 29
        "zoom –",                                                             // 30
        "zoom 100 %",                                                         // 31
        "zoom +",                                                             // 32
        "Fichiers à traiter",                                                 // 33
        "Dossier de destination",                                             // 34
        "Écraser les fichiers existants",                                     // 35
        "Traitement par lots",                                                // 36
        "Ajouter des fichiers",                                               // 37
        "Annuler",                                                            // 38
        "Traiter",                                                            // 39
        "www.vellumaire.org",                                                 // 40
        "Aller sur le site de Vellumaire",                                    // 41
        "Paramètres du dessin",                                               // 42
        "Seuil des contours",                                                 // 43
        "Intensité des contours",                                             // 44
        "Intensité des couleurs",                                             // 45
        "Assombrir/Éclaircir",                                                // 46
        "Niveau de contraste",                                                // 47
        "Longueur des traits",                                                // 48
        "Mélange des couleurs ",                                              // 49
        "Force de l'effet",                                                   // 50
        "Précision du pinceau",                                               // 51
        "Taille du pinceau",                                                  // 52
        "Renforcement du contraste ",                                         // 53
        "Simplification de l'image",                                          // 54
        "Intensité des coups de pinceau",                                     // 55
        "Niveau d'abstraction",                                               // 56
        "Nombre de carrés",                                                   // 57
        "Taille minimale des carrés",                                         // 58
        "Taille maximale des carrés",                                         // 59
        "Nombre de cercles",                                                  // 60
        "Rayon minimal",                                                      // 61
        "Rayon maximal",                                                      // 62
        "Intensité du mélange",                                               // 63
        "Taille minimale du pinceau",                                         // 64
        "Taille maximale du pinceau",                                         // 65
        "Nombre de coups de pinceau",                                         // 66
        "Précision des coups de pinceau",                                     // 67
        "Taille minimale des traits",                                         // 68
        "Taille maximale des traits",                                         // 69
        "Nombre d'itérations",                                                // 70
        "Précision du filtre",                                                // 71
        "Force du flou",                                                      // 72
        "Défauts du vieux papier",                                            // 73
        "Coloration sépia",                                                   // 74
        "Style de dessin",                                                    // 75
        "Adoucir les bords",                                                  // 76
        "Texture",                                                            // 77
        "Avec cadre",                                                         // 78
        "Avec texte",                                                         // 79
        "Dessiner !",                                                         // 80
        "Effets de crayon",                                                   // 81
        "Dessin au crayon 1",                                                 // 82
        "Dessin au crayon 2 (N&B)",                                           // 83
        "Dessin au crayon 3 (couleur)",                                       // 84
        "Dessin au pastel gras (couleur)",                                    // 85
        "Effets de plume et encre",                                           // 86
        "Plume et encre 1",                                                   // 87
        "Effets de peinture",                                                 // 88
        "Peinture 1 (aquarelle)",                                             // 89
        "Peinture 2 (filtre bilatéral)",                                      // 90
        "Peinture 3 (filtre médian + bilatéral)",                             // 91
        "Peinture 4 (filtre médian récursif)",                                // 92
        "Peinture 5 (aquarelle)",                                             // 93
        "Peinture 6 (peinture à l'huile)",                                    // 94
        "Peinture 7 (coups de pinceau)",                                      // 95
        "Effets stylisés",                                                    // 96
        "Pixellisation",                                                      // 97
        "Points de couleur",                                                  // 98
        "Bande dessinée 1",                                                   // 99
        "Bande dessinée 2",                                                   // 100
        "Effets divers",                                                      // 101
        "Raviver la photo",                                                   // 102
        "Photo ancienne",                                                     // 103
        "Fusionner l'image source et le résultat",                            // 104
        "Aucun effet",                                                        // 105
        "Cadre, texture et texte seulement",                                  // 106
        "Intensité...",                                                       // 107
        "Texture légère ",                                                    // 108
        "Texture normale",                                                    // 109
        "Texture forte",                                                      // 110
        "Charger des paramètres",                                             // 111
        "Enregistrer les paramètres",                                         // 112
        "Réinitialiser les paramètres",                                       // 113
        "Fichiers de paramètres Vellumaire (*.vmp)|*.vmp",                    // 114
        "Paramètres du cadre",                                                // 115
        "Style de cadre ",                                                    // 116
        "Couleur de remplissage",                                             // 117
        "Couleur des lignes",                                                 // 118
        "Largeur de la marge",                                                // 119
        "Espacement des panneaux",                                            // 120
        "Cadre simple ",                                                      // 121
        "Cadre à filets ",                                                    // 122
        "Cadre réaliste ",                                                    // 123
        "Cadre coloré",                                                       // 124
        "Triptyque horizontal ",                                              // 125
        "Aperçu avant impression ",                                           // 126
        "Imprimante ",                                                        // 127
        "Échelle de l'image ",                                                // 128
        "Portrait ",                                                          // 129
        "Paysage ",                                                           // 130
        "Position et taille de l'image ",                                     // 131
        "Pleine page ",                                                       // 132
        "Centrer l'image ",                                                   // 133
        "Position personnalisée ",                                            // 134
        "Et si vous m'offriez une bonne tasse de café...",                    // 135
        "Choisissez le montant de votre don :",                               // 136
        "Annuler",                                                            // 137
        "Ajouter du texte",                                                   // 138
        "Saisissez le texte ",                                                // 139
        "Police ",                                                            // 140
        "Couleur ",                                                           // 141
        "Position personnalisée",                                             // 142
        "En haut à gauche",                                                   // 143
        "En haut au centre",                                                  // 144
        "En haut à droite",                                                   // 145
        "Au milieu à gauche",                                                 // 146
        "Au centre",                                                          // 147
        "Au milieu à droite",                                                 // 148
        "En bas à gauche",                                                    // 149
        "En bas au centre",                                                   // 150
        "En bas à droite",                                                    // 151
        "Ombre portée sous le texte",                                         // 152
        "Redimensionner l'image source",                                      // 153
        "Largeur ",                                                           // 154
        "Hauteur ",                                                           // 155
        "Conserver les proportions ",                                         // 156
        "Taille du bureau ",                                                  // 157
        "Modifications de l'image source",                                    // 158
        "Luminosité ",                                                        // 159
        "Contraste ",                                                         // 160
        "Saturation",                                                         // 161
        "Flou/Netteté ",                                                      // 162
        "Simplification (filtre médian) ",                                    // 163
        "Réinitialiser les valeurs",                                          // 164
        "Appliquer les modifications",                                        // 165
        "Un fichier portant ce nom existe déjà. Voulez-vous le remplacer ?",  // 166
        "Voulez-vous recadrer l'image ?",                                     // 167
        "Voulez-vous vraiment arrêter le traitement ?",                       // 168
        "Remerciements",                                                      // 169
        "Traduction allemande :",                                             // 170
        "Traduction italienne :",                                             // 171
        "Traduction tchèque :",                                               // 172
        "Traduction polonaise :",                                             // 173
        "Traduction russe :",                                                 // 174
        "Traduction chinoise :",                                              // 175
        "Charger un pinceau",                                                 // 176
        "Pinceau d'origine",                                                  // 177
        "Traduction néerlandaise :",                                          // 178
        "Traduction finnoise :",                                              // 179
        "Rechercher une mise à jour",                                         // 180
        "Vellumaire est à jour",                                              // 181
        "Une nouvelle version de Vellumaire est disponible. Voulez-vous la télécharger sur "
        "www.vellumaire.org ?",                                // 182
        "$1.50 - un bon café",                                 // 183
        "$2.00 - un bon café avec un biscuit",                 // 184
        "$3.00 - un bon café avec plein de biscuits",          // 185
        "$5.00 - un grand café",                               // 186
        "$7.00 - un grand café bio avec des biscuits maison",  // 187
        "$10 - toute la cafetière",                            // 188
        "$15 - overdose de caféine !",                         // 189
        "Orientation",                                         // 190
        "Traduction roumaine :",                               // 191
        "Traduction arabe :",                                  // 192
        "Traduction suédoise :",                               // 193
        "Traduction indonésienne :",                           // 194
        "Traduction en portugais du Brésil :",                 // 195
        "Traduction espagnole :",                              // 196
        "Traduction hindi :",                                  // 197
        "Traduction afrikaans :",                              // 198
        "Peinture 8 (coups de pinceau expressifs)",            // 199
        "Niveau de détail",                                    // 200
        "Traduction lettone :",                                // 201
        "Traduction grecque :",                                // 202
        "Pinceau manuel",                                      // 203
        "Traduction hongroise :",                              // 204
        "Traduction turque :",                                 // 205
        "Émergence",                                           // 206
        "Traduction persane :",                                // 207
        "Script",                                              // 208
        "Nouveau script",                                      // 209
        "Charger un script",                                   // 210
        "Enregistrer le script",                               // 211
        "Ajouter l'effet actuel",                              // 212
        "Mémoriser l'image de gauche",                         // 213
        "Mémoriser l'image de droite",                         // 214
        "Rappeler l'image mémorisée à gauche",                 // 215
        "Rappeler l'image mémorisée à droite",                 // 216
        "Échanger les images de gauche et de droite",          // 217
        "Restaurer l'image source",                            // 218
        "Redimensionner l'image de gauche",                    // 219
        "Redimensionner l'image de droite",                    // 220
        "Rotation à droite",                                   // 221
        "Rotation à gauche",                                   // 222
        "Supprimer la ligne",                                  // 223
        "Insérer une ligne",                                   // 224
        "Voulez-vous vraiment commencer un nouveau script ?",  // 225
        "Action",                                              // 226
        "Exécuter le script",                                  // 227
        "Multiplication",                                      // 228
        "Traduction serbe :",                                  // 229
        "Demi-teinte linéaire",                                // 230
        "Angle",                                               // 231
        "Coups de pinceau",                                    // 232
        "Traduction portugaise :",                             // 233
        "Traduction japonaise :",                              // 234
        "Traduction coréenne :",                               // 235
        "Inverser les couleurs",                               // 236
    };
}

}  // namespace

// Hands out a reference to one long-lived table. Every call returns the same object, so callers
// may keep the reference.
const StringTable& FrenchTable() {
    // The function-local static is constructed on the first call only, and C++11 guarantees that
    // this happens once even when threads race. FrenchLines runs just during that construction.
    // EnglishTable() is also evaluated at this point, which makes the French table wait for the
    // English one at first use and not depend on the order of static initialization between
    // translation units.
    static const StringTable table("French", FrenchLines(), EnglishTable());
    // Later calls do not rebuild anything and return the object created by the first call.
    return table;
}

}  // namespace vm
