/*
 * Supplies the Czech interface texts as a single shared StringTable. CzechLines builds a vector of
 * 237 strings in which each string's position is the number shown in its trailing comment.
 * CzechTable passes that vector, the name "Czech" and the table returned by EnglishTable() to the
 * StringTable constructor once, on the first call. Every later call returns a reference to that
 * same object. The Dutch table in this set is built the same way with the same 237 numbered slots,
 * so a slot's number identifies the same entry in both lists.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Czech lines in line order; trailing spaces belong to the texts.
std::vector<std::string> CzechLines() {
    // Each string literal becomes one std::string element, and its place in the braced list is its
    // index. Inserting, removing or reordering an entry changes which text sits at every later
    // index. Entry 182 is written as two adjacent literals that the compiler joins into one, so it
    // still fills a single slot. Repeated texts, such as 38 and 137 or 21, 79 and 138, stay as
    // separate entries because each slot has its own number. Trailing spaces, as in 49, 108 and
    // 116, are kept byte for byte. The bar in 114 separates the description from the *.vmp
    // pattern, so it must stay.
    return {
        "Soubor",                                                                  // 0
        "Otevřít obrázek",                                                         // 1
        "Uložit kresbu jako…",                                                     // 2
        "Nastavit kresbu jako tapetu",                                             // 3
        "Tisk…",                                                                   // 4
        "Konec",                                                                   // 5
        "Změnit jazyk…",                                                           // 6
        "Úpravy",                                                                  // 7
        "Změnit styl okna",                                                        // 8
        "Změnit velikost zdrojového obrázku...",                                   // 9
        "Otočit doprava",                                                          // 10
        "Otočit doleva",                                                           // 11
        "Zpět",                                                                    // 12
        "Znovu",                                                                   // 13
        "Kopírovat kresbu do schránky",                                            // 14
        "Vložit obrázek ze schránky",                                              // 15
        "Upravit zdrojový obrázek",                                                // 16
        "Automatický kontrast a doostření",                                        // 17
        "Přerušit zpracování (ESC)",                                               // 18
        "Dávkové zpracování...",                                                   // 19
        "Parametry kresby...",                                                     // 20
        "Přidat text",                                                             // 21
        "Nápověda",                                                                // 22
        "O programu Vellumaire",                                                   // 23
        "Nápověda online",                                                         // 24
        "Chcete otevřít web Vellumaire (www.vellumaire.org) s nápovědou online?",  // 25
        "Poklepáním zobrazíte náhled na celou obrazovku",                          // 26
        "Použít kresbu jako zdrojový obrázek",                                     // 27
        "Oříznout podle výběru",                                                   // 28
        "Co takhle kávu?",                                                         // 29
        "lupa –",                                                                  // 30
        "lupa 100 %",                                                              // 31
        "lupa +",                                                                  // 32
        "Soubory ke zpracování",                                                   // 33
        "Výstupní složka",                                                         // 34
        "Přepsat existující soubory",                                              // 35
        "Dávkové zpracování",                                                      // 36
        "Přidat soubory",                                                          // 37
        "Zrušit",                                                                  // 38
        "Zpracovat",                                                               // 39
        "www.vellumaire.org",                                                      // 40
        "Přejít na web Vellumaire",                                                // 41
        "Parametry kresby",                                                        // 42
        "Práh hran",                                                               // 43
        "Intenzita hran",                                                          // 44
        "Intenzita barev",                                                         // 45
        "Ztmavit/Zesvětlit",                                                       // 46
        "Úroveň kontrastu",                                                        // 47
        "Délka tahu",                                                              // 48
        "Míšení barev ",                                                           // 49
        "Síla efektu",                                                             // 50
        "Přesnost štětce",                                                         // 51
        "Velikost štětce",                                                         // 52
        "Zvýšení kontrastu ",                                                      // 53
        "Zjednodušení obrázku",                                                    // 54
        "Intenzita tahů štětcem",                                                  // 55
        "Míra abstrakce",                                                          // 56
        "Počet čtverců",                                                           // 57
        "Nejmenší velikost čtverce",                                               // 58
        "Největší velikost čtverce",                                               // 59
        "Počet kruhů",                                                             // 60
        "Nejmenší poloměr",                                                        // 61
        "Největší poloměr",                                                        // 62
        "Intenzita prolnutí",                                                      // 63
        "Nejmenší velikost štětce",                                                // 64
        "Největší velikost štětce",                                                // 65
        "Počet tahů štětcem",                                                      // 66
        "Přesnost tahů štětcem",                                                   // 67
        "Nejmenší velikost tahu",                                                  // 68
        "Největší velikost tahu",                                                  // 69
        "Počet iterací",                                                           // 70
        "Přesnost filtru",                                                         // 71
        "Síla rozmazání",                                                          // 72
        "Vady starého papíru",                                                     // 73
        "Sépiové tónování",                                                        // 74
        "Styl kresby",                                                             // 75
        "Změkčit okraje",                                                          // 76
        "Textura",                                                                 // 77
        "Přidat rámeček",                                                          // 78
        "Přidat text",                                                             // 79
        "Kreslit!",                                                                // 80
        "Efekty tužky",                                                            // 81
        "Kresba tužkou 1",                                                         // 82
        "Kresba tužkou 2 (č/b)",                                                   // 83
        "Kresba tužkou 3 (barevná)",                                               // 84
        "Kresba olejovým pastelem (barevná)",                                      // 85
        "Efekty pera a tuše",                                                      // 86
        "Pero a tuš 1",                                                            // 87
        "Malířské efekty",                                                         // 88
        "Malba 1 (akvarel)",                                                       // 89
        "Malba 2 (bilaterální filtr)",                                             // 90
        "Malba 3 (mediánový + bilaterální filtr)",                                 // 91
        "Malba 4 (rekurzivní mediánový filtr)",                                    // 92
        "Malba 5 (akvarel)",                                                       // 93
        "Malba 6 (olejomalba)",                                                    // 94
        "Malba 7 (tahy štětcem)",                                                  // 95
        "Stylizované efekty",                                                      // 96
        "Pixelizace",                                                              // 97
        "Barevné tečky",                                                           // 98
        "Komiks 1",                                                                // 99
        "Komiks 2",                                                                // 100
        "Různé efekty",                                                            // 101
        "Oživit fotografii",                                                       // 102
        "Stará fotografie",                                                        // 103
        "Prolnout zdrojový obrázek a výsledek",                                    // 104
        "Žádný efekt",                                                             // 105
        "Jen rámeček, textura a text",                                             // 106
        "Síla...",                                                                 // 107
        "Slabá textura ",                                                          // 108
        "Běžná textura",                                                           // 109
        "Silná textura",                                                           // 110
        "Načíst parametry",                                                        // 111
        "Uložit parametry",                                                        // 112
        "Obnovit parametry",                                                       // 113
        "Soubory parametrů Vellumaire (*.vmp)|*.vmp",                              // 114
        "Parametry rámečku",                                                       // 115
        "Styl rámečku ",                                                           // 116
        "Barva výplně",                                                            // 117
        "Barva čar",                                                               // 118
        "Šířka okraje",                                                            // 119
        "Mezera mezi panely",                                                      // 120
        "Jednoduchý rámeček ",                                                     // 121
        "Linkovaný rámeček ",                                                      // 122
        "Realistický rámeček ",                                                    // 123
        "Barevný rámeček",                                                         // 124
        "Vodorovný triptych ",                                                     // 125
        "Náhled tisku ",                                                           // 126
        "Tiskárna ",                                                               // 127
        "Měřítko obrázku ",                                                        // 128
        "Na výšku ",                                                               // 129
        "Na šířku ",                                                               // 130
        "Umístění a velikost obrázku ",                                            // 131
        "Celá stránka ",                                                           // 132
        "Vystředit obrázek ",                                                      // 133
        "Vlastní umístění ",                                                       // 134
        "Co takhle dobrý šálek kávy...",                                           // 135
        "Vyberte částku, kterou chcete darovat:",                                  // 136
        "Zrušit",                                                                  // 137
        "Přidat text",                                                             // 138
        "Zadejte text ",                                                           // 139
        "Písmo ",                                                                  // 140
        "Barva ",                                                                  // 141
        "Vlastní umístění",                                                        // 142
        "Vlevo nahoře",                                                            // 143
        "Nahoře uprostřed",                                                        // 144
        "Vpravo nahoře",                                                           // 145
        "Vlevo uprostřed",                                                         // 146
        "Uprostřed",                                                               // 147
        "Vpravo uprostřed",                                                        // 148
        "Vlevo dole",                                                              // 149
        "Dole uprostřed",                                                          // 150
        "Vpravo dole",                                                             // 151
        "Přidat stín textu",                                                       // 152
        "Změna velikosti zdrojového obrázku",                                      // 153
        "Šířka ",                                                                  // 154
        "Výška ",                                                                  // 155
        "Zachovat poměr stran ",                                                   // 156
        "Velikost plochy ",                                                        // 157
        "Úpravy zdrojového obrázku",                                               // 158
        "Jas ",                                                                    // 159
        "Kontrast ",                                                               // 160
        "Sytost",                                                                  // 161
        "Rozmazat/Doostřit ",                                                      // 162
        "Zjednodušení (mediánový filtr) ",                                         // 163
        "Obnovit hodnoty",                                                         // 164
        "Použít změny",                                                            // 165
        "Soubor s tímto názvem již existuje. Chcete jej přepsat?",                 // 166
        "Chcete obrázek oříznout?",                                                // 167
        "Opravdu chcete zpracování přerušit?",                                     // 168
        "Poděkování",                                                              // 169
        "Německý překlad:",                                                        // 170
        "Italský překlad:",                                                        // 171
        "Český překlad:",                                                          // 172
        "Polský překlad:",                                                         // 173
        "Ruský překlad:",                                                          // 174
        "Čínský překlad:",                                                         // 175
        "Načíst vlastní štětec",                                                   // 176
        "Obnovit štětec",                                                          // 177
        "Nizozemský překlad:",                                                     // 178
        "Finský překlad:",                                                         // 179
        "Zkontrolovat aktualizace",                                                // 180
        "Vellumaire je aktuální",                                                  // 181
        "Je k dispozici novější verze programu Vellumaire. Chcete ji stáhnout z "
        "www.vellumaire.org?",                          // 182
        "$1.50 - dobrá káva",                           // 183
        "$2.00 - dobrá káva se sušenkou",               // 184
        "$3.00 - dobrá káva se spoustou sušenek",       // 185
        "$5.00 - velká káva",                           // 186
        "$7.00 - velká bio káva s domácími sušenkami",  // 187
        "$10 - celá konvice",                           // 188
        "$15 - předávkování kofeinem!",                 // 189
        "Orientace",                                    // 190
        "Rumunský překlad:",                            // 191
        "Arabský překlad:",                             // 192
        "Švédský překlad:",                             // 193
        "Indonéský překlad:",                           // 194
        "Brazilskoportugalský překlad:",                // 195
        "Španělský překlad:",                           // 196
        "Hindský překlad:",                             // 197
        "Afrikánský překlad:",                          // 198
        "Malba 8 (expresivní tahy štětcem)",            // 199
        "Míra detailů",                                 // 200
        "Lotyšský překlad:",                            // 201
        "Řecký překlad:",                               // 202
        "Ruční štětec",                                 // 203
        "Maďarský překlad:",                            // 204
        "Turecký překlad:",                             // 205
        "Vynořování",                                   // 206
        "Perský překlad:",                              // 207
        "Skript",                                       // 208
        "Nový skript",                                  // 209
        "Načíst skript",                                // 210
        "Uložit skript",                                // 211
        "Přidat aktuální efekt",                        // 212
        "Uložit levý obrázek",                          // 213
        "Uložit pravý obrázek",                         // 214
        "Vyvolat uložený obrázek vlevo",                // 215
        "Vyvolat uložený obrázek vpravo",               // 216
        "Prohodit levý a pravý obrázek",                // 217
        "Obnovit zdrojový obrázek",                     // 218
        "Změnit velikost levého obrázku",               // 219
        "Změnit velikost pravého obrázku",              // 220
        "Otočit doprava",                               // 221
        "Otočit doleva",                                // 222
        "Odstranit řádek",                              // 223
        "Vložit řádek",                                 // 224
        "Opravdu chcete začít nový skript?",            // 225
        "Akce",                                         // 226
        "Spustit skript",                               // 227
        "Násobení",                                     // 228
        "Srbský překlad:",                              // 229
        "Lineární rastr",                               // 230
        "Úhel",                                         // 231
        "Tahy štětcem",                                 // 232
        "Portugalský překlad:",                         // 233
        "Japonský překlad:",                            // 234
        "Korejský překlad:",                            // 235
        "Invertovat barvy",                             // 236
    };
}

}  // namespace

// Returns the process-wide Czech table. A local static is used instead of a namespace-scope
// object, so the table is built on first use rather than during static initialization. Code in
// another translation unit that calls CzechTable from its own static initializer therefore gets a
// fully constructed table, not one whose constructor has not yet run.
const StringTable& CzechTable() {
    // The language guarantees that this initialization runs exactly once, even if several threads
    // make the first call at the same time; the other threads wait until it finishes. All
    // arguments are evaluated before the constructor runs, so CzechLines() builds its 237-element
    // vector only once and EnglishTable() has returned before the Czech table exists. If the
    // constructor throws, the static stays uninitialized and the next call tries again.
    static const StringTable table("Czech", CzechLines(), EnglishTable());
    // The reference points to an object with static storage duration, so it stays valid after the
    // function returns, until static objects are destroyed at program exit. Because the reference
    // is const, callers can use only the table's const members.
    return table;
}

}  // namespace vm
