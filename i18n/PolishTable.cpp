/*
 * Supplies the Polish interface texts as a StringTable returned by PolishTable(). PolishLines()
 * lists the texts in a fixed order, and PolishTable() builds the table once, on its first call,
 * from that list, the name "Polish" and the table returned by EnglishTable(). The number in each
 * trailing comment is the text's position in the vector. Inserting or removing an entry shifts
 * every later position, while appending after 236 leaves the existing positions unchanged. Texts
 * are kept byte for byte: "Mieszanie kolorów " (49) keeps its trailing space where "Siła efektu"
 * (50) has none, and 114 keeps its "|*.vmp" tail.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Polish lines in line order; trailing spaces belong to the texts.
std::vector<std::string> PolishLines() {
    // Builds the vector from a braced list, so element i is the literal tagged with i, giving 237
    // elements at positions 0 through 236. At 182 two adjacent literals with no comma between them
    // are joined by the compiler into one element, which is why the first piece ends with a space
    // before "www". A missing comma anywhere else would merge two neighbours the same way and move
    // every later text down one position. Texts repeat at several positions, such as "Dodaj tekst"
    // at 21, 79 and 138, "Anuluj" at 38 and 137 and "Obróć w prawo" at 10 and 221. Deleting a
    // repeat therefore also moves all later positions.
    return {
        "Plik",                                 // 0
        "Otwórz obraz",                         // 1
        "Zapisz rysunek jako…",                 // 2
        "Ustaw rysunek jako tapetę",            // 3
        "Drukuj…",                              // 4
        "Zakończ",                              // 5
        "Zmień język…",                         // 6
        "Edycja",                               // 7
        "Zmień styl okna",                      // 8
        "Zmień rozmiar obrazu źródłowego...",   // 9
        "Obróć w prawo",                        // 10
        "Obróć w lewo",                         // 11
        "Cofnij",                               // 12
        "Ponów",                                // 13
        "Kopiuj rysunek do schowka",            // 14
        "Wklej obraz ze schowka",               // 15
        "Modyfikuj obraz źródłowy",             // 16
        "Automatyczny kontrast i wyostrzanie",  // 17
        "Przerwij przetwarzanie (ESC)",         // 18
        "Przetwarzanie wsadowe...",             // 19
        "Parametry rysunku...",                 // 20
        "Dodaj tekst",                          // 21
        "Pomoc",                                // 22
        "O programie Vellumaire",               // 23
        "Pomoc online",                         // 24
        "Czy otworzyć stronę Vellumaire (www.vellumaire.org), aby skorzystać z pomocy online?",  // 25
        "Kliknij dwukrotnie, aby wyświetlić podgląd na pełnym ekranie",  // 26
        "Użyj rysunku jako obrazu źródłowego",                           // 27
        "Przytnij do zaznaczenia",                                       // 28
        "Może kawa?",                                                    // 29
        "powiększenie –",                                                // 30
        "powiększenie 100%",                                             // 31
        "powiększenie +",                                                // 32
        "Pliki do przetworzenia",                                        // 33
        "Folder docelowy",                                               // 34
        "Zastępuj istniejące pliki",                                     // 35
        "Przetwarzanie wsadowe",                                         // 36
        "Dodaj pliki",                                                   // 37
        "Anuluj",                                                        // 38
        "Przetwarzaj",                                                   // 39
        "www.vellumaire.org",                                            // 40
        "Przejdź do strony Vellumaire",                                  // 41
        "Parametry rysunku",                                             // 42
        "Próg krawędzi",                                                 // 43
        "Intensywność krawędzi",                                         // 44
        "Intensywność kolorów",                                          // 45
        "Przyciemnij/Rozjaśnij",                                         // 46
        "Poziom kontrastu",                                              // 47
        "Długość kreski",                                                // 48
        "Mieszanie kolorów ",                                            // 49
        "Siła efektu",                                                   // 50
        "Precyzja pędzla",                                               // 51
        "Rozmiar pędzla",                                                // 52
        "Wzmocnienie kontrastu ",                                        // 53
        "Uproszczenie obrazu",                                           // 54
        "Siła pociągnięć pędzla",                                        // 55
        "Poziom abstrakcji",                                             // 56
        "Liczba kwadratów",                                              // 57
        "Minimalny rozmiar kwadratu",                                    // 58
        "Maksymalny rozmiar kwadratu",                                   // 59
        "Liczba kół",                                                    // 60
        "Minimalny promień",                                             // 61
        "Maksymalny promień",                                            // 62
        "Intensywność mieszania",                                        // 63
        "Minimalny rozmiar pędzla",                                      // 64
        "Maksymalny rozmiar pędzla",                                     // 65
        "Liczba pociągnięć pędzla",                                      // 66
        "Precyzja pociągnięć pędzla",                                    // 67
        "Minimalny rozmiar kreski",                                      // 68
        "Maksymalny rozmiar kreski",                                     // 69
        "Liczba iteracji",                                               // 70
        "Precyzja filtra",                                               // 71
        "Siła rozmycia",                                                 // 72
        "Defekty starego papieru",                                       // 73
        "Tonowanie sepią",                                               // 74
        "Styl rysunku",                                                  // 75
        "Zmiękcz krawędzie",                                             // 76
        "Tekstura",                                                      // 77
        "Dodaj ramkę",                                                   // 78
        "Dodaj tekst",                                                   // 79
        "Rysuj!",                                                        // 80
        "Efekty ołówka",                                                 // 81
        "Szkic ołówkiem 1",                                              // 82
        "Szkic ołówkiem 2 (cz-b)",                                       // 83
        "Szkic ołówkiem 3 (kolor)",                                      // 84
        "Szkic pastelami olejnymi (kolor)",                              // 85
        "Efekty piórka i tuszu",                                         // 86
        "Piórko i tusz 1",                                               // 87
        "Efekty malarskie",                                              // 88
        "Obraz 1 (akwarela)",                                            // 89
        "Obraz 2 (filtr dwustronny)",                                    // 90
        "Obraz 3 (filtr medianowy + dwustronny)",                        // 91
        "Obraz 4 (rekurencyjny filtr medianowy)",                        // 92
        "Obraz 5 (akwarela)",                                            // 93
        "Obraz 6 (obraz olejny)",                                        // 94
        "Obraz 7 (pociągnięcia pędzla)",                                 // 95
        "Efekty stylizowane",                                            // 96
        "Pikselizacja",                                                  // 97
        "Kolorowe kropki",                                               // 98
        "Komiks 1",                                                      // 99
        "Komiks 2",                                                      // 100
        "Różne efekty",                                                  // 101
        "Ożyw zdjęcie",                                                  // 102
        "Stare zdjęcie",                                                 // 103
        "Połącz obraz źródłowy z wynikiem",                              // 104
        "Bez efektu",                                                    // 105
        "Tylko ramka, tekstura i tekst",                                 // 106
        "Siła...",                                                       // 107
        "Lekka tekstura ",                                               // 108
        "Normalna tekstura",                                             // 109
        "Mocna tekstura",                                                // 110
        "Wczytaj parametry",                                             // 111
        "Zapisz parametry",                                              // 112
        "Przywróć parametry",                                            // 113
        "Pliki parametrów Vellumaire (*.vmp)|*.vmp",                     // 114
        "Parametry ramki",                                               // 115
        "Styl ramki ",                                                   // 116
        "Kolor wypełnienia",                                             // 117
        "Kolor linii",                                                   // 118
        "Szerokość marginesu",                                           // 119
        "Odstęp między panelami",                                        // 120
        "Prosta ramka ",                                                 // 121
        "Ramka z liniami ",                                              // 122
        "Realistyczna ramka ",                                           // 123
        "Kolorowa ramka",                                                // 124
        "Tryptyk poziomy ",                                              // 125
        "Podgląd wydruku ",                                              // 126
        "Drukarka ",                                                     // 127
        "Skala obrazu ",                                                 // 128
        "Pionowo ",                                                      // 129
        "Poziomo ",                                                      // 130
        "Położenie i rozmiar obrazu ",                                   // 131
        "Cała strona ",                                                  // 132
        "Wyśrodkuj obraz ",                                              // 133
        "Położenie użytkownika ",                                        // 134
        "Może dobra filiżanka kawy...",                                  // 135
        "Wybierz kwotę darowizny:",                                      // 136
        "Anuluj",                                                        // 137
        "Dodaj tekst",                                                   // 138
        "Wpisz tekst ",                                                  // 139
        "Czcionka ",                                                     // 140
        "Kolor ",                                                        // 141
        "Położenie użytkownika",                                         // 142
        "U góry po lewej",                                               // 143
        "U góry na środku",                                              // 144
        "U góry po prawej",                                              // 145
        "Na środku po lewej",                                            // 146
        "Na środku",                                                     // 147
        "Na środku po prawej",                                           // 148
        "U dołu po lewej",                                               // 149
        "U dołu na środku",                                              // 150
        "U dołu po prawej",                                              // 151
        "Dodaj cień do tekstu",                                          // 152
        "Zmiana rozmiaru obrazu źródłowego",                             // 153
        "Szerokość ",                                                    // 154
        "Wysokość ",                                                     // 155
        "Zachowaj proporcje ",                                           // 156
        "Rozmiar pulpitu ",                                              // 157
        "Modyfikacje obrazu źródłowego",                                 // 158
        "Jasność ",                                                      // 159
        "Kontrast ",                                                     // 160
        "Nasycenie",                                                     // 161
        "Rozmycie/Wyostrzenie ",                                         // 162
        "Uproszczenie (filtr medianowy) ",                               // 163
        "Przywróć wartości",                                             // 164
        "Zastosuj zmiany",                                               // 165
        "Plik o tej nazwie już istnieje. Czy chcesz go zastąpić?",       // 166
        "Czy chcesz przyciąć obraz?",                                    // 167
        "Czy na pewno chcesz przerwać przetwarzanie?",                   // 168
        "Podziękowania",                                                 // 169
        "Tłumaczenie niemieckie:",                                       // 170
        "Tłumaczenie włoskie:",                                          // 171
        "Tłumaczenie czeskie:",                                          // 172
        "Tłumaczenie polskie:",                                          // 173
        "Tłumaczenie rosyjskie:",                                        // 174
        "Tłumaczenie chińskie:",                                         // 175
        "Wczytaj własny pędzel",                                         // 176
        "Przywróć pędzel",                                               // 177
        "Tłumaczenie niderlandzkie:",                                    // 178
        "Tłumaczenie fińskie:",                                          // 179
        "Sprawdź aktualizacje",                                          // 180
        "Vellumaire jest aktualny",                                      // 181
        "Dostępna jest nowsza wersja Vellumaire. Czy chcesz ją pobrać ze strony "
        "www.vellumaire.org?",                                    // 182
        "$1.50 - dobra kawa",                                     // 183
        "$2.00 - dobra kawa z ciasteczkiem",                      // 184
        "$3.00 - dobra kawa z mnóstwem ciasteczek",               // 185
        "$5.00 - duża kawa",                                      // 186
        "$7.00 - duża kawa ekologiczna z domowymi ciasteczkami",  // 187
        "$10 - cały dzbanek",                                     // 188
        "$15 - przedawkowanie kofeiny!",                          // 189
        "Orientacja",                                             // 190
        "Tłumaczenie rumuńskie:",                                 // 191
        "Tłumaczenie arabskie:",                                  // 192
        "Tłumaczenie szwedzkie:",                                 // 193
        "Tłumaczenie indonezyjskie:",                             // 194
        "Tłumaczenie na portugalski brazylijski:",                // 195
        "Tłumaczenie hiszpańskie:",                               // 196
        "Tłumaczenie na hindi:",                                  // 197
        "Tłumaczenie na afrikaans:",                              // 198
        "Obraz 8 (ekspresyjne pociągnięcia pędzla)",              // 199
        "Poziom szczegółów",                                      // 200
        "Tłumaczenie łotewskie:",                                 // 201
        "Tłumaczenie greckie:",                                   // 202
        "Pędzel ręczny",                                          // 203
        "Tłumaczenie węgierskie:",                                // 204
        "Tłumaczenie tureckie:",                                  // 205
        "Wyłanianie",                                             // 206
        "Tłumaczenie perskie:",                                   // 207
        "Skrypt",                                                 // 208
        "Nowy skrypt",                                            // 209
        "Wczytaj skrypt",                                         // 210
        "Zapisz skrypt",                                          // 211
        "Dodaj bieżący efekt",                                    // 212
        "Zapamiętaj lewy obraz",                                  // 213
        "Zapamiętaj prawy obraz",                                 // 214
        "Przywróć zapamiętany obraz po lewej",                    // 215
        "Przywróć zapamiętany obraz po prawej",                   // 216
        "Zamień lewy i prawy obraz",                              // 217
        "Przywróć obraz źródłowy",                                // 218
        "Zmień rozmiar lewego obrazu",                            // 219
        "Zmień rozmiar prawego obrazu",                           // 220
        "Obróć w prawo",                                          // 221
        "Obróć w lewo",                                           // 222
        "Usuń wiersz",                                            // 223
        "Wstaw wiersz",                                           // 224
        "Czy na pewno chcesz rozpocząć nowy skrypt?",             // 225
        "Akcja",                                                  // 226
        "Uruchom skrypt",                                         // 227
        "Mnożenie",                                               // 228
        "Tłumaczenie serbskie:",                                  // 229
        "Raster liniowy",                                         // 230
        "Kąt",                                                    // 231
        "Pociągnięcia pędzla",                                    // 232
        "Tłumaczenie portugalskie:",                              // 233
        "Tłumaczenie japońskie:",                                 // 234
        "Tłumaczenie koreańskie:",                                // 235
        "Odwróć kolory",                                          // 236
    };
}

}  // namespace

// Returns a const reference to one table object shared by every caller, so each call yields the
// same address. Callers can only read through it, and the reference stays valid until static
// objects are destroyed at program exit. Returning by reference means no table is copied on any
// call.
const StringTable& PolishTable() {
    // A function-local static is initialized only when control first reaches this line, and since
    // C++11 that initialization is thread-safe, so concurrent first calls build one table.
    // PolishLines() and EnglishTable() are therefore evaluated only at that moment, not at program
    // start, and the order in which translation units are initialized does not decide when this
    // object is built. If the constructor throws, the static counts as uninitialized and the next
    // call tries again. The vector passed in is a temporary built by PolishLines() solely for this
    // call.
    static const StringTable table("Polish", PolishLines(), EnglishTable());
    // Every call after the first skips the initialization above and reaches this line directly.
    return table;
}

}  // namespace vm
