/*
 * Supplies the Italian user-interface texts as a single StringTable that is created on first use
 * and shared afterwards. ItalianLines, in the anonymous namespace, lists the texts in index order.
 * ItalianTable hands those texts, the name "Italian" and the English table to the StringTable
 * constructor once, inside a function-local static. Every caller receives a const reference to
 * that same object.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Italian lines in line order; trailing spaces belong to the texts.
std::vector<std::string> ItalianLines() {
    // The list initializes the returned vector directly; entries 0 to 236 give 237 texts, matching
    // the index comments. The position is the index, so new texts belong at the end, because an
    // insertion or removal elsewhere shifts every later index and breaks the line-for-line match
    // with the Hungarian table above. "Annulla" fills three slots (12, 38, 137), and 10/221 and
    // 21/138 also repeat; each copy is a distinct index and must be kept. Entry 114 must keep its
    // '|' separator and pattern, and trailing spaces are part of the texts.
    return {
        "File",                                 // 0
        "Apri un'immagine",                     // 1
        "Salva il disegno con nome…",           // 2
        "Imposta il disegno come sfondo",       // 3
        "Stampa…",                              // 4
        "Esci",                                 // 5
        "Cambia lingua…",                       // 6
        "Modifica",                             // 7
        "Cambia stile della finestra",          // 8
        "Ridimensiona l'immagine sorgente...",  // 9
        "Ruota a destra",                       // 10
        "Ruota a sinistra",                     // 11
        "Annulla",                              // 12
        "Ripeti",                               // 13
        "Copia il disegno negli appunti",       // 14
        "Incolla l'immagine dagli appunti",     // 15
        "Modifica l'immagine sorgente",         // 16
        "Contrasto e nitidezza automatici",     // 17
        "Interrompi l'elaborazione (ESC)",      // 18
        "Elaborazione in serie...",             // 19
        "Parametri del disegno...",             // 20
        "Aggiungi testo",                       // 21
        "Guida",                                // 22
        "Informazioni su Vellumaire",           // 23
        "Guida in linea",                       // 24
        "Vuoi aprire il sito di Vellumaire (www.vellumaire.org) per consultare la guida in linea?",  // 25
        "Doppio clic per l'anteprima a schermo intero",              // 26
        "Usa il disegno come immagine sorgente",                     // 27
        "Ritaglia alla selezione",                                   // 28
        "Che ne dici di un caffè?",                                  // 29
        "zoom –",                                                    // 30
        "zoom 100%",                                                 // 31
        "zoom +",                                                    // 32
        "File da elaborare",                                         // 33
        "Cartella di destinazione",                                  // 34
        "Sovrascrivi i file esistenti",                              // 35
        "Elaborazione in serie",                                     // 36
        "Aggiungi file",                                             // 37
        "Annulla",                                                   // 38
        "Elabora",                                                   // 39
        "www.vellumaire.org",                                        // 40
        "Vai al sito di Vellumaire",                                 // 41
        "Parametri del disegno",                                     // 42
        "Soglia dei bordi",                                          // 43
        "Intensità dei bordi",                                       // 44
        "Intensità del colore",                                      // 45
        "Scurisci/Schiarisci",                                       // 46
        "Livello di contrasto",                                      // 47
        "Lunghezza del tratto",                                      // 48
        "Fusione dei colori ",                                       // 49
        "Intensità dell'effetto",                                    // 50
        "Precisione del pennello",                                   // 51
        "Dimensione del pennello",                                   // 52
        "Aumento del contrasto ",                                    // 53
        "Semplificazione dell'immagine",                             // 54
        "Intensità delle pennellate",                                // 55
        "Livello di astrazione",                                     // 56
        "Numero di quadrati",                                        // 57
        "Lato minimo dei quadrati",                                  // 58
        "Lato massimo dei quadrati",                                 // 59
        "Numero di cerchi",                                          // 60
        "Raggio minimo",                                             // 61
        "Raggio massimo",                                            // 62
        "Intensità della fusione",                                   // 63
        "Dimensione min. pennello",                                  // 64
        "Dimensione max. pennello",                                  // 65
        "Numero di pennellate",                                      // 66
        "Precisione delle pennellate",                               // 67
        "Dimensione min. tratto",                                    // 68
        "Dimensione max. tratto",                                    // 69
        "Numero di iterazioni",                                      // 70
        "Precisione del filtro",                                     // 71
        "Intensità della sfocatura",                                 // 72
        "Difetti della carta vecchia",                               // 73
        "Viraggio seppia",                                           // 74
        "Stile di disegno",                                          // 75
        "Ammorbidisci i bordi",                                      // 76
        "Trama",                                                     // 77
        "Con cornice",                                               // 78
        "Con testo",                                                 // 79
        "Disegna!",                                                  // 80
        "Effetti a matita",                                          // 81
        "Disegno a matita 1",                                        // 82
        "Disegno a matita 2 (b/n)",                                  // 83
        "Disegno a matita 3 (colore)",                               // 84
        "Disegno a pastello a olio (colore)",                        // 85
        "Effetti penna e inchiostro",                                // 86
        "Penna e inchiostro 1",                                      // 87
        "Effetti pittorici",                                         // 88
        "Dipinto 1 (acquerello)",                                    // 89
        "Dipinto 2 (filtro bilaterale)",                             // 90
        "Dipinto 3 (filtro mediano + bilaterale)",                   // 91
        "Dipinto 4 (filtro mediano ricorsivo)",                      // 92
        "Dipinto 5 (acquerello)",                                    // 93
        "Dipinto 6 (pittura a olio)",                                // 94
        "Dipinto 7 (pennellate)",                                    // 95
        "Effetti stilizzati",                                        // 96
        "Pixelatura",                                                // 97
        "Punti colorati",                                            // 98
        "Fumetto 1",                                                 // 99
        "Fumetto 2",                                                 // 100
        "Effetti vari",                                              // 101
        "Ravviva la foto",                                           // 102
        "Foto d'epoca",                                              // 103
        "Unisci l'immagine sorgente e il risultato",                 // 104
        "Nessun effetto",                                            // 105
        "Solo cornice, trama e testo",                               // 106
        "Intensità...",                                              // 107
        "Trama leggera ",                                            // 108
        "Trama normale",                                             // 109
        "Trama forte",                                               // 110
        "Carica parametri",                                          // 111
        "Salva parametri",                                           // 112
        "Ripristina parametri",                                      // 113
        "File di parametri Vellumaire (*.vmp)|*.vmp",                // 114
        "Parametri della cornice",                                   // 115
        "Stile della cornice ",                                      // 116
        "Colore di riempimento",                                     // 117
        "Colore della linea",                                        // 118
        "Dimensione del margine",                                    // 119
        "Spaziatura dei pannelli",                                   // 120
        "Cornice semplice ",                                         // 121
        "Cornice filettata ",                                        // 122
        "Cornice realistica ",                                       // 123
        "Cornice colorata",                                          // 124
        "Trittico orizzontale ",                                     // 125
        "Anteprima di stampa ",                                      // 126
        "Stampante ",                                                // 127
        "Scala dell'immagine ",                                      // 128
        "Verticale ",                                                // 129
        "Orizzontale ",                                              // 130
        "Posizione e dimensione dell'immagine ",                     // 131
        "Pagina intera ",                                            // 132
        "Centra l'immagine ",                                        // 133
        "Posizione personalizzata ",                                 // 134
        "Che ne dici di una bella tazza di caffè...",                // 135
        "Scegli l'importo che desideri donare:",                     // 136
        "Annulla",                                                   // 137
        "Aggiungi testo",                                            // 138
        "Inserisci il testo ",                                       // 139
        "Carattere ",                                                // 140
        "Colore ",                                                   // 141
        "Posizione personalizzata",                                  // 142
        "In alto a sinistra",                                        // 143
        "In alto al centro",                                         // 144
        "In alto a destra",                                          // 145
        "Al centro a sinistra",                                      // 146
        "Al centro",                                                 // 147
        "Al centro a destra",                                        // 148
        "In basso a sinistra",                                       // 149
        "In basso al centro",                                        // 150
        "In basso a destra",                                         // 151
        "Aggiungi un'ombra al testo",                                // 152
        "Ridimensiona l'immagine sorgente",                          // 153
        "Larghezza ",                                                // 154
        "Altezza ",                                                  // 155
        "Mantieni le proporzioni ",                                  // 156
        "Dimensione del desktop ",                                   // 157
        "Modifiche all'immagine sorgente",                           // 158
        "Luminosità ",                                               // 159
        "Contrasto ",                                                // 160
        "Saturazione",                                               // 161
        "Sfoca/Nitidezza ",                                          // 162
        "Semplificazione (filtro mediano) ",                         // 163
        "Ripristina i valori",                                       // 164
        "Applica le modifiche",                                      // 165
        "Esiste già un file con questo nome. Vuoi sovrascriverlo?",  // 166
        "Vuoi ritagliare l'immagine?",                               // 167
        "Vuoi davvero interrompere l'elaborazione?",                 // 168
        "Riconoscimenti",                                            // 169
        "Traduzione tedesca:",                                       // 170
        "Traduzione italiana:",                                      // 171
        "Traduzione ceca:",                                          // 172
        "Traduzione polacca:",                                       // 173
        "Traduzione russa:",                                         // 174
        "Traduzione cinese:",                                        // 175
        "Carica pennello",                                           // 176
        "Ripristina pennello",                                       // 177
        "Traduzione olandese:",                                      // 178
        "Traduzione finlandese:",                                    // 179
        "Controlla aggiornamenti",                                   // 180
        "Vellumaire è aggiornato",                                   // 181
        "È disponibile una nuova versione di Vellumaire. Vuoi scaricarla da www.vellumaire.org?",  // 182
        "$1.50 - un buon caffè",                                         // 183
        "$2.00 - un buon caffè con un biscotto",                         // 184
        "$3.00 - un buon caffè con tanti biscotti",                      // 185
        "$5.00 - un caffè grande",                                       // 186
        "$7.00 - un caffè grande biologico con biscotti fatti in casa",  // 187
        "$10 - tutta la caffettiera",                                    // 188
        "$15 - overdose di caffeina!",                                   // 189
        "Orientamento",                                                  // 190
        "Traduzione rumena:",                                            // 191
        "Traduzione araba:",                                             // 192
        "Traduzione svedese:",                                           // 193
        "Traduzione indonesiana:",                                       // 194
        "Traduzione in portoghese brasiliano:",                          // 195
        "Traduzione spagnola:",                                          // 196
        "Traduzione hindi:",                                             // 197
        "Traduzione afrikaans:",                                         // 198
        "Dipinto 8 (pennellate espressive)",                             // 199
        "Livello di dettaglio",                                          // 200
        "Traduzione lettone:",                                           // 201
        "Traduzione greca:",                                             // 202
        "Pennello manuale",                                              // 203
        "Traduzione ungherese:",                                         // 204
        "Traduzione turca:",                                             // 205
        "Emersione",                                                     // 206
        "Traduzione persiana:",                                          // 207
        "Script",                                                        // 208
        "Nuovo script",                                                  // 209
        "Carica script",                                                 // 210
        "Salva script",                                                  // 211
        "Aggiungi l'effetto corrente",                                   // 212
        "Memorizza l'immagine sinistra",                                 // 213
        "Memorizza l'immagine destra",                                   // 214
        "Richiama l'immagine memorizzata a sinistra",                    // 215
        "Richiama l'immagine memorizzata a destra",                      // 216
        "Scambia le immagini sinistra e destra",                         // 217
        "Ripristina l'immagine sorgente",                                // 218
        "Ridimensiona l'immagine sinistra",                              // 219
        "Ridimensiona l'immagine destra",                                // 220
        "Ruota a destra",                                                // 221
        "Ruota a sinistra",                                              // 222
        "Elimina riga",                                                  // 223
        "Inserisci riga",                                                // 224
        "Vuoi davvero iniziare un nuovo script?",                        // 225
        "Azione",                                                        // 226
        "Esegui script",                                                 // 227
        "Moltiplicazione",                                               // 228
        "Traduzione serba:",                                             // 229
        "Retino lineare",                                                // 230
        "Angolo",                                                        // 231
        "Pennellate",                                                    // 232
        "Traduzione portoghese:",                                        // 233
        "Traduzione giapponese:",                                        // 234
        "Traduzione coreana:",                                           // 235
        "Inverti i colori",                                              // 236
    };
}

}  // namespace

// Returns the shared Italian table. Because ItalianLines has internal linkage through the
// anonymous namespace, it cannot collide with HungarianLines or any similarly named helper
// elsewhere. It can be reached only through this accessor.
const StringTable& ItalianTable() {
    // The static is constructed once, on the first call; C++11 makes that first initialization
    // block other threads that call at the same moment. The argument EnglishTable() is evaluated
    // before the constructor body runs, and the temporary vector from ItalianLines is built only
    // during this one initialization. The table persists until program exit, so the returned
    // reference never dangles during normal execution.
    static const StringTable table("Italian", ItalianLines(), EnglishTable());
    return table;
}

}  // namespace vm
