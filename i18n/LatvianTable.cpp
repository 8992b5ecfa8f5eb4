/*
 * Supplies the Latvian texts of the interface as a string table. LatvianLines lists every text at
 * a fixed position. On its first call, LatvianTable hands that list to StringTable together with
 * the name "Latvian" and the English table, then returns that same table on every later call.
 * Languages() keeps LatvianTable's address in the Latvian entry, so the table is built only when
 * something first calls through that entry or calls LatvianTable directly.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Latvian lines in line order; trailing spaces belong to the texts.
std::vector<std::string> LatvianLines() {
    // A text's place in this vector is its line number, given in the trailing comment and running
    // from 0 to 236. Each text must therefore stay at its position, because inserting or removing
    // one shifts every later line. The same words may appear at several positions, such as
    // "Atcelt" at 38 and 137 or "Pagriezt pa labi" at 10 and 221, and each copy must stay. The two
    // literals of text 25 join into one element, as adjacent string literals do in C++. Texts use
    // both the single ellipsis character and three dots, and they are kept exactly as written.
    return {
        "Fails",                               // 0
        "Atvērt attēlu",                       // 1
        "Saglabāt zīmējumu kā…",               // 2
        "Iestatīt zīmējumu kā ekrāntapeti",    // 3
        "Drukāt…",                             // 4
        "Iziet",                               // 5
        "Mainīt valodu…",                      // 6
        "Rediģēt",                             // 7
        "Mainīt loga stilu",                   // 8
        "Mainīt avota attēla izmēru...",       // 9
        "Pagriezt pa labi",                    // 10
        "Pagriezt pa kreisi",                  // 11
        "Atsaukt",                             // 12
        "Atcelt atsaukšanu",                   // 13
        "Kopēt zīmējumu starpliktuvē",         // 14
        "Ielīmēt attēlu no starpliktuves",     // 15
        "Mainīt avota attēlu",                 // 16
        "Automātisks kontrasts un asināšana",  // 17
        "Pārtraukt apstrādi (ESC)",            // 18
        "Pakešapstrāde...",                    // 19
        "Zīmējuma parametri...",               // 20
        "Pievienot tekstu",                    // 21
        "Palīdzība",                           // 22
        "Par Vellumaire",                      // 23
        "Palīdzība tiešsaistē",                // 24
        "Vai atvērt Vellumaire tīmekļa vietni (www.vellumaire.org), lai skatītu palīdzību "
        "tiešsaistē?",                                                    // 25
        "Veiciet dubultklikšķi, lai skatītu pilnekrāna priekšskatījumu",  // 26
        "Izmantot zīmējumu kā avota attēlu",                              // 27
        "Apgriezt līdz atlasei",                                          // 28
        "Varbūt kafiju?",                                                 // 29
        "tālummaiņa –",                                                   // 30
        "tālummaiņa 100%",                                                // 31
        "tālummaiņa +",                                                   // 32
        "Apstrādājamie faili",                                            // 33
        "Izvades mape",                                                   // 34
        "Pārrakstīt esošos failus",                                       // 35
        "Pakešapstrāde",                                                  // 36
        "Pievienot failus",                                               // 37
        "Atcelt",                                                         // 38
        "Apstrādāt",                                                      // 39
        "www.vellumaire.org",                                             // 40
        "Atvērt Vellumaire mājaslapu",                                    // 41
        "Zīmējuma parametri",                                             // 42
        "Malu slieksnis",                                                 // 43
        "Malu intensitāte",                                               // 44
        "Krāsu intensitāte",                                              // 45
        "Aptumšot/Izgaismot",                                             // 46
        "Kontrasta līmenis",                                              // 47
        "Vilciena garums",                                                // 48
        "Krāsu sajaukšana ",                                              // 49
        "Efekta stiprums",                                                // 50
        "Otas precizitāte",                                               // 51
        "Otas izmērs",                                                    // 52
        "Kontrasta pastiprināšana ",                                      // 53
        "Attēla vienkāršošana",                                           // 54
        "Otas triepienu intensitāte",                                     // 55
        "Abstrakcijas līmenis",                                           // 56
        "Kvadrātu skaits",                                                // 57
        "Mazākais kvadrāta izmērs",                                       // 58
        "Lielākais kvadrāta izmērs",                                      // 59
        "Apļu skaits",                                                    // 60
        "Mazākais rādiuss",                                               // 61
        "Lielākais rādiuss",                                              // 62
        "Sajaukšanas intensitāte",                                        // 63
        "Mazākais otas izmērs",                                           // 64
        "Lielākais otas izmērs",                                          // 65
        "Otas triepienu skaits",                                          // 66
        "Otas triepienu precizitāte",                                     // 67
        "Mazākais vilciena izmērs",                                       // 68
        "Lielākais vilciena izmērs",                                      // 69
        "Iterāciju skaits",                                               // 70
        "Filtra precizitāte",                                             // 71
        "Izpludināšanas stiprums",                                        // 72
        "Veca papīra defekti",                                            // 73
        "Sēpijas tonējums",                                               // 74
        "Zīmējuma stils",                                                 // 75
        "Mīkstināt malas",                                                // 76
        "Tekstūra",                                                       // 77
        "Ar rāmi",                                                        // 78
        "Ar tekstu",                                                      // 79
        "Zīmēt!",                                                         // 80
        "Zīmuļa efekti",                                                  // 81
        "Zīmuļa zīmējums 1",                                              // 82
        "Zīmuļa zīmējums 2 (m/b)",                                        // 83
        "Zīmuļa zīmējums 3 (krāsains)",                                   // 84
        "Eļļas pasteļa zīmējums (krāsains)",                              // 85
        "Spalvas un tuša efekti",                                         // 86
        "Spalva un tušs 1",                                               // 87
        "Gleznošanas efekti",                                             // 88
        "Glezna 1 (akvarelis)",                                           // 89
        "Glezna 2 (divpusējais filtrs)",                                  // 90
        "Glezna 3 (mediānas + divpusējais filtrs)",                       // 91
        "Glezna 4 (rekursīvais mediānas filtrs)",                         // 92
        "Glezna 5 (akvarelis)",                                           // 93
        "Glezna 6 (eļļas glezna)",                                        // 94
        "Glezna 7 (otas triepieni)",                                      // 95
        "Stilizēti efekti",                                               // 96
        "Pikselizācija",                                                  // 97
        "Krāsaini punkti",                                                // 98
        "Komikss 1",                                                      // 99
        "Komikss 2",                                                      // 100
        "Dažādi efekti",                                                  // 101
        "Atdzīvināt fotoattēlu",                                          // 102
        "Vecs fotoattēls",                                                // 103
        "Apvienot avota attēlu un rezultātu",                             // 104
        "Bez efekta",                                                     // 105
        "Tikai rāmis, tekstūra un teksts",                                // 106
        "Stiprums...",                                                    // 107
        "Viegla tekstūra ",                                               // 108
        "Parasta tekstūra",                                               // 109
        "Spēcīga tekstūra",                                               // 110
        "Ielādēt parametrus",                                             // 111
        "Saglabāt parametrus",                                            // 112
        "Atiestatīt parametrus",                                          // 113
        "Vellumaire parametru faili (*.vmp)|*.vmp",                       // 114
        "Rāmja parametri",                                                // 115
        "Rāmja stils ",                                                   // 116
        "Aizpildījuma krāsa",                                             // 117
        "Līniju krāsa",                                                   // 118
        "Apmales izmērs",                                                 // 119
        "Atstarpe starp paneļiem",                                        // 120
        "Vienkāršs rāmis ",                                               // 121
        "Rāmis ar līnijām ",                                              // 122
        "Reālistisks rāmis ",                                             // 123
        "Krāsains rāmis",                                                 // 124
        "Horizontāls triptihs ",                                          // 125
        "Drukas priekšskatījums ",                                        // 126
        "Printeris ",                                                     // 127
        "Attēla mērogs ",                                                 // 128
        "Portrets ",                                                      // 129
        "Ainava ",                                                        // 130
        "Attēla novietojums un izmērs ",                                  // 131
        "Visa lappuse ",                                                  // 132
        "Centrēt attēlu ",                                                // 133
        "Pielāgots novietojums ",                                         // 134
        "Varbūt labu tasi kafijas...",                                    // 135
        "Izvēlieties ziedojuma summu:",                                   // 136
        "Atcelt",                                                         // 137
        "Pievienot tekstu",                                               // 138
        "Ievadiet tekstu ",                                               // 139
        "Fonts ",                                                         // 140
        "Krāsa ",                                                         // 141
        "Pielāgots novietojums",                                          // 142
        "Augšā pa kreisi",                                                // 143
        "Augšā vidū",                                                     // 144
        "Augšā pa labi",                                                  // 145
        "Vidū pa kreisi",                                                 // 146
        "Centrā",                                                         // 147
        "Vidū pa labi",                                                   // 148
        "Apakšā pa kreisi",                                               // 149
        "Apakšā vidū",                                                    // 150
        "Apakšā pa labi",                                                 // 151
        "Pievienot tekstam ēnu",                                          // 152
        "Mainīt avota attēla izmēru",                                     // 153
        "Platums ",                                                       // 154
        "Augstums ",                                                      // 155
        "Saglabāt proporcijas ",                                          // 156
        "Darbvirsmas izmērs ",                                            // 157
        "Avota attēla izmaiņas",                                          // 158
        "Spilgtums ",                                                     // 159
        "Kontrasts ",                                                     // 160
        "Piesātinājums",                                                  // 161
        "Izpludināt/Asināt ",                                             // 162
        "Vienkāršošana (mediānas filtrs) ",                               // 163
        "Atiestatīt vērtības",                                            // 164
        "Lietot izmaiņas",                                                // 165
        "Fails ar šādu nosaukumu jau pastāv. Vai pārrakstīt to?",         // 166
        "Vai apgriezt attēlu?",                                           // 167
        "Vai tiešām pārtraukt apstrādi?",                                 // 168
        "Pateicības",                                                     // 169
        "Tulkojums vācu valodā:",                                         // 170
        "Tulkojums itāļu valodā:",                                        // 171
        "Tulkojums čehu valodā:",                                         // 172
        "Tulkojums poļu valodā:",                                         // 173
        "Tulkojums krievu valodā:",                                       // 174
        "Tulkojums ķīniešu valodā:",                                      // 175
        "Ielādēt savu otu",                                               // 176
        "Atiestatīt otu",                                                 // 177
        "Tulkojums nīderlandiešu valodā:",                                // 178
        "Tulkojums somu valodā:",                                         // 179
        "Pārbaudīt atjauninājumus",                                       // 180
        "Vellumaire ir atjaunināts",                                      // 181
        "Ir pieejama jaunāka Vellumaire versija. Vai lejupielādēt to no www.vellumaire.org?",  // 182
        "$1.50 - laba kafija",                                        // 183
        "$2.00 - laba kafija ar cepumu",                              // 184
        "$3.00 - laba kafija ar daudz cepumiem",                      // 185
        "$5.00 - liela kafija",                                       // 186
        "$7.00 - liela bioloģiskā kafija ar mājās ceptiem cepumiem",  // 187
        "$10 - vesela kanna",                                         // 188
        "$15 - kofeīna pārdozēšana!",                                 // 189
        "Orientācija",                                                // 190
        "Tulkojums rumāņu valodā:",                                   // 191
        "Tulkojums arābu valodā:",                                    // 192
        "Tulkojums zviedru valodā:",                                  // 193
        "Tulkojums indonēziešu valodā:",                              // 194
        "Tulkojums Brazīlijas portugāļu valodā:",                     // 195
        "Tulkojums spāņu valodā:",                                    // 196
        "Tulkojums hindi valodā:",                                    // 197
        "Tulkojums afrikandu valodā:",                                // 198
        "Glezna 8 (izteiksmīgi otas triepieni)",                      // 199
        "Detalizācijas līmenis",                                      // 200
        "Tulkojums latviešu valodā:",                                 // 201
        "Tulkojums grieķu valodā:",                                   // 202
        "Manuālā ota",                                                // 203
        "Tulkojums ungāru valodā:",                                   // 204
        "Tulkojums turku valodā:",                                    // 205
        "Izniršana",                                                  // 206
        "Tulkojums persiešu valodā:",                                 // 207
        "Skripts",                                                    // 208
        "Jauns skripts",                                              // 209
        "Ielādēt skriptu",                                            // 210
        "Saglabāt skriptu",                                           // 211
        "Pievienot pašreizējo efektu",                                // 212
        "Saglabāt kreiso attēlu",                                     // 213
        "Saglabāt labo attēlu",                                       // 214
        "Atjaunot saglabāto attēlu pa kreisi",                        // 215
        "Atjaunot saglabāto attēlu pa labi",                          // 216
        "Samainīt kreiso un labo attēlu",                             // 217
        "Atjaunot avota attēlu",                                      // 218
        "Mainīt kreisā attēla izmēru",                                // 219
        "Mainīt labā attēla izmēru",                                  // 220
        "Pagriezt pa labi",                                           // 221
        "Pagriezt pa kreisi",                                         // 222
        "Dzēst rindu",                                                // 223
        "Ievietot rindu",                                             // 224
        "Vai tiešām sākt jaunu skriptu?",                             // 225
        "Darbība",                                                    // 226
        "Palaist skriptu",                                            // 227
        "Reizināšana",                                                // 228
        "Tulkojums serbu valodā:",                                    // 229
        "Lineārais rastrs",                                           // 230
        "Leņķis",                                                     // 231
        "Otas triepieni",                                             // 232
        "Tulkojums portugāļu valodā:",                                // 233
        "Tulkojums japāņu valodā:",                                   // 234
        "Tulkojums korejiešu valodā:",                                // 235
        "Invertēt krāsas",                                            // 236
    };
}

}  // namespace

// Every call returns a reference to the same object, which lives until the program ends, so
// callers may keep the reference.
const StringTable& LatvianTable() {
    // A function-local static is initialized once, and C++ makes concurrent first calls wait for
    // that single initialization. Both arguments are evaluated before the constructor runs:
    // LatvianLines() builds its vector and EnglishTable() is called. A first call here therefore
    // also makes the first call into EnglishTable if none came before. If the constructor throws,
    // the static stays uninitialized and the next call tries again.
    static const StringTable table("Latvian", LatvianLines(), EnglishTable());
    return table;
}

}  // namespace vm
