#include "i18n/Tables.h"

namespace vm {

namespace {

// The Swedish lines in line order; trailing spaces belong to the texts.
std::vector<std::string> SwedishLines() {
    return {
        "Arkiv",                                                                             // 0
        "Öppna en bild",                                                                     // 1
        "Spara teckningen som…",                                                             // 2
        "Använd teckningen som skrivbordsbakgrund",                                          // 3
        "Skriv ut…",                                                                         // 4
        "Avsluta",                                                                           // 5
        "Byt språk…",                                                                        // 6
        "Redigera",                                                                          // 7
        "Byt fönsterstil",                                                                   // 8
        "Ändra storlek på källbilden...",                                                    // 9
        "Rotera åt höger",                                                                   // 10
        "Rotera åt vänster",                                                                 // 11
        "Ångra",                                                                             // 12
        "Gör om",                                                                            // 13
        "Kopiera teckningen till urklipp",                                                   // 14
        "Klistra in bild från urklipp",                                                      // 15
        "Ändra källbilden",                                                                  // 16
        "Automatisk kontrast och skärpa",                                                    // 17
        "Avbryt bearbetningen (ESC)",                                                        // 18
        "Batchbearbetning...",                                                               // 19
        "Teckningsinställningar...",                                                         // 20
        "Lägg till text",                                                                    // 21
        "Hjälp",                                                                             // 22
        "Om Vellumaire",                                                                     // 23
        "Onlinehjälp",                                                                       // 24
        "Vill du öppna Vellumaires webbplats (www.vellumaire.org) för onlinehjälp?",         // 25
        "Dubbelklicka för förhandsvisning i helskärm",                                       // 26
        "Använd teckningen som källbild",                                                    // 27
        "Beskär till markeringen",                                                           // 28
        "Vad sägs om en kopp kaffe?",                                                        // 29
        "zooma –",                                                                           // 30
        "zooma 100 %",                                                                       // 31
        "zooma +",                                                                           // 32
        "Filer att bearbeta",                                                                // 33
        "Målmapp",                                                                           // 34
        "Skriv över befintliga filer",                                                       // 35
        "Batchbearbetning",                                                                  // 36
        "Lägg till filer",                                                                   // 37
        "Avbryt",                                                                            // 38
        "Bearbeta",                                                                          // 39
        "www.vellumaire.org",                                                                // 40
        "Gå till Vellumaires webbplats",                                                     // 41
        "Teckningsinställningar",                                                            // 42
        "Kanttröskel",                                                                       // 43
        "Kantintensitet",                                                                    // 44
        "Färgintensitet",                                                                    // 45
        "Mörkare/Ljusare",                                                                   // 46
        "Kontrastnivå",                                                                      // 47
        "Streckets längd",                                                                   // 48
        "Färgblandning ",                                                                    // 49
        "Effektens styrka",                                                                  // 50
        "Penselns precision",                                                                // 51
        "Penselns storlek",                                                                  // 52
        "Kontrastförstärkning ",                                                             // 53
        "Bildförenkling",                                                                    // 54
        "Penseldragens intensitet",                                                          // 55
        "Abstraktionsnivå",                                                                  // 56
        "Antal kvadrater",                                                                   // 57
        "Minsta kvadratstorlek",                                                             // 58
        "Största kvadratstorlek",                                                            // 59
        "Antal cirklar",                                                                     // 60
        "Minsta radie",                                                                      // 61
        "Största radie",                                                                     // 62
        "Blandningsintensitet",                                                              // 63
        "Minsta penselstorlek",                                                              // 64
        "Största penselstorlek",                                                             // 65
        "Antal penseldrag",                                                                  // 66
        "Penseldragens precision",                                                           // 67
        "Minsta streckstorlek",                                                              // 68
        "Största streckstorlek",                                                             // 69
        "Antal iterationer",                                                                 // 70
        "Filterprecision",                                                                   // 71
        "Oskärpans styrka",                                                                  // 72
        "Defekter i gammalt papper",                                                         // 73
        "Sepiatoning",                                                                       // 74
        "Teckningsstil",                                                                     // 75
        "Mjuka upp kanterna",                                                                // 76
        "Struktur",                                                                          // 77
        "Lägg till en ram",                                                                  // 78
        "Lägg till text",                                                                    // 79
        "Rita!",                                                                             // 80
        "Blyertseffekter",                                                                   // 81
        "Blyertsteckning 1",                                                                 // 82
        "Blyertsteckning 2 (s/v)",                                                           // 83
        "Blyertsteckning 3 (färg)",                                                          // 84
        "Oljepastellteckning (färg)",                                                        // 85
        "Effekter med penna och tusch",                                                      // 86
        "Penna och tusch 1",                                                                 // 87
        "Måleffekter",                                                                       // 88
        "Målning 1 (akvarell)",                                                              // 89
        "Målning 2 (bilateralt filter)",                                                     // 90
        "Målning 3 (median- + bilateralt filter)",                                           // 91
        "Målning 4 (rekursivt medianfilter)",                                                // 92
        "Målning 5 (akvarell)",                                                              // 93
        "Målning 6 (oljemålning)",                                                           // 94
        "Målning 7 (penseldrag)",                                                            // 95
        "Stiliserade effekter",                                                              // 96
        "Pixelering",                                                                        // 97
        "Färgade prickar",                                                                   // 98
        "Serieteckning 1",                                                                   // 99
        "Serieteckning 2",                                                                   // 100
        "Övriga effekter",                                                                   // 101
        "Liva upp fotot",                                                                    // 102
        "Gammalt foto",                                                                      // 103
        "Sammanfoga källbild och resultat",                                                  // 104
        "Ingen effekt",                                                                      // 105
        "Endast ram, struktur och text",                                                     // 106
        "Styrka...",                                                                         // 107
        "Lätt struktur ",                                                                    // 108
        "Normal struktur",                                                                   // 109
        "Kraftig struktur",                                                                  // 110
        "Läs in inställningar",                                                              // 111
        "Spara inställningar",                                                               // 112
        "Återställ inställningar",                                                           // 113
        "Vellumaire-inställningsfiler (*.vmp)|*.vmp",                                        // 114
        "Raminställningar",                                                                  // 115
        "Ramstil ",                                                                          // 116
        "Fyllnadsfärg",                                                                      // 117
        "Linjefärg",                                                                         // 118
        "Marginalens storlek",                                                               // 119
        "Avstånd mellan paneler",                                                            // 120
        "Enkel ram ",                                                                        // 121
        "Linjerad ram ",                                                                     // 122
        "Realistisk ram ",                                                                   // 123
        "Färgad ram",                                                                        // 124
        "Vågrät triptyk ",                                                                   // 125
        "Förhandsgranskning ",                                                               // 126
        "Skrivare ",                                                                         // 127
        "Bildskala ",                                                                        // 128
        "Stående ",                                                                          // 129
        "Liggande ",                                                                         // 130
        "Bildens position och storlek ",                                                     // 131
        "Hela sidan ",                                                                       // 132
        "Centrera bilden ",                                                                  // 133
        "Anpassad position ",                                                                // 134
        "Vad sägs om en god kopp kaffe...",                                                  // 135
        "Välj hur mycket du vill donera:",                                                   // 136
        "Avbryt",                                                                            // 137
        "Lägg till text",                                                                    // 138
        "Skriv text ",                                                                       // 139
        "Teckensnitt ",                                                                      // 140
        "Färg ",                                                                             // 141
        "Anpassad position",                                                                 // 142
        "Uppe till vänster",                                                                 // 143
        "Uppe i mitten",                                                                     // 144
        "Uppe till höger",                                                                   // 145
        "Mitten till vänster",                                                               // 146
        "Mitten",                                                                            // 147
        "Mitten till höger",                                                                 // 148
        "Nere till vänster",                                                                 // 149
        "Nere i mitten",                                                                     // 150
        "Nere till höger",                                                                   // 151
        "Lägg till skugga på texten",                                                        // 152
        "Ändra storlek på källbilden",                                                       // 153
        "Bredd ",                                                                            // 154
        "Höjd ",                                                                             // 155
        "Behåll proportionerna ",                                                            // 156
        "Skrivbordets storlek ",                                                             // 157
        "Ändringar av källbilden",                                                           // 158
        "Ljusstyrka ",                                                                       // 159
        "Kontrast ",                                                                         // 160
        "Mättnad",                                                                           // 161
        "Oskärpa/Skärpa ",                                                                   // 162
        "Förenkling (medianfilter) ",                                                        // 163
        "Återställ värden",                                                                  // 164
        "Verkställ ändringar",                                                               // 165
        "Det finns redan en fil med det här namnet. Vill du skriva över den?",               // 166
        "Vill du beskära bilden?",                                                           // 167
        "Vill du verkligen avbryta bearbetningen?",                                          // 168
        "Tack till",                                                                         // 169
        "Tysk översättning:",                                                                // 170
        "Italiensk översättning:",                                                           // 171
        "Tjeckisk översättning:",                                                            // 172
        "Polsk översättning:",                                                               // 173
        "Rysk översättning:",                                                                // 174
        "Kinesisk översättning:",                                                            // 175
        "Läs in egen pensel",                                                                // 176
        "Återställ pensel",                                                                  // 177
        "Nederländsk översättning:",                                                         // 178
        "Finsk översättning:",                                                               // 179
        "Sök efter uppdateringar",                                                           // 180
        "Vellumaire är uppdaterat",                                                          // 181
        "En nyare version av Vellumaire finns. Vill du hämta den från www.vellumaire.org?",  // 182
        "$1.50 - ett gott kaffe",                                                            // 183
        "$2.00 - ett gott kaffe med en kaka",                                                // 184
        "$3.00 - ett gott kaffe med massor av kakor",                                        // 185
        "$5.00 - ett stort kaffe",                                                           // 186
        "$7.00 - ett stort ekologiskt kaffe med hembakade kakor",                            // 187
        "$10 - hela kannan",                                                                 // 188
        "$15 - koffeinöverdos!",                                                             // 189
        "Orientering",                                                                       // 190
        "Rumänsk översättning:",                                                             // 191
        "Arabisk översättning:",                                                             // 192
        "Svensk översättning:",                                                              // 193
        "Indonesisk översättning:",                                                          // 194
        "Brasiliansk-portugisisk översättning:",                                             // 195
        "Spansk översättning:",                                                              // 196
        "Hindi-översättning:",                                                               // 197
        "Afrikaans-översättning:",                                                           // 198
        "Målning 8 (expressiva penseldrag)",                                                 // 199
        "Detaljnivå",                                                                        // 200
        "Lettisk översättning:",                                                             // 201
        "Grekisk översättning:",                                                             // 202
        "Manuell pensel",                                                                    // 203
        "Ungersk översättning:",                                                             // 204
        "Turkisk översättning:",                                                             // 205
        "Framträdande",                                                                      // 206
        "Persisk översättning:",                                                             // 207
        "Skript",                                                                            // 208
        "Nytt skript",                                                                       // 209
        "Läs in skript",                                                                     // 210
        "Spara skript",                                                                      // 211
        "Lägg till aktuell effekt",                                                          // 212
        "Lagra vänster bild",                                                                // 213
        "Lagra höger bild",                                                                  // 214
        "Hämta lagrad bild till vänster",                                                    // 215
        "Hämta lagrad bild till höger",                                                      // 216
        "Byt plats på vänster och höger bild",                                               // 217
        "Återställ källbilden",                                                              // 218
        "Ändra storlek på vänster bild",                                                     // 219
        "Ändra storlek på höger bild",                                                       // 220
        "Rotera åt höger",                                                                   // 221
        "Rotera åt vänster",                                                                 // 222
        "Ta bort rad",                                                                       // 223
        "Infoga rad",                                                                        // 224
        "Vill du verkligen starta ett nytt skript?",                                         // 225
        "Åtgärd",                                                                            // 226
        "Kör skript",                                                                        // 227
        "Multiplikation",                                                                    // 228
        "Serbisk översättning:",                                                             // 229
        "Linjär rastrering",                                                                 // 230
        "Vinkel",                                                                            // 231
        "Penseldrag",                                                                        // 232
        "Portugisisk översättning:",                                                         // 233
        "Japansk översättning:",                                                             // 234
        "Koreansk översättning:",                                                            // 235
        "Invertera färger",                                                                  // 236
    };
}

}  // namespace

// Returns the process-wide Swedish table, constructing it on the first call. Later calls return
// the same object, so a reference kept by a caller stays usable until static destruction at
// program exit.
const StringTable& SwedishTable() {
    static const StringTable table("Swedish", SwedishLines(), EnglishTable());
    // Hands out a reference, not a copy; the static is const, so the table cannot change after
    // construction.
    return table;
}

}  // namespace vm
