/*
 * Gives the Afrikaans interface texts as a StringTable. The table is built once, on first use,
 * from the ordered line list and given the English table as its third argument. A text's position
 * in the list is its number: callers look up lines by index, so every entry must keep its place.
 * The trailing comments mark those numbers.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Afrikaans lines in line order; trailing spaces belong to the texts.
std::vector<std::string> AfrikaansLines() {
    // The list is rebuilt on each call and is only called from the table's one-time setup. Adding
    // or removing an entry shifts every later number. Some texts repeat at different positions,
    // such as 10 and 221, or 38 and 137, and each copy must stay in its own slot. Entry 114 holds
    // a description and a *.vmp pattern joined by '|', and that layout must be kept. Non-ASCII
    // letters and the '…' and '–' characters are stored as the source file's bytes.
    return {
        "Lêer",                                                                         // 0
        "Maak 'n prent oop",                                                            // 1
        "Stoor die tekening as…",                                                       // 2
        "Stel die tekening as muurpapier",                                              // 3
        "Druk…",                                                                        // 4
        "Sluit af",                                                                     // 5
        "Verander taal…",                                                               // 6
        "Wysig",                                                                        // 7
        "Verander vensterstyl",                                                         // 8
        "Verander grootte van bronprent...",                                            // 9
        "Draai regs",                                                                   // 10
        "Draai links",                                                                  // 11
        "Ontdoen",                                                                      // 12
        "Herdoen",                                                                      // 13
        "Kopieer tekening na knipbord",                                                 // 14
        "Plak prent vanaf knipbord",                                                    // 15
        "Wysig bronprent",                                                              // 16
        "Outomatiese kontras en verskerping",                                           // 17
        "Onderbreek verwerking (ESC)",                                                  // 18
        "Groepverwerking...",                                                           // 19
        "Tekeninstellings...",                                                          // 20
        "Voeg teks by",                                                                 // 21
        "Hulp",                                                                         // 22
        "Oor Vellumaire",                                                               // 23
        "Aanlyn hulp",                                                                  // 24
        "Wil jy die Vellumaire-webwerf (www.vellumaire.org) vir aanlyn hulp oopmaak?",  // 25
        "Dubbelklik vir 'n volskermvoorskou",                                           // 26
        "Gebruik die tekening as bronprent",                                            // 27
        "Sny by keuse af",                                                              // 28
        "Lus vir 'n koppie koffie?",                                                    // 29
        "zoem –",                                                                       // 30
        "zoem 100%",                                                                    // 31
        "zoem +",                                                                       // 32
        "Lêers om te verwerk",                                                          // 33
        "Afvoergids",                                                                   // 34
        "Oorskryf bestaande lêers",                                                     // 35
        "Groepverwerking",                                                              // 36
        "Voeg lêers by",                                                                // 37
        "Kanselleer",                                                                   // 38
        "Verwerk",                                                                      // 39
        "www.vellumaire.org",                                                           // 40
        "Gaan na Vellumaire se tuisblad",                                               // 41
        "Tekeninstellings",                                                             // 42
        "Randdrempel",                                                                  // 43
        "Randintensiteit",                                                              // 44
        "Kleurintensiteit",                                                             // 45
        "Donkerder/Ligter",                                                             // 46
        "Kontrasvlak",                                                                  // 47
        "Streeplengte",                                                                 // 48
        "Kleurvermenging ",                                                             // 49
        "Sterkte van effek",                                                            // 50
        "Presisie van kwas",                                                            // 51
        "Grootte van kwas",                                                             // 52
        "Kontrasverhoging ",                                                            // 53
        "Prentvereenvoudiging",                                                         // 54
        "Intensiteit van kwashale",                                                     // 55
        "Abstraksievlak",                                                               // 56
        "Aantal vierkante",                                                             // 57
        "Kleinste vierkantgrootte",                                                     // 58
        "Grootste vierkantgrootte",                                                     // 59
        "Aantal sirkels",                                                               // 60
        "Kleinste radius",                                                              // 61
        "Grootste radius",                                                              // 62
        "Vermengingsintensiteit",                                                       // 63
        "Kleinste kwasgrootte",                                                         // 64
        "Grootste kwasgrootte",                                                         // 65
        "Aantal kwashale",                                                              // 66
        "Presisie van kwashale",                                                        // 67
        "Kleinste streepgrootte",                                                       // 68
        "Grootste streepgrootte",                                                       // 69
        "Aantal iterasies",                                                             // 70
        "Filterpresisie",                                                               // 71
        "Sterkte van vervaging",                                                        // 72
        "Gebreke van ou papier",                                                        // 73
        "Sepiakleuring",                                                                // 74
        "Tekenstyl",                                                                    // 75
        "Versag rande",                                                                 // 76
        "Tekstuur",                                                                     // 77
        "Met raam",                                                                     // 78
        "Met teks",                                                                     // 79
        "Teken!",                                                                       // 80
        "Potloodeffekte",                                                               // 81
        "Potloodskets 1",                                                               // 82
        "Potloodskets 2 (s&w)",                                                         // 83
        "Potloodskets 3 (kleur)",                                                       // 84
        "Oliepastelskets (kleur)",                                                      // 85
        "Pen-en-inkeffekte",                                                            // 86
        "Pen en ink 1",                                                                 // 87
        "Skildereffekte",                                                               // 88
        "Skildery 1 (waterverf)",                                                       // 89
        "Skildery 2 (bilaterale filter)",                                               // 90
        "Skildery 3 (mediaan- + bilaterale filter)",                                    // 91
        "Skildery 4 (rekursiewe mediaanfilter)",                                        // 92
        "Skildery 5 (waterverf)",                                                       // 93
        "Skildery 6 (olieverf)",                                                        // 94
        "Skildery 7 (kwashale)",                                                        // 95
        "Gestileerde effekte",                                                          // 96
        "Pikselering",                                                                  // 97
        "Gekleurde kolletjies",                                                         // 98
        "Strokiesprent 1",                                                              // 99
        "Strokiesprent 2",                                                              // 100
        "Ander effekte",                                                                // 101
        "Verlewendig foto",                                                             // 102
        "Ou foto",                                                                      // 103
        "Smelt bron- en resultaatprent saam",                                           // 104
        "Geen effek",                                                                   // 105
        "Slegs raam, tekstuur en teks",                                                 // 106
        "Sterkte...",                                                                   // 107
        "Ligte tekstuur ",                                                              // 108
        "Gewone tekstuur",                                                              // 109
        "Sterk tekstuur",                                                               // 110
        "Laai instellings",                                                             // 111
        "Stoor instellings",                                                            // 112
        "Stel instellings terug",                                                       // 113
        "Vellumaire-instellingslêers (*.vmp)|*.vmp",                                    // 114
        "Raaminstellings",                                                              // 115
        "Raamstyl ",                                                                    // 116
        "Opvulkleur",                                                                   // 117
        "Lynkleur",                                                                     // 118
        "Kantlyngrootte",                                                               // 119
        "Spasiëring tussen panele",                                                     // 120
        "Eenvoudige raam ",                                                             // 121
        "Raam met lyne ",                                                               // 122
        "Realistiese raam ",                                                            // 123
        "Gekleurde raam",                                                               // 124
        "Horisontale drieluik ",                                                        // 125
        "Drukvoorskou ",                                                                // 126
        "Drukker ",                                                                     // 127
        "Prentskaal ",                                                                  // 128
        "Portret ",                                                                     // 129
        "Landskap ",                                                                    // 130
        "Posisie en grootte van prent ",                                                // 131
        "Volle bladsy ",                                                                // 132
        "Sentreer prent ",                                                              // 133
        "Pasgemaakte posisie ",                                                         // 134
        "Lus vir 'n lekker koppie koffie...",                                           // 135
        "Kies die bedrag wat jy wil skenk:",                                            // 136
        "Kanselleer",                                                                   // 137
        "Voeg teks by",                                                                 // 138
        "Tik die teks ",                                                                // 139
        "Lettertipe ",                                                                  // 140
        "Kleur ",                                                                       // 141
        "Pasgemaakte posisie",                                                          // 142
        "Links bo",                                                                     // 143
        "Middel bo",                                                                    // 144
        "Regs bo",                                                                      // 145
        "Links middel",                                                                 // 146
        "Middel",                                                                       // 147
        "Regs middel",                                                                  // 148
        "Links onder",                                                                  // 149
        "Middel onder",                                                                 // 150
        "Regs onder",                                                                   // 151
        "Voeg skaduwee by teks",                                                        // 152
        "Verander grootte van bronprent",                                               // 153
        "Breedte ",                                                                     // 154
        "Hoogte ",                                                                      // 155
        "Behou verhouding ",                                                            // 156
        "Werkskermgrootte ",                                                            // 157
        "Wysigings aan bronprent",                                                      // 158
        "Helderheid ",                                                                  // 159
        "Kontras ",                                                                     // 160
        "Versadiging",                                                                  // 161
        "Vervaag/Verskerp ",                                                            // 162
        "Vereenvoudiging (mediaanfilter) ",                                             // 163
        "Stel waardes terug",                                                           // 164
        "Pas veranderinge toe",                                                         // 165
        "'n Lêer met hierdie naam bestaan reeds. Wil jy dit oorskryf?",                 // 166
        "Wil jy die prent afsny?",                                                      // 167
        "Wil jy regtig die verwerking stop?",                                           // 168
        "Erkennings",                                                                   // 169
        "Duitse vertaling:",                                                            // 170
        "Italiaanse vertaling:",                                                        // 171
        "Tsjeggiese vertaling:",                                                        // 172
        "Poolse vertaling:",                                                            // 173
        "Russiese vertaling:",                                                          // 174
        "Chinese vertaling:",                                                           // 175
        "Laai eie kwas",                                                                // 176
        "Stel kwas terug",                                                              // 177
        "Nederlandse vertaling:",                                                       // 178
        "Finse vertaling:",                                                             // 179
        "Kyk vir bywerkings",                                                           // 180
        "Vellumaire is op datum",                                                       // 181
        "'n Nuwer weergawe van Vellumaire is beskikbaar. Wil jy dit van www.vellumaire.org aflaai?",  // 182
        "$1.50 - 'n lekker koffie",                                   // 183
        "$2.00 - 'n lekker koffie met 'n koekie",                     // 184
        "$3.00 - 'n lekker koffie met baie koekies",                  // 185
        "$5.00 - 'n groot koffie",                                    // 186
        "$7.00 - 'n groot organiese koffie met tuisgebakte koekies",  // 187
        "$10 - die hele pot",                                         // 188
        "$15 - kafeïen-oordosis!",                                    // 189
        "Oriëntasie",                                                 // 190
        "Roemeense vertaling:",                                       // 191
        "Arabiese vertaling:",                                        // 192
        "Sweedse vertaling:",                                         // 193
        "Indonesiese vertaling:",                                     // 194
        "Brasiliaans-Portugese vertaling:",                           // 195
        "Spaanse vertaling:",                                         // 196
        "Hindi-vertaling:",                                           // 197
        "Afrikaanse vertaling:",                                      // 198
        "Skildery 8 (ekspressiewe kwashale)",                         // 199
        "Detailvlak",                                                 // 200
        "Letse vertaling:",                                           // 201
        "Griekse vertaling:",                                         // 202
        "Handkwas",                                                   // 203
        "Hongaarse vertaling:",                                       // 204
        "Turkse vertaling:",                                          // 205
        "Verskyning",                                                 // 206
        "Persiese vertaling:",                                        // 207
        "Skrip",                                                      // 208
        "Nuwe skrip",                                                 // 209
        "Laai skrip",                                                 // 210
        "Stoor skrip",                                                // 211
        "Voeg huidige effek by",                                      // 212
        "Bewaar linkerprent",                                         // 213
        "Bewaar regterprent",                                         // 214
        "Haal bewaarde prent links terug",                            // 215
        "Haal bewaarde prent regs terug",                             // 216
        "Ruil linker- en regterprent om",                             // 217
        "Herstel bronprent",                                          // 218
        "Verander grootte van linkerprent",                           // 219
        "Verander grootte van regterprent",                           // 220
        "Draai regs",                                                 // 221
        "Draai links",                                                // 222
        "Skrap reël",                                                 // 223
        "Voeg reël in",                                               // 224
        "Is jy seker jy wil 'n nuwe skrip begin?",                    // 225
        "Aksie",                                                      // 226
        "Voer skrip uit",                                             // 227
        "Vermenigvuldiging",                                          // 228
        "Serwiese vertaling:",                                        // 229
        "Lineêre rastering",                                          // 230
        "Hoek",                                                       // 231
        "Kwashale",                                                   // 232
        "Portugese vertaling:",                                       // 233
        "Japannese vertaling:",                                       // 234
        "Koreaanse vertaling:",                                       // 235
        "Keer kleure om",                                             // 236
    };
}

}  // namespace

// The reference stays valid for the rest of the program.
const StringTable& AfrikaansTable() {
    // A function-local static is initialised once, even with concurrent first calls.
    // EnglishTable() runs during that setup, so it must never call AfrikaansTable() in turn:
    // re-entering a static's initialisation is undefined behaviour.
    static const StringTable table("Afrikaans", AfrikaansLines(), EnglishTable());
    return table;
}

}  // namespace vm
