/*
 * Supplies the Romanian interface texts as one shared StringTable that is built on first use.
 * RomanianLines sits in an unnamed namespace, so only this file can see it. It returns the texts
 * as a vector in which each position matches the number noted beside the entry. RomanianTable is
 * the only name the file exports. On its first call it builds a function-local static StringTable
 * from the name "Romanian", that vector and the result of EnglishTable(), and every later call
 * returns that same object. No other state exists in the file, and a text is tied to its number
 * only by its place in the list.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Romanian lines in line order; trailing spaces belong to the texts.
std::vector<std::string> RomanianLines() {
    // Each item in the braces becomes one std::string in the returned vector, so an entry's index
    // is the count of items before it: 0 to 236, 237 texts in all. Adjacent literals with no comma
    // between them, as in entry 182, are joined by the compiler into one text, so that entry uses
    // one index. Repeated texts, such as "Anulează" at 12, 38 and 137 or "Adaugă text" at 21, 79
    // and 138, are separate entries, and each must stay. Adding or removing any entry shifts every
    // later index by one.
    return {
        "Fișier",                                                                              // 0
        "Deschide o imagine",                                                                  // 1
        "Salvează desenul ca…",                                                                // 2
        "Setează desenul ca imagine de fundal",                                                // 3
        "Tipărește…",                                                                          // 4
        "Ieșire",                                                                              // 5
        "Schimbă limba…",                                                                      // 6
        "Editare",                                                                             // 7
        "Schimbă stilul ferestrei",                                                            // 8
        "Redimensionează imaginea sursă...",                                                   // 9
        "Rotește la dreapta",                                                                  // 10
        "Rotește la stânga",                                                                   // 11
        "Anulează",                                                                            // 12
        "Refă",                                                                                // 13
        "Copiază desenul în clipboard",                                                        // 14
        "Lipește imaginea din clipboard",                                                      // 15
        "Modifică imaginea sursă",                                                             // 16
        "Contrast și claritate automate",                                                      // 17
        "Întrerupe procesarea (ESC)",                                                          // 18
        "Procesare în serie...",                                                               // 19
        "Parametrii desenului...",                                                             // 20
        "Adaugă text",                                                                         // 21
        "Ajutor",                                                                              // 22
        "Despre Vellumaire",                                                                   // 23
        "Ajutor online",                                                                       // 24
        "Doriți să deschideți site-ul Vellumaire (www.vellumaire.org) pentru ajutor online?",  // 25
        "Dublu clic pentru previzualizare pe tot ecranul",                                     // 26
        "Folosește desenul ca imagine sursă",                                                  // 27
        "Decupează la selecție",                                                               // 28
        "Ce-ai zice de o cafea?",                                                              // 29
        "zoom –",                                                                              // 30
        "zoom 100%",                                                                           // 31
        "zoom +",                                                                              // 32
        "Fișiere de procesat",                                                                 // 33
        "Dosar de destinație",                                                                 // 34
        "Suprascrie fișierele existente",                                                      // 35
        "Procesare în serie",                                                                  // 36
        "Adaugă fișiere",                                                                      // 37
        "Anulează",                                                                            // 38
        "Procesează",                                                                          // 39
        "www.vellumaire.org",                                                                  // 40
        "Mergi la site-ul Vellumaire",                                                         // 41
        "Parametrii desenului",                                                                // 42
        "Prag contururi",                                                                      // 43
        "Intensitate contururi",                                                               // 44
        "Intensitatea culorii",                                                                // 45
        "Întunecare/Luminare",                                                                 // 46
        "Nivel de contrast",                                                                   // 47
        "Lungimea tușei",                                                                      // 48
        "Amestec de culori ",                                                                  // 49
        "Intensitatea efectului",                                                              // 50
        "Precizia pensulei",                                                                   // 51
        "Mărimea pensulei",                                                                    // 52
        "Accentuarea contrastului ",                                                           // 53
        "Simplificarea imaginii",                                                              // 54
        "Intensitatea tușelor",                                                                // 55
        "Nivel de abstractizare",                                                              // 56
        "Numărul de pătrate",                                                                  // 57
        "Mărimea minimă a pătratelor",                                                         // 58
        "Mărimea maximă a pătratelor",                                                         // 59
        "Numărul de cercuri",                                                                  // 60
        "Raza minimă",                                                                         // 61
        "Raza maximă",                                                                         // 62
        "Intensitatea amestecului",                                                            // 63
        "Mărimea minimă a pensulei",                                                           // 64
        "Mărimea maximă a pensulei",                                                           // 65
        "Numărul de tușe de pensulă",                                                          // 66
        "Precizia tușelor de pensulă",                                                         // 67
        "Mărimea minimă a tușei",                                                              // 68
        "Mărimea maximă a tușei",                                                              // 69
        "Numărul de iterații",                                                                 // 70
        "Precizia filtrului",                                                                  // 71
        "Intensitatea estompării",                                                             // 72
        "Defecte de hârtie veche",                                                             // 73
        "Colorare sepia",                                                                      // 74
        "Stil de desen",                                                                       // 75
        "Înmoaie marginile",                                                                   // 76
        "Textură",                                                                             // 77
        "Adaugă o ramă",                                                                       // 78
        "Adaugă text",                                                                         // 79
        "Desenează!",                                                                          // 80
        "Efecte de creion",                                                                    // 81
        "Desen în creion 1",                                                                   // 82
        "Desen în creion 2 (a/n)",                                                             // 83
        "Desen în creion 3 (color)",                                                           // 84
        "Desen cu pastel uleios (color)",                                                      // 85
        "Efecte de peniță și tuș",                                                             // 86
        "Peniță și tuș 1",                                                                     // 87
        "Efecte de pictură",                                                                   // 88
        "Pictură 1 (acuarelă)",                                                                // 89
        "Pictură 2 (filtru bilateral)",                                                        // 90
        "Pictură 3 (filtru median + bilateral)",                                               // 91
        "Pictură 4 (filtru median recursiv)",                                                  // 92
        "Pictură 5 (acuarelă)",                                                                // 93
        "Pictură 6 (pictură în ulei)",                                                         // 94
        "Pictură 7 (tușe de pensulă)",                                                         // 95
        "Efecte stilizate",                                                                    // 96
        "Pixelare",                                                                            // 97
        "Puncte colorate",                                                                     // 98
        "Desen animat 1",                                                                      // 99
        "Desen animat 2",                                                   // 100
        "Efecte diverse",                                                   // 101
        "Înviorează fotografia",                                            // 102
        "Fotografie veche",                                                 // 103
        "Îmbină imaginea sursă cu rezultatul",                              // 104
        "Niciun efect",                                                     // 105
        "Doar ramă, textură și text",                                       // 106
        "Intensitate...",                                                   // 107
        "Textură ușoară ",                                                  // 108
        "Textură normală",                                                  // 109
        "Textură puternică",                                                // 110
        "Încarcă parametri",                                                // 111
        "Salvează parametrii",                                              // 112
        "Resetează parametrii",                                             // 113
        "Fișiere de parametri Vellumaire (*.vmp)|*.vmp",                    // 114
        "Parametrii ramei",                                                 // 115
        "Stilul ramei ",                                                    // 116
        "Culoare de umplere",                                               // 117
        "Culoarea liniilor",                                                // 118
        "Mărimea marginii",                                                 // 119
        "Spațiere între panouri",                                           // 120
        "Ramă simplă ",                                                     // 121
        "Ramă cu linii ",                                                   // 122
        "Ramă realistă ",                                                   // 123
        "Ramă colorată",                                                    // 124
        "Triptic orizontal ",                                               // 125
        "Previzualizare tipărire ",                                         // 126
        "Imprimantă ",                                                      // 127
        "Scara imaginii ",                                                  // 128
        "Portret ",                                                         // 129
        "Peisaj ",                                                          // 130
        "Poziția și mărimea imaginii ",                                     // 131
        "Pagină întreagă ",                                                 // 132
        "Centrează imaginea ",                                              // 133
        "Poziție personalizată ",                                           // 134
        "Ce-ai zice de o ceașcă bună de cafea...",                          // 135
        "Alegeți suma pe care doriți să o donați:",                         // 136
        "Anulează",                                                         // 137
        "Adaugă text",                                                      // 138
        "Introduceți textul ",                                              // 139
        "Font ",                                                            // 140
        "Culoare ",                                                         // 141
        "Poziție personalizată",                                            // 142
        "Sus stânga",                                                       // 143
        "Sus centru",                                                       // 144
        "Sus dreapta",                                                      // 145
        "Mijloc stânga",                                                    // 146
        "Centru",                                                           // 147
        "Mijloc dreapta",                                                   // 148
        "Jos stânga",                                                       // 149
        "Jos centru",                                                       // 150
        "Jos dreapta",                                                      // 151
        "Adaugă umbră textului",                                            // 152
        "Redimensionează imaginea sursă",                                   // 153
        "Lățime ",                                                          // 154
        "Înălțime ",                                                        // 155
        "Păstrează proporțiile ",                                           // 156
        "Mărimea desktopului ",                                             // 157
        "Modificări ale imaginii sursă",                                    // 158
        "Luminozitate ",                                                    // 159
        "Contrast ",                                                        // 160
        "Saturație",                                                        // 161
        "Estompare/Claritate ",                                             // 162
        "Simplificare (filtru median) ",                                    // 163
        "Resetează valorile",                                               // 164
        "Aplică modificările",                                              // 165
        "Există deja un fișier cu acest nume. Doriți să îl suprascrieți?",  // 166
        "Doriți să decupați imaginea?",                                     // 167
        "Sigur doriți să opriți procesarea?",                               // 168
        "Mulțumiri",                                                        // 169
        "Traducere în germană:",                                            // 170
        "Traducere în italiană:",                                           // 171
        "Traducere în cehă:",                                               // 172
        "Traducere în poloneză:",                                           // 173
        "Traducere în rusă:",                                               // 174
        "Traducere în chineză:",                                            // 175
        "Încarcă o pensulă",                                                // 176
        "Resetează pensula",                                                // 177
        "Traducere în neerlandeză:",                                        // 178
        "Traducere în finlandeză:",                                         // 179
        "Caută actualizări",                                                // 180
        "Vellumaire este la zi",                                            // 181
        "Este disponibilă o versiune mai nouă a Vellumaire. Doriți să o descărcați de pe "
        "www.vellumaire.org?",                             // 182
        "$1.50 - o cafea bună",                            // 183
        "$2.00 - o cafea bună cu un biscuit",              // 184
        "$3.00 - o cafea bună cu mulți biscuiți",          // 185
        "$5.00 - o cafea mare",                            // 186
        "$7.00 - o cafea mare bio cu biscuiți de casă",    // 187
        "$10 - tot ibricul",                               // 188
        "$15 - supradoză de cofeină!",                     // 189
        "Orientare",                                       // 190
        "Traducere în română:",                            // 191
        "Traducere în arabă:",                             // 192
        "Traducere în suedeză:",                           // 193
        "Traducere în indoneziană:",                       // 194
        "Traducere în portugheza braziliană:",             // 195
        "Traducere în spaniolă:",                          // 196
        "Traducere în hindi:",                             // 197
        "Traducere în afrikaans:",                         // 198
        "Pictură 8 (tușe de pensulă expresive)",           // 199
        "Nivel de detaliu",                                // 200
        "Traducere în letonă:",                            // 201
        "Traducere în greacă:",                            // 202
        "Pensulă manuală",                                 // 203
        "Traducere în maghiară:",                          // 204
        "Traducere în turcă:",                             // 205
        "Emergență",                                       // 206
        "Traducere în persană:",                           // 207
        "Script",                                          // 208
        "Script nou",                                      // 209
        "Încarcă un script",                               // 210
        "Salvează scriptul",                               // 211
        "Adaugă efectul curent",                           // 212
        "Memorează imaginea din stânga",                   // 213
        "Memorează imaginea din dreapta",                  // 214
        "Readu imaginea memorată în stânga",               // 215
        "Readu imaginea memorată în dreapta",              // 216
        "Inversează imaginile din stânga și din dreapta",  // 217
        "Restaurează imaginea sursă",                      // 218
        "Redimensionează imaginea din stânga",             // 219
        "Redimensionează imaginea din dreapta",            // 220
        "Rotește la dreapta",                              // 221
        "Rotește la stânga",                               // 222
        "Șterge linia",                                    // 223
        "Inserează o linie",                               // 224
        "Sigur doriți să începeți un script nou?",         // 225
        "Acțiune",                                         // 226
        "Rulează scriptul",                                // 227
        "Înmulțire",                                       // 228
        "Traducere în sârbă:",                             // 229
        "Semiton liniar",                                  // 230
        "Unghi",                                           // 231
        "Tușe de pensulă",                                 // 232
        "Traducere în portugheză:",                        // 233
        "Traducere în japoneză:",                          // 234
        "Traducere în coreeană:",                          // 235
        "Inversează culorile",                             // 236
    };
}

}  // namespace

// Returns a reference to one table that every caller shares. The reference stays valid until
// static objects are destroyed at program exit. The table is returned const, so callers read the
// texts but cannot change them. With a UTF-8 execution character set, letters such as "ă" or "ț"
// take two bytes each, so std::string::size() counts bytes rather than letters. For example,
// "Refă" at entry 13 has four letters and a size of 5. Trailing spaces, as in entry 49 "Amestec de
// culori ", are kept in the stored bytes.
const StringTable& RomanianTable() {
    // A function-local static is initialised only on the first call that reaches it. Since C++11
    // that initialisation is thread-safe: if two threads call at once, one builds the table and
    // the other waits for it. RomanianLines() and EnglishTable() are both evaluated then, before
    // the StringTable constructor runs, so the 237-text vector is built only once per program run.
    // If the constructor throws, the static is not marked initialised, and the next call tries the
    // whole construction again.
    static const StringTable table("Romanian", RomanianLines(), EnglishTable());
    // Every call after the first skips the construction above and comes straight here. The work
    // per call is then only the check of the static's initialisation guard and the return of the
    // same reference.
    return table;
}

}  // namespace vm
