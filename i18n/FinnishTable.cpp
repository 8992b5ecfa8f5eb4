/*
 * Provides the Finnish string table for the program. An unnamed-namespace helper returns the
 * Finnish texts as a vector of strings in line order. FinnishTable builds a single StringTable
 * from the name "Finnish", that vector and the English table, and keeps it in a function-local
 * static. Every caller receives a reference to that one object, and the helper runs only while it
 * is being constructed. A text's position in the vector is its line number, so the order of the
 * entries is what ties each Finnish text to its line.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Finnish lines in line order; trailing spaces belong to the texts.
std::vector<std::string> FinnishLines() {
    // The braced list is copied into a new std::string vector, and element N is line N, as the
    // trailing index comments show for 0 through 236. Inserting or deleting an entry shifts every
    // later line onto the wrong text, so new texts belong at the end. Repeated texts such as
    // "Peruuta" at 38 and 137, "Kierrä oikealle" at 10 and 221, and "Lisää teksti" at 21, 79 and
    // 138 each hold their own slot and cannot be merged. Entry 182 is two adjacent literals with
    // no comma between them, which the compiler joins into one element. A comma there would add an
    // extra line.
    return {
        "Tiedosto",                               // 0
        "Avaa kuva",                              // 1
        "Tallenna piirros nimellä…",              // 2
        "Aseta piirros taustakuvaksi",            // 3
        "Tulosta…",                               // 4
        "Lopeta",                                 // 5
        "Vaihda kieli…",                          // 6
        "Muokkaa",                                // 7
        "Vaihda ikkunan tyyli",                   // 8
        "Muuta lähdekuvan kokoa...",              // 9
        "Kierrä oikealle",                        // 10
        "Kierrä vasemmalle",                      // 11
        "Kumoa",                                  // 12
        "Tee uudelleen",                          // 13
        "Kopioi piirros leikepöydälle",           // 14
        "Liitä kuva leikepöydältä",               // 15
        "Muokkaa lähdekuvaa",                     // 16
        "Automaattinen kontrasti ja terävöinti",  // 17
        "Keskeytä käsittely (ESC)",               // 18
        "Eräkäsittely...",                        // 19
        "Piirroksen asetukset...",                // 20
        "Lisää teksti",                           // 21
        "Ohje",                                   // 22
        "Tietoja Vellumairesta",                  // 23
        "Verkko-ohje",                            // 24
        "Haluatko avata Vellumairen verkkosivuston (www.vellumaire.org) verkko-ohjetta varten?",  // 25
        "Kaksoisnapsauta nähdäksesi koko näytön esikatselun",           // 26
        "Käytä piirrosta lähdekuvana",                                  // 27
        "Rajaa valintaan",                                              // 28
        "Maistuisiko kahvi?",                                           // 29
        "zoomaus –",                                                    // 30
        "zoomaus 100 %",                                                // 31
        "zoomaus +",                                                    // 32
        "Käsiteltävät tiedostot",                                       // 33
        "Kohdekansio",                                                  // 34
        "Korvaa olemassa olevat tiedostot",                             // 35
        "Eräkäsittely",                                                 // 36
        "Lisää tiedostoja",                                             // 37
        "Peruuta",                                                      // 38
        "Käsittele",                                                    // 39
        "www.vellumaire.org",                                           // 40
        "Siirry Vellumairen kotisivulle",                               // 41
        "Piirroksen asetukset",                                         // 42
        "Reunojen kynnys",                                              // 43
        "Reunojen voimakkuus",                                          // 44
        "Värien voimakkuus",                                            // 45
        "Tummenna/Vaalenna",                                            // 46
        "Kontrastin taso",                                              // 47
        "Vedon pituus",                                                 // 48
        "Värien sekoitus ",                                             // 49
        "Tehosteen voimakkuus",                                         // 50
        "Siveltimen tarkkuus",                                          // 51
        "Siveltimen koko",                                              // 52
        "Kontrastin vahvistus ",                                        // 53
        "Kuvan yksinkertaistus",                                        // 54
        "Siveltimenvetojen voimakkuus",                                 // 55
        "Abstraktiotaso",                                               // 56
        "Neliöiden määrä",                                              // 57
        "Neliön vähimmäiskoko",                                         // 58
        "Neliön enimmäiskoko",                                          // 59
        "Ympyröiden määrä",                                             // 60
        "Vähimmäissäde",                                                // 61
        "Enimmäissäde",                                                 // 62
        "Sekoituksen voimakkuus",                                       // 63
        "Siveltimen vähimmäiskoko",                                     // 64
        "Siveltimen enimmäiskoko",                                      // 65
        "Siveltimenvetojen määrä",                                      // 66
        "Siveltimenvetojen tarkkuus",                                   // 67
        "Vedon vähimmäiskoko",                                          // 68
        "Vedon enimmäiskoko",                                           // 69
        "Toistojen määrä",                                              // 70
        "Suodattimen tarkkuus",                                         // 71
        "Sumennuksen voimakkuus",                                       // 72
        "Vanhan paperin virheet",                                       // 73
        "Seepiasävytys",                                                // 74
        "Piirrostyyli",                                                 // 75
        "Pehmennä reunat",                                              // 76
        "Tekstuuri",                                                    // 77
        "Lisää kehys",                                                  // 78
        "Lisää teksti",                                                 // 79
        "Piirrä!",                                                      // 80
        "Lyijykynätehosteet",                                           // 81
        "Lyijykynäpiirros 1",                                           // 82
        "Lyijykynäpiirros 2 (mv)",                                      // 83
        "Lyijykynäpiirros 3 (väri)",                                    // 84
        "Öljypastellipiirros (väri)",                                   // 85
        "Tussipiirrostehosteet",                                        // 86
        "Tussipiirros 1",                                               // 87
        "Maalaustehosteet",                                             // 88
        "Maalaus 1 (vesiväri)",                                         // 89
        "Maalaus 2 (bilateraalinen suodin)",                            // 90
        "Maalaus 3 (mediaani- + bilateraalinen suodin)",                // 91
        "Maalaus 4 (rekursiivinen mediaanisuodin)",                     // 92
        "Maalaus 5 (vesiväri)",                                         // 93
        "Maalaus 6 (öljymaalaus)",                                      // 94
        "Maalaus 7 (siveltimenvedot)",                                  // 95
        "Tyylitellyt tehosteet",                                        // 96
        "Pikselöinti",                                                  // 97
        "Värilliset pisteet",                                           // 98
        "Sarjakuva 1",                                                  // 99
        "Sarjakuva 2",                                                  // 100
        "Muut tehosteet",                                               // 101
        "Elävöitä valokuva",                                            // 102
        "Vanha valokuva",                                               // 103
        "Yhdistä lähdekuva ja tulos",                                   // 104
        "Ei tehostetta",                                                // 105
        "Vain kehys, tekstuuri ja teksti",                              // 106
        "Voimakkuus...",                                                // 107
        "Kevyt tekstuuri ",                                             // 108
        "Normaali tekstuuri",                                           // 109
        "Vahva tekstuuri",                                              // 110
        "Lataa asetukset",                                              // 111
        "Tallenna asetukset",                                           // 112
        "Palauta asetukset",                                            // 113
        "Vellumairen asetustiedostot (*.vmp)|*.vmp",                    // 114
        "Kehyksen asetukset",                                           // 115
        "Kehyksen tyyli ",                                              // 116
        "Täyttöväri",                                                   // 117
        "Viivan väri",                                                  // 118
        "Marginaalin koko",                                             // 119
        "Paneelien väli",                                               // 120
        "Yksinkertainen kehys ",                                        // 121
        "Viivakehys ",                                                  // 122
        "Realistinen kehys ",                                           // 123
        "Värillinen kehys",                                             // 124
        "Vaakasuora triptyykki ",                                       // 125
        "Tulostuksen esikatselu ",                                      // 126
        "Tulostin ",                                                    // 127
        "Kuvan mittakaava ",                                            // 128
        "Pysty ",                                                       // 129
        "Vaaka ",                                                       // 130
        "Kuvan sijainti ja koko ",                                      // 131
        "Koko sivu ",                                                   // 132
        "Keskitä kuva ",                                                // 133
        "Mukautettu sijainti ",                                         // 134
        "Maistuisiko hyvä kuppi kahvia...",                             // 135
        "Valitse lahjoituksen määrä:",                                  // 136
        "Peruuta",                                                      // 137
        "Lisää teksti",                                                 // 138
        "Kirjoita teksti ",                                             // 139
        "Fontti ",                                                      // 140
        "Väri ",                                                        // 141
        "Mukautettu sijainti",                                          // 142
        "Ylhäällä vasemmalla",                                          // 143
        "Ylhäällä keskellä",                                            // 144
        "Ylhäällä oikealla",                                            // 145
        "Keskellä vasemmalla",                                          // 146
        "Keskellä",                                                     // 147
        "Keskellä oikealla",                                            // 148
        "Alhaalla vasemmalla",                                          // 149
        "Alhaalla keskellä",                                            // 150
        "Alhaalla oikealla",                                            // 151
        "Lisää tekstiin varjo",                                         // 152
        "Muuta lähdekuvan kokoa",                                       // 153
        "Leveys ",                                                      // 154
        "Korkeus ",                                                     // 155
        "Säilytä kuvasuhde ",                                           // 156
        "Työpöydän koko ",                                              // 157
        "Lähdekuvan muokkaus",                                          // 158
        "Kirkkaus ",                                                    // 159
        "Kontrasti ",                                                   // 160
        "Kylläisyys",                                                   // 161
        "Sumenna/Terävöitä ",                                           // 162
        "Yksinkertaistus (mediaanisuodin) ",                            // 163
        "Palauta arvot",                                                // 164
        "Ota muutokset käyttöön",                                       // 165
        "Samanniminen tiedosto on jo olemassa. Haluatko korvata sen?",  // 166
        "Haluatko rajata kuvan?",                                       // 167
        "Haluatko varmasti keskeyttää käsittelyn?",                     // 168
        "Kiitokset",                                                    // 169
        "Saksankielinen käännös:",                                      // 170
        "Italiankielinen käännös:",                                     // 171
        "Tšekinkielinen käännös:",                                      // 172
        "Puolankielinen käännös:",                                      // 173
        "Venäjänkielinen käännös:",                                     // 174
        "Kiinankielinen käännös:",                                      // 175
        "Lataa oma sivellin",                                           // 176
        "Palauta sivellin",                                             // 177
        "Hollanninkielinen käännös:",                                   // 178
        "Suomenkielinen käännös:",                                      // 179
        "Tarkista päivitykset",                                         // 180
        "Vellumaire on ajan tasalla",                                   // 181
        "Vellumairesta on saatavilla uudempi versio. Haluatko ladata sen osoitteesta "
        "www.vellumaire.org?",                             // 182
        "$1.50 - hyvä kahvi",                              // 183
        "$2.00 - hyvä kahvi ja keksi",                     // 184
        "$3.00 - hyvä kahvi ja paljon keksejä",            // 185
        "$5.00 - iso kahvi",                               // 186
        "$7.00 - iso luomukahvi ja kotitekoisia keksejä",  // 187
        "$10 - koko pannullinen",                          // 188
        "$15 - kofeiiniyliannostus!",                      // 189
        "Suunta",                                          // 190
        "Romaniankielinen käännös:",                       // 191
        "Arabiankielinen käännös:",                        // 192
        "Ruotsinkielinen käännös:",                        // 193
        "Indonesiankielinen käännös:",                     // 194
        "Brasilianportugalinkielinen käännös:",            // 195
        "Espanjankielinen käännös:",                       // 196
        "Hindinkielinen käännös:",                         // 197
        "Afrikaansinkielinen käännös:",                    // 198
        "Maalaus 8 (ilmeikkäät siveltimenvedot)",          // 199
        "Yksityiskohtien taso",                            // 200
        "Latviankielinen käännös:",                        // 201
        "Kreikankielinen käännös:",                        // 202
        "Käsisivellin",                                    // 203
        "Unkarinkielinen käännös:",                        // 204
        "Turkinkielinen käännös:",                         // 205
        "Emergenssi",                                      // 206
        "Farsinkielinen käännös:",                         // 207
        "Skripti",                                         // 208
        "Uusi skripti",                                    // 209
        "Lataa skripti",                                   // 210
        "Tallenna skripti",                                // 211
        "Lisää nykyinen tehoste",                          // 212
        "Tallenna vasen kuva",                             // 213
        "Tallenna oikea kuva",                             // 214
        "Palauta tallennettu kuva vasemmalle",             // 215
        "Palauta tallennettu kuva oikealle",               // 216
        "Vaihda vasen ja oikea kuva",                      // 217
        "Palauta lähdekuva",                               // 218
        "Muuta vasemman kuvan kokoa",                      // 219
        "Muuta oikean kuvan kokoa",                        // 220
        "Kierrä oikealle",                                 // 221
        "Kierrä vasemmalle",                               // 222
        "Poista rivi",                                     // 223
        "Lisää rivi",                                      // 224
        "Haluatko varmasti aloittaa uuden skriptin?",      // 225
        "Toiminto",                                        // 226
        "Suorita skripti",                                 // 227
        "Kertolasku",                                      // 228
        "Serbiankielinen käännös:",                        // 229
        "Lineaarinen rasterointi",                         // 230
        "Kulma",                                           // 231
        "Siveltimenvedot",                                 // 232
        "Portugalinkielinen käännös:",                     // 233
        "Japaninkielinen käännös:",                        // 234
        "Koreankielinen käännös:",                         // 235
        "Käännä värit",                                    // 236
    };
}

}  // namespace

// Returns the same table object on every call. Callers may keep the reference for the rest of the
// program because the object has static storage duration.
const StringTable& FinnishTable() {
    // The static local is initialized only on the first call, and C++11 makes that initialization
    // thread-safe if several threads arrive at once. FinnishLines is therefore built exactly once,
    // at that moment. EnglishTable() is also called at this point, so the Finnish table depends on
    // the English one when FinnishTable is first used, not during static initialization at program
    // start. That removes any reliance on the order in which the two source files' globals are set
    // up.
    static const StringTable table("Finnish", FinnishLines(), EnglishTable());
    // Later calls skip the initializer and return the table built by the first call.
    return table;
}

}  // namespace vm
