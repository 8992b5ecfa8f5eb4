/*
 * Supplies the Hungarian user-interface texts as one StringTable that is built once and then
 * shared. The helper in the anonymous namespace returns the texts as a vector, and each text's
 * position in it is the line index noted beside the entry. The public accessor passes that vector,
 * the name "Hungarian" and the English table to the StringTable constructor inside a
 * function-local static. The helper is reached only from that static's initializer, so the vector
 * is built on the first call to HungarianTable and never again. Callers get a const reference that
 * stays valid until the program exits.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Hungarian lines in line order; trailing spaces belong to the texts.
std::vector<std::string> HungarianLines() {
    // The braced list builds the vector in place, with 237 entries at indices 0 to 236, as the
    // trailing comments record. An index is only a position, so inserting or deleting an entry
    // anywhere but the end moves every later text to a different index; the Italian table in this
    // document uses the same numbering. Repeated texts, such as those at 10 and 221, 21 and 138,
    // or 38 and 137, are separate slots and both must stay. Entry 114 keeps a description and a
    // pattern joined by '|', and trailing spaces and the choice of '…' or '...' are kept exactly
    // as written.
    return {
        "Fájl",                                                                            // 0
        "Kép megnyitása",                                                                  // 1
        "Rajz mentése másként…",                                                           // 2
        "Rajz beállítása háttérképként",                                                   // 3
        "Nyomtatás…",                                                                      // 4
        "Kilépés",                                                                         // 5
        "Nyelv módosítása…",                                                               // 6
        "Szerkesztés",                                                                     // 7
        "Ablakstílus módosítása",                                                          // 8
        "Forráskép átméretezése...",                                                       // 9
        "Forgatás jobbra",                                                                 // 10
        "Forgatás balra",                                                                  // 11
        "Visszavonás",                                                                     // 12
        "Mégis",                                                                           // 13
        "Rajz másolása a vágólapra",                                                       // 14
        "Kép beillesztése a vágólapról",                                                   // 15
        "Forráskép módosítása",                                                            // 16
        "Automatikus kontraszt és élesítés",                                               // 17
        "Feldolgozás megszakítása (ESC)",                                                  // 18
        "Kötegelt feldolgozás...",                                                         // 19
        "Rajzparaméterek...",                                                              // 20
        "Szöveg hozzáadása",                                                               // 21
        "Súgó",                                                                            // 22
        "A Vellumaire névjegye",                                                           // 23
        "Online súgó",                                                                     // 24
        "Megnyitja a Vellumaire webhelyét (www.vellumaire.org) az online súgóhoz?",        // 25
        "Dupla kattintás: teljes képernyős előnézet",                                      // 26
        "Rajz használata forrásképként",                                                   // 27
        "Vágás a kijelölésre",                                                             // 28
        "Mit szólna egy kávéhoz?",                                                         // 29
        "nagyítás –",                                                                      // 30
        "nagyítás 100%",                                                                   // 31
        "nagyítás +",                                                                      // 32
        "Feldolgozandó fájlok",                                                            // 33
        "Célmappa",                                                                        // 34
        "Meglévő fájlok felülírása",                                                       // 35
        "Kötegelt feldolgozás",                                                            // 36
        "Fájlok hozzáadása",                                                               // 37
        "Mégse",                                                                           // 38
        "Feldolgozás",                                                                     // 39
        "www.vellumaire.org",                                                              // 40
        "Ugrás a Vellumaire honlapjára",                                                   // 41
        "Rajzparaméterek",                                                                 // 42
        "Élküszöb",                                                                        // 43
        "Élintenzitás",                                                                    // 44
        "Színintenzitás",                                                                  // 45
        "Sötétítés/Világosítás",                                                           // 46
        "Kontrasztszint",                                                                  // 47
        "Vonalhossz",                                                                      // 48
        "Színkeverés ",                                                                    // 49
        "Effektus erőssége",                                                               // 50
        "Ecset pontossága",                                                                // 51
        "Ecset mérete",                                                                    // 52
        "Kontrasztjavítás ",                                                               // 53
        "Kép egyszerűsítése",                                                              // 54
        "Ecsetvonások intenzitása",                                                        // 55
        "Absztrakció szintje",                                                             // 56
        "Négyzetek száma",                                                                 // 57
        "Legkisebb négyzetméret",                                                          // 58
        "Legnagyobb négyzetméret",                                                         // 59
        "Körök száma",                                                                     // 60
        "Legkisebb sugár",                                                                 // 61
        "Legnagyobb sugár",                                                                // 62
        "Keverés intenzitása",                                                             // 63
        "Legkisebb ecsetméret",                                                            // 64
        "Legnagyobb ecsetméret",                                                           // 65
        "Ecsetvonások száma",                                                              // 66
        "Ecsetvonások pontossága",                                                         // 67
        "Legkisebb vonalméret",                                                            // 68
        "Legnagyobb vonalméret",                                                           // 69
        "Ismétlések száma",                                                                // 70
        "Szűrő pontossága",                                                                // 71
        "Elmosás erőssége",                                                                // 72
        "Régi papír hibái",                                                                // 73
        "Szépiaszínezés",                                                                  // 74
        "Rajzstílus",                                                                      // 75
        "Élek lágyítása",                                                                  // 76
        "Textúra",                                                                         // 77
        "Kerettel",                                                                        // 78
        "Szöveggel",                                                                       // 79
        "Rajzolás!",                                                                       // 80
        "Ceruzarajz-effektusok",                                                           // 81
        "Ceruzarajz 1",                                                                    // 82
        "Ceruzarajz 2 (fekete-fehér)",                                                     // 83
        "Ceruzarajz 3 (színes)",                                                           // 84
        "Olajpasztell rajz (színes)",                                                      // 85
        "Toll- és tusrajz-effektusok",                                                     // 86
        "Toll- és tusrajz 1",                                                              // 87
        "Festészeti effektusok",                                                           // 88
        "Festmény 1 (akvarell)",                                                           // 89
        "Festmény 2 (kétoldalú szűrő)",                                                    // 90
        "Festmény 3 (medián + kétoldalú szűrő)",                                           // 91
        "Festmény 4 (rekurzív mediánszűrő)",                                               // 92
        "Festmény 5 (akvarell)",                                                           // 93
        "Festmény 6 (olajfestmény)",                                                       // 94
        "Festmény 7 (ecsetvonások)",                                                       // 95
        "Stilizált effektusok",                                                            // 96
        "Pixelesítés",                                                                     // 97
        "Színes pöttyök",                                                                  // 98
        "Képregény 1",                                                                     // 99
        "Képregény 2",                                                                     // 100
        "Egyéb effektusok",                                                                // 101
        "Fénykép élénkítése",                                                              // 102
        "Régi fénykép",                                                                    // 103
        "Forráskép és eredmény egyesítése",                                                // 104
        "Nincs effektus",                                                                  // 105
        "Csak keret, textúra és szöveg",                                                   // 106
        "Erősség...",                                                                      // 107
        "Enyhe textúra ",                                                                  // 108
        "Normál textúra",                                                                  // 109
        "Erős textúra",                                                                    // 110
        "Paraméterek betöltése",                                                           // 111
        "Paraméterek mentése",                                                             // 112
        "Paraméterek visszaállítása",                                                      // 113
        "Vellumaire paraméterfájlok (*.vmp)|*.vmp",                                        // 114
        "Keret paraméterei",                                                               // 115
        "Keretstílus ",                                                                    // 116
        "Kitöltőszín",                                                                     // 117
        "Vonalszín",                                                                       // 118
        "Margó mérete",                                                                    // 119
        "Panelek távolsága",                                                               // 120
        "Egyszerű keret ",                                                                 // 121
        "Vonalas keret ",                                                                  // 122
        "Valósághű keret ",                                                                // 123
        "Színes keret",                                                                    // 124
        "Vízszintes triptichon ",                                                          // 125
        "Nyomtatási kép ",                                                                 // 126
        "Nyomtató ",                                                                       // 127
        "Kép léptéke ",                                                                    // 128
        "Álló ",                                                                           // 129
        "Fekvő ",                                                                          // 130
        "A kép helye és mérete ",                                                          // 131
        "Teljes oldal ",                                                                   // 132
        "Kép középre ",                                                                    // 133
        "Egyéni hely ",                                                                    // 134
        "Mit szólna egy jó csésze kávéhoz...",                                             // 135
        "Válassza ki az adomány összegét:",                                                // 136
        "Mégse",                                                                           // 137
        "Szöveg hozzáadása",                                                               // 138
        "Írja be a szöveget ",                                                             // 139
        "Betűtípus ",                                                                      // 140
        "Szín ",                                                                           // 141
        "Egyéni hely",                                                                     // 142
        "Bal felül",                                                                       // 143
        "Középen felül",                                                                   // 144
        "Jobb felül",                                                                      // 145
        "Bal középen",                                                                     // 146
        "Középen",                                                                         // 147
        "Jobb középen",                                                                    // 148
        "Bal alul",                                                                        // 149
        "Középen alul",                                                                    // 150
        "Jobb alul",                                                                       // 151
        "Árnyék a szöveg alá",                                                             // 152
        "Forráskép átméretezése",                                                          // 153
        "Szélesség ",                                                                      // 154
        "Magasság ",                                                                       // 155
        "Méretarány megtartása ",                                                          // 156
        "Asztal mérete ",                                                                  // 157
        "Forráskép módosításai",                                                           // 158
        "Fényerő ",                                                                        // 159
        "Kontraszt ",                                                                      // 160
        "Telítettség",                                                                     // 161
        "Elmosás/Élesítés ",                                                               // 162
        "Egyszerűsítés (mediánszűrő) ",                                                    // 163
        "Értékek visszaállítása",                                                          // 164
        "Módosítások alkalmazása",                                                         // 165
        "Már létezik ilyen nevű fájl. Felülírja?",                                         // 166
        "Levágja a képet?",                                                                // 167
        "Biztosan leállítja a feldolgozást?",                                              // 168
        "Köszönet",                                                                        // 169
        "Német fordítás:",                                                                 // 170
        "Olasz fordítás:",                                                                 // 171
        "Cseh fordítás:",                                                                  // 172
        "Lengyel fordítás:",                                                               // 173
        "Orosz fordítás:",                                                                 // 174
        "Kínai fordítás:",                                                                 // 175
        "Egyéni ecset betöltése",                                                          // 176
        "Ecset visszaállítása",                                                            // 177
        "Holland fordítás:",                                                               // 178
        "Finn fordítás:",                                                                  // 179
        "Frissítések keresése",                                                            // 180
        "A Vellumaire naprakész",                                                          // 181
        "Elérhető a Vellumaire újabb verziója. Letölti a www.vellumaire.org webhelyről?",  // 182
        "$1.50 - egy finom kávé",                                                          // 183
        "$2.00 - egy finom kávé egy keksszel",                                             // 184
        "$3.00 - egy finom kávé sok keksszel",                                             // 185
        "$5.00 - egy nagy kávé",                                                           // 186
        "$7.00 - egy nagy biokávé házi keksszel",                                          // 187
        "$10 - az egész kanna",                                                            // 188
        "$15 - koffeintúladagolás!",                                                       // 189
        "Tájolás",                                                                         // 190
        "Román fordítás:",                                                                 // 191
        "Arab fordítás:",                                                                  // 192
        "Svéd fordítás:",                                                                  // 193
        "Indonéz fordítás:",                                                               // 194
        "Brazíliai portugál fordítás:",                                                    // 195
        "Spanyol fordítás:",                                                               // 196
        "Hindi fordítás:",                                                                 // 197
        "Afrikaans fordítás:",                                                             // 198
        "Festmény 8 (kifejező ecsetvonások)",                                              // 199
        "Részletesség",                                                                    // 200
        "Lett fordítás:",                                                                  // 201
        "Görög fordítás:",                                                                 // 202
        "Kézi ecset",                                                                      // 203
        "Magyar fordítás:",                                                                // 204
        "Török fordítás:",                                                                 // 205
        "Kibontakozás",                                                                    // 206
        "Perzsa fordítás:",                                                                // 207
        "Szkript",                                                                         // 208
        "Új szkript",                                                                      // 209
        "Szkript betöltése",                                                               // 210
        "Szkript mentése",                                                                 // 211
        "Aktuális effektus hozzáadása",                                                    // 212
        "Bal oldali kép tárolása",                                                         // 213
        "Jobb oldali kép tárolása",                                                        // 214
        "Tárolt kép visszahívása balra",                                                   // 215
        "Tárolt kép visszahívása jobbra",                                                  // 216
        "Bal és jobb oldali kép cseréje",                                                  // 217
        "Forráskép visszaállítása",                                                        // 218
        "Bal oldali kép átméretezése",                                                     // 219
        "Jobb oldali kép átméretezése",                                                    // 220
        "Forgatás jobbra",                                                                 // 221
        "Forgatás balra",                                                                  // 222
        "Sor törlése",                                                                     // 223
        "Sor beszúrása",                                                                   // 224
        "Biztosan új szkriptet kezd?",                                                     // 225
        "Művelet",                                                                         // 226
        "Szkript futtatása",                                                               // 227
        "Szorzás",                                                                         // 228
        "Szerb fordítás:",                                                                 // 229
        "Lineáris raszterezés",                                                            // 230
        "Szög",                                                                            // 231
        "Ecsetvonások",                                                                    // 232
        "Portugál fordítás:",                                                              // 233
        "Japán fordítás:",                                                                 // 234
        "Koreai fordítás:",                                                                // 235
        "Színek invertálása",                                                              // 236
    };
}

}  // namespace

// Returns the shared Hungarian table. HungarianLines sits in an anonymous namespace, so its name
// stays private to this file and does not clash with the other per-language helpers such as
// ItalianLines. This accessor is therefore the only way other files reach these texts.
const StringTable& HungarianTable() {
    // A function-local static is initialized on the first call only, and since C++11 concurrent
    // first calls wait for that single initialization instead of racing. EnglishTable() is
    // evaluated as a constructor argument, so it has returned before this table's constructor
    // starts. The vector from HungarianLines is a temporary, so the constructor receives an
    // rvalue. The object lives until static destruction at exit, which is why returning a
    // reference to it is valid; later calls skip this initialization and return the same object.
    static const StringTable table("Hungarian", HungarianLines(), EnglishTable());
    return table;
}

}  // namespace vm
