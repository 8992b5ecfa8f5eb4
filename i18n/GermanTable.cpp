/*
 * Builds the German text table once, on first request, and hands every caller a reference to that
 * one shared object. GermanLines returns 237 texts in a fixed order, each marked with its position
 * by the trailing number comment. GermanTable passes that list, the label "German" and the result
 * of EnglishTable() to the StringTable constructor inside a function-local static. The only shared
 * state is that static, and nothing needs to be called beforehand because the first call to
 * GermanTable does all the set-up. Non-ASCII characters such as ä, ß, the en dash in entry 30 and
 * the single-character ellipsis in entries 2, 4 and 6 are stored as whatever bytes the compiler's
 * execution character set gives them.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The German lines in line order; trailing spaces belong to the texts.
std::vector<std::string> GermanLines() {
    // The vector holds elements 0 to 236, and each trailing number must equal its element's index,
    // so inserting or deleting a line shifts every later entry. Entry 182 is two adjacent literals
    // that the compiler joins into one element; a comma between them would add an element and move
    // 183 to 236 up by one. Repeated texts such as 38 and 137, 21 and 138, 10 and 221, or 16 and
    // 158 occupy separate slots and cannot be merged. Trailing spaces, as in 49, 53 and 116 but
    // not 142, are part of the text, and 114 keeps its bar-separated pattern.
    return {
        "Datei",                                     // 0
        "Bild öffnen",                               // 1
        "Zeichnung speichern unter…",                // 2
        "Zeichnung als Hintergrundbild verwenden",   // 3
        "Drucken…",                                  // 4
        "Beenden",                                   // 5
        "Sprache ändern…",                           // 6
        "Bearbeiten",                                // 7
        "Fensterstil ändern",                        // 8
        "Quellbild skalieren...",                    // 9
        "Nach rechts drehen",                        // 10
        "Nach links drehen",                         // 11
        "Rückgängig",                                // 12
        "Wiederherstellen",                          // 13
        "Zeichnung in die Zwischenablage kopieren",  // 14
        "Bild aus der Zwischenablage einfügen",      // 15
        "Quellbild bearbeiten",                      // 16
        "Automatischer Kontrast und Schärfe",        // 17
        "Vorgang abbrechen (ESC)",                   // 18
        "Stapelverarbeitung...",                     // 19
        "Zeichenparameter...",                       // 20
        "Text hinzufügen",                           // 21
        "Hilfe",                                     // 22
        "Über Vellumaire",                           // 23
        "Online-Hilfe",                              // 24
        "Möchten Sie die Vellumaire-Website (www.vellumaire.org) für die Online-Hilfe öffnen?",  // 25
        "Doppelklick für Vollbildvorschau",                                                   // 26
        "Zeichnung als Quellbild verwenden",                                                  // 27
        "Auf Auswahl zuschneiden",                                                            // 28
        "Wie wäre es mit einem Kaffee?",                                                      // 29
        "Zoom –",                                                                             // 30
        "Zoom 100 %",                                                                         // 31
        "Zoom +",                                                                             // 32
        "Zu verarbeitende Dateien",                                                           // 33
        "Zielordner",                                                                         // 34
        "Vorhandene Dateien überschreiben",                                                   // 35
        "Stapelverarbeitung",                                                                 // 36
        "Dateien hinzufügen",                                                                 // 37
        "Abbrechen",                                                                          // 38
        "Verarbeiten",                                                                        // 39
        "www.vellumaire.org",                                                                 // 40
        "Zur Vellumaire-Website",                                                             // 41
        "Zeichenparameter",                                                                   // 42
        "Kantenschwelle",                                                                     // 43
        "Kantenstärke",                                                                       // 44
        "Farbintensität",                                                                     // 45
        "Abdunkeln/Aufhellen",                                                                // 46
        "Kontraststufe",                                                                      // 47
        "Strichlänge",                                                                        // 48
        "Farbmischung ",                                                                      // 49
        "Effektstärke",                                                                       // 50
        "Pinselgenauigkeit",                                                                  // 51
        "Pinselgröße",                                                                        // 52
        "Kontrastverstärkung ",                                                               // 53
        "Bildvereinfachung",                                                                  // 54
        "Pinselstrichintensität",                                                             // 55
        "Abstraktionsgrad",                                                                   // 56
        "Anzahl der Quadrate",                                                                // 57
        "Minimale Quadratgröße",                                                              // 58
        "Maximale Quadratgröße",                                                              // 59
        "Anzahl der Kreise",                                                                  // 60
        "Minimaler Radius",                                                                   // 61
        "Maximaler Radius",                                                                   // 62
        "Mischintensität",                                                                    // 63
        "Minimale Pinselgröße",                                                               // 64
        "Maximale Pinselgröße",                                                               // 65
        "Anzahl der Pinselstriche",                                                           // 66
        "Pinselstrichgenauigkeit",                                                            // 67
        "Minimale Strichgröße",                                                               // 68
        "Maximale Strichgröße",                                                               // 69
        "Anzahl der Durchläufe",                                                              // 70
        "Filtergenauigkeit",                                                                  // 71
        "Weichzeichnungsstärke",                                                              // 72
        "Altpapierfehler",                                                                    // 73
        "Sepiatönung",                                                                        // 74
        "Zeichenstil",                                                                        // 75
        "Kanten glätten",                                                                     // 76
        "Textur",                                                                             // 77
        "Mit Rahmen",                                                                         // 78
        "Mit Text",                                                                           // 79
        "Zeichnen!",                                                                          // 80
        "Bleistiftzeichnungen",                                                               // 81
        "Bleistiftzeichnung 1",                                                               // 82
        "Bleistiftzeichnung 2 (s/w)",                                                         // 83
        "Bleistiftzeichnung 3 (Farbe)",                                                       // 84
        "Ölpastellzeichnung (Farbe)",                                                         // 85
        "Feder- und Tuschezeichnungen",                                                       // 86
        "Feder und Tusche 1",                                                                 // 87
        "Malerei-Effekte",                                                                    // 88
        "Gemälde 1 (Aquarell)",                                                               // 89
        "Gemälde 2 (bilateraler Filter)",                                                     // 90
        "Gemälde 3 (Median- + bilateraler Filter)",                                           // 91
        "Gemälde 4 (rekursiver Medianfilter)",                                                // 92
        "Gemälde 5 (Aquarell)",                                                               // 93
        "Gemälde 6 (Ölgemälde)",                                                              // 94
        "Gemälde 7 (Pinselstriche)",                                                          // 95
        "Stilisierte Effekte",                                                                // 96
        "Verpixelung",                                                                        // 97
        "Farbige Punkte",                                                                     // 98
        "Comic 1",                                                                            // 99
        "Comic 2",                                                                            // 100
        "Sonstige Effekte",                                                                   // 101
        "Foto beleben",                                                                       // 102
        "Altes Foto",                                                                         // 103
        "Quell- und Ergebnisbild überblenden",                                                // 104
        "Kein Effekt",                                                                        // 105
        "Nur Rahmen, Textur und Text",                                                        // 106
        "Stärke...",                                                                          // 107
        "Leichte Textur ",                                                                    // 108
        "Normale Textur",                                                                     // 109
        "Starke Textur",                                                                      // 110
        "Parameter laden",                                                                    // 111
        "Parameter speichern",                                                                // 112
        "Parameter zurücksetzen",                                                             // 113
        "Vellumaire-Parameterdateien (*.vmp)|*.vmp",                                          // 114
        "Rahmenparameter",                                                                    // 115
        "Rahmenstil ",                                                                        // 116
        "Füllfarbe",                                                                          // 117
        "Linienfarbe",                                                                        // 118
        "Randbreite",                                                                         // 119
        "Abstand der Felder",                                                                 // 120
        "Einfacher Rahmen ",                                                                  // 121
        "Linienrahmen ",                                                                      // 122
        "Realistischer Rahmen ",                                                              // 123
        "Farbiger Rahmen",                                                                    // 124
        "Horizontales Triptychon ",                                                           // 125
        "Druckvorschau ",                                                                     // 126
        "Drucker ",                                                                           // 127
        "Bildmaßstab ",                                                                       // 128
        "Hochformat ",                                                                        // 129
        "Querformat ",                                                                        // 130
        "Position und Größe des Bildes ",                                                     // 131
        "Ganze Seite ",                                                                       // 132
        "Bild zentrieren ",                                                                   // 133
        "Benutzerdefinierte Position ",                                                       // 134
        "Wie wäre es mit einer schönen Tasse Kaffee...",                                      // 135
        "Wählen Sie den Betrag Ihrer Spende:",                                                // 136
        "Abbrechen",                                                                          // 137
        "Text hinzufügen",                                                                    // 138
        "Text eingeben ",                                                                     // 139
        "Schrift ",                                                                           // 140
        "Farbe ",                                                                             // 141
        "Benutzerdefinierte Position",                                                        // 142
        "Oben links",                                                                         // 143
        "Oben Mitte",                                                                         // 144
        "Oben rechts",                                                                        // 145
        "Mitte links",                                                                        // 146
        "Mitte",                                                                              // 147
        "Mitte rechts",                                                                       // 148
        "Unten links",                                                                        // 149
        "Unten Mitte",                                                                        // 150
        "Unten rechts",                                                                       // 151
        "Text mit Schatten",                                                                  // 152
        "Quellbild skalieren",                                                                // 153
        "Breite ",                                                                            // 154
        "Höhe ",                                                                              // 155
        "Seitenverhältnis beibehalten ",                                                      // 156
        "Desktopgröße ",                                                                      // 157
        "Quellbild bearbeiten",                                                               // 158
        "Helligkeit ",                                                                        // 159
        "Kontrast ",                                                                          // 160
        "Sättigung",                                                                          // 161
        "Weichzeichnen/Schärfen ",                                                            // 162
        "Vereinfachung (Medianfilter) ",                                                      // 163
        "Werte zurücksetzen",                                                                 // 164
        "Änderungen übernehmen",                                                              // 165
        "Eine Datei mit diesem Namen ist bereits vorhanden. Möchten Sie sie überschreiben?",  // 166
        "Möchten Sie das Bild zuschneiden?",                                                  // 167
        "Möchten Sie den Vorgang wirklich abbrechen?",                                        // 168
        "Mitwirkende",                                                                        // 169
        "Deutsche Übersetzung:",                                                              // 170
        "Italienische Übersetzung:",                                                          // 171
        "Tschechische Übersetzung:",                                                          // 172
        "Polnische Übersetzung:",                                                             // 173
        "Russische Übersetzung:",                                                             // 174
        "Chinesische Übersetzung:",                                                           // 175
        "Eigenen Pinsel laden",                                                               // 176
        "Standardpinsel",                                                                     // 177
        "Niederländische Übersetzung:",                                                       // 178
        "Finnische Übersetzung:",                                                             // 179
        "Nach Updates suchen",                                                                // 180
        "Vellumaire ist auf dem neuesten Stand",                                              // 181
        "Eine neuere Version von Vellumaire ist verfügbar. Möchten Sie sie von www.vellumaire.org "
        "herunterladen?",                                             // 182
        "$1.50 - ein guter Kaffee",                                   // 183
        "$2.00 - ein guter Kaffee mit einem Keks",                    // 184
        "$3.00 - ein guter Kaffee mit vielen Keksen",                 // 185
        "$5.00 - ein großer Kaffee",                                  // 186
        "$7.00 - ein großer Bio-Kaffee mit selbstgebackenen Keksen",  // 187
        "$10 - die ganze Kanne",                                      // 188
        "$15 - Koffein-Überdosis!",                                   // 189
        "Ausrichtung",                                                // 190
        "Rumänische Übersetzung:",                                    // 191
        "Arabische Übersetzung:",                                     // 192
        "Schwedische Übersetzung:",                                   // 193
        "Indonesische Übersetzung:",                                  // 194
        "Brasilianisch-portugiesische Übersetzung:",                  // 195
        "Spanische Übersetzung:",                                     // 196
        "Hindi-Übersetzung:",                                         // 197
        "Afrikaans-Übersetzung:",                                     // 198
        "Gemälde 8 (ausdrucksstarke Pinselstriche)",                  // 199
        "Detailgrad",                                                 // 200
        "Lettische Übersetzung:",                                     // 201
        "Griechische Übersetzung:",                                   // 202
        "Manueller Pinsel",                                           // 203
        "Ungarische Übersetzung:",                                    // 204
        "Türkische Übersetzung:",                                     // 205
        "Emergenz",                                                   // 206
        "Persische Übersetzung:",                                     // 207
        "Skript",                                                     // 208
        "Neues Skript",                                               // 209
        "Skript laden",                                               // 210
        "Skript speichern",                                           // 211
        "Aktuellen Effekt hinzufügen",                                // 212
        "Linkes Bild speichern",                                      // 213
        "Rechtes Bild speichern",                                     // 214
        "Gespeichertes Bild links abrufen",                           // 215
        "Gespeichertes Bild rechts abrufen",                          // 216
        "Linkes und rechtes Bild tauschen",                           // 217
        "Quellbild wiederherstellen",                                 // 218
        "Linkes Bild skalieren",                                      // 219
        "Rechtes Bild skalieren",                                     // 220
        "Nach rechts drehen",                                         // 221
        "Nach links drehen",                                          // 222
        "Zeile löschen",                                              // 223
        "Zeile einfügen",                                             // 224
        "Möchten Sie wirklich ein neues Skript beginnen?",            // 225
        "Aktion",                                                     // 226
        "Skript ausführen",                                           // 227
        "Multiplikation",                                             // 228
        "Serbische Übersetzung:",                                     // 229
        "Lineares Halbtonraster",                                     // 230
        "Winkel",                                                     // 231
        "Pinselstriche",                                              // 232
        "Portugiesische Übersetzung:",                                // 233
        "Japanische Übersetzung:",                                    // 234
        "Koreanische Übersetzung:",                                   // 235
        "Farben umkehren",                                            // 236
    };
}

}  // namespace

// The table lives in a function-local static, so it is built on the first call and every later
// call returns the same object. Since C++11 that first construction runs exactly once, even when
// several threads make the first call at the same moment; the other threads wait until it
// finishes. If the constructor throws, the static stays uninitialized and the next call tries
// again. The object is destroyed during static destruction after main returns, so any reference
// kept past that point no longer refers to a live table.
const StringTable& GermanTable() {
    // Both arguments are evaluated only during that one construction. GermanLines() produces a
    // temporary vector that exists solely as the constructor argument, so the literal list is
    // materialized once per program run. EnglishTable() runs before the StringTable constructor
    // starts, so whatever it returns is complete by the time the German table is built. Unlike the
    // German lines, the label "German" is not indexed, but changing it changes what the
    // constructor receives.
    static const StringTable table("German", GermanLines(), EnglishTable());
    // Returning a const reference means callers share the single table without copying all 237
    // texts on each call, and they cannot change it through this reference.
    return table;
}

}  // namespace vm
