/*
 * Supplies the Dutch interface texts as a single shared StringTable. DutchLines returns a vector
 * of 237 strings in which each string's index is the number in its trailing comment. DutchTable
 * passes that vector, the name "Dutch" and the table returned by EnglishTable() to the StringTable
 * constructor once, on the first call, and returns a reference to that same object every time. The
 * Czech table in this set follows the same layout, with the same 237 numbered slots.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Dutch lines in line order; trailing spaces belong to the texts.
std::vector<std::string> DutchLines() {
    // Each literal in the braced list becomes one std::string, and its position is its index.
    // Adding, dropping or moving a line therefore changes the text found at every later number.
    // Entry 182 is split over two adjacent literals, which the compiler joins into one string, so
    // it still takes only one slot. Identical texts such as 38 and 137, 10 and 221, or 16 and 158
    // stay separate because each number keeps its own slot. Trailing spaces, as in 49, 108 and
    // 116, are part of the text. The bar in 114 divides the description from the *.vmp pattern.
    return {
        "Bestand",                                                                         // 0
        "Afbeelding openen",                                                               // 1
        "Tekening opslaan als…",                                                           // 2
        "Tekening als bureaubladachtergrond instellen",                                    // 3
        "Afdrukken…",                                                                      // 4
        "Afsluiten",                                                                       // 5
        "Taal wijzigen…",                                                                  // 6
        "Bewerken",                                                                        // 7
        "Vensterstijl wijzigen",                                                           // 8
        "Formaat van bronafbeelding wijzigen...",                                          // 9
        "Rechtsom draaien",                                                                // 10
        "Linksom draaien",                                                                 // 11
        "Ongedaan maken",                                                                  // 12
        "Opnieuw",                                                                         // 13
        "Tekening naar klembord kopiëren",                                                 // 14
        "Afbeelding van klembord plakken",                                                 // 15
        "Bronafbeelding aanpassen",                                                        // 16
        "Automatisch contrast en verscherping",                                            // 17
        "Verwerking onderbreken (ESC)",                                                    // 18
        "Batchverwerking...",                                                              // 19
        "Tekenparameters...",                                                              // 20
        "Tekst toevoegen",                                                                 // 21
        "Help",                                                                            // 22
        "Over Vellumaire",                                                                 // 23
        "Online help",                                                                     // 24
        "Wilt u de website van Vellumaire (www.vellumaire.org) openen voor online help?",  // 25
        "Dubbelklik voor een voorbeeld op volledig scherm",                                // 26
        "Tekening als bronafbeelding gebruiken",                                           // 27
        "Bijsnijden tot selectie",                                                         // 28
        "Zin in een kopje koffie?",                                                        // 29
        "zoom –",                                                                          // 30
        "zoom 100%",                                                                       // 31
        "zoom +",                                                                          // 32
        "Te verwerken bestanden",                                                          // 33
        "Uitvoermap",                                                                      // 34
        "Bestaande bestanden overschrijven",                                               // 35
        "Batchverwerking",                                                                 // 36
        "Bestanden toevoegen",                                                             // 37
        "Annuleren",                                                                       // 38
        "Verwerken",                                                                       // 39
        "www.vellumaire.org",                                                              // 40
        "Naar de website van Vellumaire",                                                  // 41
        "Tekenparameters",                                                                 // 42
        "Drempel randen",                                                                  // 43
        "Intensiteit randen",                                                              // 44
        "Kleurintensiteit",                                                                // 45
        "Donkerder/Lichter",                                                               // 46
        "Contrastniveau",                                                                  // 47
        "Streeplengte",                                                                    // 48
        "Kleurmenging ",                                                                   // 49
        "Sterkte van effect",                                                              // 50
        "Precisie van penseel",                                                            // 51
        "Grootte van penseel",                                                             // 52
        "Contrastversterking ",                                                            // 53
        "Beeldvereenvoudiging",                                                            // 54
        "Intensiteit penseelstreken",                                                      // 55
        "Abstractieniveau",                                                                // 56
        "Aantal vierkanten",                                                               // 57
        "Minimale grootte vierkant",                                                       // 58
        "Maximale grootte vierkant",                                                       // 59
        "Aantal cirkels",                                                                  // 60
        "Minimale straal",                                                                 // 61
        "Maximale straal",                                                                 // 62
        "Mengintensiteit",                                                                 // 63
        "Minimale penseelgrootte",                                                         // 64
        "Maximale penseelgrootte",                                                         // 65
        "Aantal penseelstreken",                                                           // 66
        "Precisie penseelstreken",                                                         // 67
        "Minimale streepgrootte",                                                          // 68
        "Maximale streepgrootte",                                                          // 69
        "Aantal iteraties",                                                                // 70
        "Filterprecisie",                                                                  // 71
        "Sterkte vervaging",                                                               // 72
        "Gebreken van oud papier",                                                         // 73
        "Sepiakleuring",                                                                   // 74
        "Tekenstijl",                                                                      // 75
        "Randen verzachten",                                                               // 76
        "Textuur",                                                                         // 77
        "Met kader",                                                                       // 78
        "Met tekst",                                                                       // 79
        "Tekenen!",                                                                        // 80
        "Potloodeffecten",                                                                 // 81
        "Potloodtekening 1",                                                               // 82
        "Potloodtekening 2 (z/w)",                                                         // 83
        "Potloodtekening 3 (kleur)",                                                       // 84
        "Oliepasteltekening (kleur)",                                                      // 85
        "Pen-en-inkteffecten",                                                             // 86
        "Pen en inkt 1",                                                                   // 87
        "Schildereffecten",                                                                // 88
        "Schilderij 1 (aquarel)",                                                          // 89
        "Schilderij 2 (bilateraal filter)",                                                // 90
        "Schilderij 3 (mediaan- + bilateraal filter)",                                     // 91
        "Schilderij 4 (recursief mediaanfilter)",                                          // 92
        "Schilderij 5 (aquarel)",                                                          // 93
        "Schilderij 6 (olieverf)",                                                         // 94
        "Schilderij 7 (penseelstreken)",                                                   // 95
        "Gestileerde effecten",                                                            // 96
        "Pixelering",                                                                      // 97
        "Gekleurde stippen",                                                               // 98
        "Cartoon 1",                                                                       // 99
        "Cartoon 2",                                                                       // 100
        "Overige effecten",                                                                // 101
        "Foto opfrissen",                                                                  // 102
        "Oude foto",                                                                       // 103
        "Bron en resultaat samenvoegen",                                                   // 104
        "Geen effect",                                                                     // 105
        "Alleen kader, textuur en tekst",                                                  // 106
        "Sterkte...",                                                                      // 107
        "Lichte textuur ",                                                                 // 108
        "Normale textuur",                                                                 // 109
        "Sterke textuur",                                                                  // 110
        "Parameters laden",                                                                // 111
        "Parameters opslaan",                                                              // 112
        "Parameters herstellen",                                                           // 113
        "Vellumaire-parameterbestanden (*.vmp)|*.vmp",                                     // 114
        "Kaderparameters",                                                                 // 115
        "Kaderstijl ",                                                                     // 116
        "Vulkleur",                                                                        // 117
        "Lijnkleur",                                                                       // 118
        "Margegrootte",                                                                    // 119
        "Afstand tussen panelen",                                                          // 120
        "Eenvoudig kader ",                                                                // 121
        "Kader met lijnen ",                                                               // 122
        "Realistisch kader ",                                                              // 123
        "Gekleurd kader",                                                                  // 124
        "Horizontaal drieluik ",                                                           // 125
        "Afdrukvoorbeeld ",                                                                // 126
        "Printer ",                                                                        // 127
        "Schaal van afbeelding ",                                                          // 128
        "Staand ",                                                                         // 129
        "Liggend ",                                                                        // 130
        "Positie en grootte van afbeelding ",                                              // 131
        "Volledige pagina ",                                                               // 132
        "Afbeelding centreren ",                                                           // 133
        "Aangepaste positie ",                                                             // 134
        "Zin in een lekker kopje koffie...",                                               // 135
        "Kies het bedrag dat u wilt doneren:",                                             // 136
        "Annuleren",                                                                       // 137
        "Tekst toevoegen",                                                                 // 138
        "Tekst invoeren ",                                                                 // 139
        "Lettertype ",                                                                     // 140
        "Kleur ",                                                                          // 141
        "Aangepaste positie",                                                              // 142
        "Linksboven",                                                                      // 143
        "Midden boven",                                                                    // 144
        "Rechtsboven",                                                                     // 145
        "Midden links",                                                                    // 146
        "Midden",                                                                          // 147
        "Midden rechts",                                                                   // 148
        "Linksonder",                                                                      // 149
        "Midden onder",                                                                    // 150
        "Rechtsonder",                                                                     // 151
        "Schaduw aan tekst toevoegen",                                                     // 152
        "Formaat van bronafbeelding wijzigen",                                             // 153
        "Breedte ",                                                                        // 154
        "Hoogte ",                                                                         // 155
        "Verhoudingen behouden ",                                                          // 156
        "Bureaubladformaat ",                                                              // 157
        "Bronafbeelding aanpassen",                                                        // 158
        "Helderheid ",                                                                     // 159
        "Contrast ",                                                                       // 160
        "Verzadiging",                                                                     // 161
        "Vervagen/Verscherpen ",                                                           // 162
        "Vereenvoudiging (mediaanfilter) ",                                                // 163
        "Waarden herstellen",                                                              // 164
        "Wijzigingen toepassen",                                                           // 165
        "Er bestaat al een bestand met deze naam. Wilt u het overschrijven?",              // 166
        "Wilt u de afbeelding bijsnijden?",                                                // 167
        "Wilt u de verwerking echt stoppen?",                                              // 168
        "Met dank aan",                                                                    // 169
        "Duitse vertaling:",                                                               // 170
        "Italiaanse vertaling:",                                                           // 171
        "Tsjechische vertaling:",                                                          // 172
        "Poolse vertaling:",                                                               // 173
        "Russische vertaling:",                                                            // 174
        "Chinese vertaling:",                                                              // 175
        "Eigen penseel laden",                                                             // 176
        "Standaardpenseel",                                                                // 177
        "Nederlandse vertaling:",                                                          // 178
        "Finse vertaling:",                                                                // 179
        "Controleren op updates",                                                          // 180
        "Vellumaire is bijgewerkt",                                                        // 181
        "Er is een nieuwere versie van Vellumaire beschikbaar. Wilt u deze downloaden van "
        "www.vellumaire.org?",                                            // 182
        "$1.50 - een lekkere koffie",                                     // 183
        "$2.00 - een lekkere koffie met een koekje",                      // 184
        "$3.00 - een lekkere koffie met veel koekjes",                    // 185
        "$5.00 - een grote koffie",                                       // 186
        "$7.00 - een grote biologische koffie met zelfgebakken koekjes",  // 187
        "$10 - de hele pot",                                              // 188
        "$15 - cafeïne-overdosis!",                                       // 189
        "Afdrukstand",                                                    // 190
        "Roemeense vertaling:",                                           // 191
        "Arabische vertaling:",                                           // 192
        "Zweedse vertaling:",                                             // 193
        "Indonesische vertaling:",                                        // 194
        "Braziliaans-Portugese vertaling:",                               // 195
        "Spaanse vertaling:",                                             // 196
        "Hindi vertaling:",                                               // 197
        "Afrikaanse vertaling:",                                          // 198
        "Schilderij 8 (expressieve penseelstreken)",                      // 199
        "Detailniveau",                                                   // 200
        "Letse vertaling:",                                               // 201
        "Griekse vertaling:",                                             // 202
        "Handmatig penseel",                                              // 203
        "Hongaarse vertaling:",                                           // 204
        "Turkse vertaling:",                                              // 205
        "Opkomst",                                                        // 206
        "Perzische vertaling:",                                           // 207
        "Script",                                                         // 208
        "Nieuw script",                                                   // 209
        "Script laden",                                                   // 210
        "Script opslaan",                                                 // 211
        "Huidig effect toevoegen",                                        // 212
        "Linkerafbeelding bewaren",                                       // 213
        "Rechterafbeelding bewaren",                                      // 214
        "Bewaarde afbeelding links terugzetten",                          // 215
        "Bewaarde afbeelding rechts terugzetten",                         // 216
        "Linker- en rechterafbeelding omwisselen",                        // 217
        "Bronafbeelding herstellen",                                      // 218
        "Formaat van linkerafbeelding wijzigen",                          // 219
        "Formaat van rechterafbeelding wijzigen",                         // 220
        "Rechtsom draaien",                                               // 221
        "Linksom draaien",                                                // 222
        "Regel verwijderen",                                              // 223
        "Regel invoegen",                                                 // 224
        "Weet u zeker dat u een nieuw script wilt beginnen?",             // 225
        "Actie",                                                          // 226
        "Script uitvoeren",                                               // 227
        "Vermenigvuldiging",                                              // 228
        "Servische vertaling:",                                           // 229
        "Lineaire rastering",                                             // 230
        "Hoek",                                                           // 231
        "Penseelstreken",                                                 // 232
        "Portugese vertaling:",                                           // 233
        "Japanse vertaling:",                                             // 234
        "Koreaanse vertaling:",                                           // 235
        "Kleuren omkeren",                                                // 236
    };
}

}  // namespace

// Returns the single Dutch table. Wrapping it in a function-local static means it is constructed
// the first time this function runs, not during static initialization. A caller in another
// translation unit that reaches DutchTable from its own static initializer therefore still sees a
// fully built object, and order between translation units does not matter here.
const StringTable& DutchTable() {
    // The language makes this initialization happen exactly once; if several threads call at the
    // same time, one constructs the table while the others block until it is done. The arguments
    // are evaluated first, so DutchLines() builds its vector once and EnglishTable() has already
    // returned its table before this one is constructed. If construction throws, nothing is stored
    // and a later call retries.
    static const StringTable table("Dutch", DutchLines(), EnglishTable());
    // The returned reference refers to an object with static storage duration, so it remains valid
    // after return and until static destruction at exit. Because it is const, callers get
    // read-only access to the table through its const members.
    return table;
}

}  // namespace vm
