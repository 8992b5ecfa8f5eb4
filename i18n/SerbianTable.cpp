/*
 * Supplies the Serbian interface texts as one shared StringTable that is built on first use.
 * SerbianLines sits in an unnamed namespace, so only this file can see it. It returns the texts as
 * a vector whose positions match the numbers noted beside each entry. SerbianTable is the only
 * name the file exports. On its first call it builds a function-local static StringTable from the
 * name "Serbian", that vector and the result of EnglishTable(), and every later call returns that
 * same object. The list numbers 0 to 236, the same span as the Romanian list, so both files keep
 * their texts in step by index.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Serbian lines in line order; trailing spaces belong to the texts.
std::vector<std::string> SerbianLines() {
    // Each item in the braces becomes one std::string in the returned vector, so a text's index is
    // the count of items before it. There are 237 texts, numbered 0 to 236. Entries 25 and 182 are
    // each written as two adjacent literals with no comma, which the compiler joins into one text,
    // so each still uses one index. Repeated texts, such as "Dodaj tekst" at 21, 79 and 138 or
    // "Otkaži" at 38 and 137, are separate entries and must all stay. Adding or removing any entry
    // shifts every later index by one.
    return {
        "Datoteka",                                   // 0
        "Otvori sliku",                               // 1
        "Sačuvaj crtež kao…",                         // 2
        "Postavi crtež kao pozadinu radne površine",  // 3
        "Štampaj…",                                   // 4
        "Izlaz",                                      // 5
        "Promeni jezik…",                             // 6
        "Uređivanje",                                 // 7
        "Promeni stil prozora",                       // 8
        "Promeni veličinu izvorne slike...",          // 9
        "Rotiraj udesno",                             // 10
        "Rotiraj ulevo",                              // 11
        "Opozovi",                                    // 12
        "Ponovi",                                     // 13
        "Kopiraj crtež u privremenu memoriju",        // 14
        "Nalepi sliku iz privremene memorije",        // 15
        "Izmeni izvornu sliku",                       // 16
        "Automatski kontrast i izoštravanje",         // 17
        "Prekini obradu (ESC)",                       // 18
        "Grupna obrada...",                           // 19
        "Parametri crteža...",                        // 20
        "Dodaj tekst",                                // 21
        "Pomoć",                                      // 22
        "O programu Vellumaire",                      // 23
        "Pomoć na mreži",                             // 24
        "Želite li da otvorite veb-sajt programa Vellumaire (www.vellumaire.org) radi pomoći na "
        "mreži?",                                                          // 25
        "Dvaput kliknite za pregled preko celog ekrana",                   // 26
        "Koristi crtež kao izvornu sliku",                                 // 27
        "Iseci prema izboru",                                              // 28
        "Može jedna kafa?",                                                // 29
        "zumiranje –",                                                     // 30
        "zumiranje 100%",                                                  // 31
        "zumiranje +",                                                     // 32
        "Datoteke za obradu",                                              // 33
        "Izlazna fascikla",                                                // 34
        "Zameni postojeće datoteke",                                       // 35
        "Grupna obrada",                                                   // 36
        "Dodaj datoteke",                                                  // 37
        "Otkaži",                                                          // 38
        "Obradi",                                                          // 39
        "www.vellumaire.org",                                              // 40
        "Idi na veb-sajt programa Vellumaire",                             // 41
        "Parametri crteža",                                                // 42
        "Prag ivica",                                                      // 43
        "Intenzitet ivica",                                                // 44
        "Intenzitet boja",                                                 // 45
        "Potamni/Posvetli",                                                // 46
        "Nivo kontrasta",                                                  // 47
        "Dužina poteza",                                                   // 48
        "Mešanje boja ",                                                   // 49
        "Jačina efekta",                                                   // 50
        "Preciznost četkice",                                              // 51
        "Veličina četkice",                                                // 52
        "Pojačanje kontrasta ",                                            // 53
        "Pojednostavljenje slike",                                         // 54
        "Intenzitet poteza četkicom",                                      // 55
        "Nivo apstrakcije",                                                // 56
        "Broj kvadrata",                                                   // 57
        "Najmanja veličina kvadrata",                                      // 58
        "Najveća veličina kvadrata",                                       // 59
        "Broj krugova",                                                    // 60
        "Najmanji poluprečnik",                                            // 61
        "Najveći poluprečnik",                                             // 62
        "Intenzitet mešanja",                                              // 63
        "Najmanja veličina četkice",                                       // 64
        "Najveća veličina četkice",                                        // 65
        "Broj poteza četkicom",                                            // 66
        "Preciznost poteza četkicom",                                      // 67
        "Najmanja veličina poteza",                                        // 68
        "Najveća veličina poteza",                                         // 69
        "Broj iteracija",                                                  // 70
        "Preciznost filtera",                                              // 71
        "Jačina zamućenja",                                                // 72
        "Oštećenja starog papira",                                         // 73
        "Sepija toniranje",                                                // 74
        "Stil crteža",                                                     // 75
        "Omekšaj ivice",                                                   // 76
        "Tekstura",                                                        // 77
        "Dodaj okvir",                                                     // 78
        "Dodaj tekst",                                                     // 79
        "Crtaj!",                                                          // 80
        "Efekti olovke",                                                   // 81
        "Crtež olovkom 1",                                                 // 82
        "Crtež olovkom 2 (c/b)",                                           // 83
        "Crtež olovkom 3 (u boji)",                                        // 84
        "Crtež uljanim pastelom (u boji)",                                 // 85
        "Efekti pera i tuša",                                              // 86
        "Pero i tuš 1",                                                    // 87
        "Slikarski efekti",                                                // 88
        "Slika 1 (akvarel)",                                               // 89
        "Slika 2 (bilateralni filter)",                                    // 90
        "Slika 3 (medijan + bilateralni filter)",                          // 91
        "Slika 4 (rekurzivni medijan filter)",                             // 92
        "Slika 5 (akvarel)",                                               // 93
        "Slika 6 (uljana slika)",                                          // 94
        "Slika 7 (potezi četkicom)",                                       // 95
        "Stilizovani efekti",                                              // 96
        "Pikselizacija",                                                   // 97
        "Obojene tačke",                                                   // 98
        "Strip 1",                                                         // 99
        "Strip 2",                                                         // 100
        "Razni efekti",                                                    // 101
        "Oživi fotografiju",                                               // 102
        "Stara fotografija",                                               // 103
        "Stopi izvornu sliku i rezultat",                                  // 104
        "Bez efekta",                                                      // 105
        "Samo okvir, tekstura i tekst",                                    // 106
        "Jačina...",                                                       // 107
        "Blaga tekstura ",                                                 // 108
        "Normalna tekstura",                                               // 109
        "Jaka tekstura",                                                   // 110
        "Učitaj parametre",                                                // 111
        "Sačuvaj parametre",                                               // 112
        "Vrati parametre na podrazumevane",                                // 113
        "Vellumaire datoteke parametara (*.vmp)|*.vmp",                    // 114
        "Parametri okvira",                                                // 115
        "Stil okvira ",                                                    // 116
        "Boja ispune",                                                     // 117
        "Boja linija",                                                     // 118
        "Veličina margine",                                                // 119
        "Razmak između panela",                                            // 120
        "Jednostavan okvir ",                                              // 121
        "Okvir sa linijama ",                                              // 122
        "Realističan okvir ",                                              // 123
        "Obojen okvir",                                                    // 124
        "Vodoravni triptih ",                                              // 125
        "Pregled pre štampanja ",                                          // 126
        "Štampač ",                                                        // 127
        "Razmera slike ",                                                  // 128
        "Uspravno ",                                                       // 129
        "Položeno ",                                                       // 130
        "Položaj i veličina slike ",                                       // 131
        "Cela stranica ",                                                  // 132
        "Centriraj sliku ",                                                // 133
        "Prilagođeni položaj ",                                            // 134
        "Može jedna dobra šolja kafe...",                                  // 135
        "Izaberite iznos koji želite da donirate:",                        // 136
        "Otkaži",                                                          // 137
        "Dodaj tekst",                                                     // 138
        "Unesite tekst ",                                                  // 139
        "Font ",                                                           // 140
        "Boja ",                                                           // 141
        "Prilagođeni položaj",                                             // 142
        "Gore levo",                                                       // 143
        "Gore u sredini",                                                  // 144
        "Gore desno",                                                      // 145
        "U sredini levo",                                                  // 146
        "U sredini",                                                       // 147
        "U sredini desno",                                                 // 148
        "Dole levo",                                                       // 149
        "Dole u sredini",                                                  // 150
        "Dole desno",                                                      // 151
        "Dodaj senku tekstu",                                              // 152
        "Promena veličine izvorne slike",                                  // 153
        "Širina ",                                                         // 154
        "Visina ",                                                         // 155
        "Zadrži razmeru ",                                                 // 156
        "Veličina radne površine ",                                        // 157
        "Izmene izvorne slike",                                            // 158
        "Osvetljenost ",                                                   // 159
        "Kontrast ",                                                       // 160
        "Zasićenost",                                                      // 161
        "Zamuti/Izoštri ",                                                 // 162
        "Pojednostavljenje (medijan filter) ",                             // 163
        "Vrati vrednosti",                                                 // 164
        "Primeni izmene",                                                  // 165
        "Datoteka sa ovim imenom već postoji. Želite li da je zamenite?",  // 166
        "Želite li da isečete sliku?",                                     // 167
        "Da li zaista želite da prekinete obradu?",                        // 168
        "Zasluge",                                                         // 169
        "Prevod na nemački:",                                              // 170
        "Prevod na italijanski:",                                          // 171
        "Prevod na češki:",                                                // 172
        "Prevod na poljski:",                                              // 173
        "Prevod na ruski:",                                                // 174
        "Prevod na kineski:",                                              // 175
        "Učitaj sopstvenu četkicu",                                        // 176
        "Vrati četkicu",                                                   // 177
        "Prevod na holandski:",                                            // 178
        "Prevod na finski:",                                               // 179
        "Proveri ažuriranja",                                              // 180
        "Vellumaire je ažuran",                                            // 181
        "Dostupna je novija verzija programa Vellumaire. Želite li da je preuzmete sa "
        "www.vellumaire.org?",                                     // 182
        "$1.50 - dobra kafa",                                      // 183
        "$2.00 - dobra kafa sa keksom",                            // 184
        "$3.00 - dobra kafa sa mnogo keksa",                       // 185
        "$5.00 - velika kafa",                                     // 186
        "$7.00 - velika organska kafa sa domaćim keksom",          // 187
        "$10 - ceo bokal",                                         // 188
        "$15 - predoziranje kofeinom!",                            // 189
        "Orijentacija",                                            // 190
        "Prevod na rumunski:",                                     // 191
        "Prevod na arapski:",                                      // 192
        "Prevod na švedski:",                                      // 193
        "Prevod na indonežanski:",                                 // 194
        "Prevod na brazilski portugalski:",                        // 195
        "Prevod na španski:",                                      // 196
        "Prevod na hindi:",                                        // 197
        "Prevod na afrikans:",                                     // 198
        "Slika 8 (izražajni potezi četkicom)",                     // 199
        "Nivo detalja",                                            // 200
        "Prevod na letonski:",                                     // 201
        "Prevod na grčki:",                                        // 202
        "Ručna četkica",                                           // 203
        "Prevod na mađarski:",                                     // 204
        "Prevod na turski:",                                       // 205
        "Izranjanje",                                              // 206
        "Prevod na persijski:",                                    // 207
        "Skripta",                                                 // 208
        "Nova skripta",                                            // 209
        "Učitaj skriptu",                                          // 210
        "Sačuvaj skriptu",                                         // 211
        "Dodaj trenutni efekat",                                   // 212
        "Zapamti levu sliku",                                      // 213
        "Zapamti desnu sliku",                                     // 214
        "Vrati zapamćenu sliku levo",                              // 215
        "Vrati zapamćenu sliku desno",                             // 216
        "Zameni levu i desnu sliku",                               // 217
        "Vrati izvornu sliku",                                     // 218
        "Promeni veličinu leve slike",                             // 219
        "Promeni veličinu desne slike",                            // 220
        "Rotiraj udesno",                                          // 221
        "Rotiraj ulevo",                                           // 222
        "Obriši red",                                              // 223
        "Umetni red",                                              // 224
        "Da li ste sigurni da želite da započnete novu skriptu?",  // 225
        "Radnja",                                                  // 226
        "Pokreni skriptu",                                         // 227
        "Množenje",                                                // 228
        "Prevod na srpski:",                                       // 229
        "Linearni raster",                                         // 230
        "Ugao",                                                    // 231
        "Potezi četkicom",                                         // 232
        "Prevod na portugalski:",                                  // 233
        "Prevod na japanski:",                                     // 234
        "Prevod na korejski:",                                     // 235
        "Obrni boje",                                              // 236
    };
}

}  // namespace

// Returns a reference to one table that every caller shares. The reference stays valid until
// static objects are destroyed at program exit. The table is returned const, so callers cannot
// change its texts. With a UTF-8 execution character set, letters such as "č" or "ž" take two
// bytes each, so std::string::size() counts bytes. For example, "Pomoć" at entry 22 has five
// letters and a size of 6. Trailing spaces, as in entry 49 "Mešanje boja ", are kept in the stored
// bytes.
const StringTable& SerbianTable() {
    // The static is initialised only on the first call. Since C++11 that is thread-safe: a second
    // thread calling at the same time waits until the first has built the table. SerbianLines()
    // and EnglishTable() are both evaluated before the StringTable constructor runs, so the vector
    // of 237 texts is built only once. If the constructor throws, the static is not marked
    // initialised, and the next call repeats the whole construction.
    static const StringTable table("Serbian", SerbianLines(), EnglishTable());
    // Every call after the first skips the construction and comes straight here. Each caller
    // receives the same object, and no copy of the texts is made.
    return table;
}

}  // namespace vm
