/*
 * Provides the Spanish interface texts as one shared StringTable that is built on first use. A
 * helper visible only in this file lists the texts so that each one's position in the list is its
 * index. The exported accessor passes that list, the name "Spanish" and the English table to the
 * StringTable constructor once. It then returns that same object on every later call. Callers
 * reach the texts only through the accessor, because the helper sits in an anonymous namespace and
 * has internal linkage.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Spanish lines in line order; trailing spaces belong to the texts.
std::vector<std::string> SpanishLines() {
    // The braced list builds the vector in order, so position alone is the key; the index comments
    // are not read by the code and must be kept matching by hand. Inserting, removing or
    // reordering an entry shifts every later index by one, which shows a different text wherever a
    // fixed index is used. The list holds 237 entries, 0 through 236. Equal texts such as
    // "Cancelar" at 38 and 137 stay as separate slots because each index is a separate entry.
    // Entry 25 is written as two adjacent literals, which the compiler joins into one string, so
    // it fills only slot 25. Non-ASCII letters are stored as bytes in std::string, so size()
    // counts bytes, not characters.
    return {
        "Archivo",                                     // 0
        "Abrir una imagen",                            // 1
        "Guardar el dibujo como…",                     // 2
        "Usar el dibujo como fondo de escritorio",     // 3
        "Imprimir…",                                   // 4
        "Salir",                                       // 5
        "Cambiar idioma…",                             // 6
        "Edición",                                     // 7
        "Cambiar el estilo de ventana",                // 8
        "Cambiar el tamaño de la imagen original...",  // 9
        "Girar a la derecha",                          // 10
        "Girar a la izquierda",                        // 11
        "Deshacer",                                    // 12
        "Rehacer",                                     // 13
        "Copiar el dibujo al portapapeles",            // 14
        "Pegar la imagen del portapapeles",            // 15
        "Modificar la imagen original",                // 16
        "Contraste y nitidez automáticos",             // 17
        "Interrumpir el proceso (ESC)",                // 18
        "Procesamiento por lotes...",                  // 19
        "Parámetros del dibujo...",                    // 20
        "Añadir texto",                                // 21
        "Ayuda",                                       // 22
        "Acerca de Vellumaire",                        // 23
        "Ayuda en línea",                              // 24
        "¿Desea abrir el sitio web de Vellumaire (www.vellumaire.org) para consultar la ayuda en "
        "línea?",                                                        // 25
        "Doble clic para ver a pantalla completa",                       // 26
        "Usar el dibujo como imagen original",                           // 27
        "Recortar a la selección",                                       // 28
        "¿Qué tal un café?",                                             // 29
        "zoom –",                                                        // 30
        "zoom 100 %",                                                    // 31
        "zoom +",                                                        // 32
        "Archivos para procesar",                                        // 33
        "Carpeta de destino",                                            // 34
        "Sobrescribir los archivos existentes",                          // 35
        "Procesamiento por lotes",                                       // 36
        "Añadir archivos",                                               // 37
        "Cancelar",                                                      // 38
        "Procesar",                                                      // 39
        "www.vellumaire.org",                                            // 40
        "Ir a la página de Vellumaire",                                  // 41
        "Parámetros del dibujo",                                         // 42
        "Umbral de bordes",                                              // 43
        "Intensidad de bordes",                                          // 44
        "Intensidad del color",                                          // 45
        "Oscurecer/Aclarar",                                             // 46
        "Nivel de contraste",                                            // 47
        "Longitud del trazo",                                            // 48
        "Mezcla de colores ",                                            // 49
        "Intensidad del efecto",                                         // 50
        "Precisión del pincel",                                          // 51
        "Tamaño del pincel",                                             // 52
        "Aumento del contraste ",                                        // 53
        "Simplificación de la imagen",                                   // 54
        "Intensidad de las pinceladas",                                  // 55
        "Nivel de abstracción",                                          // 56
        "Número de cuadrados",                                           // 57
        "Tamaño mínimo de cuadrado",                                     // 58
        "Tamaño máximo de cuadrado",                                     // 59
        "Número de círculos",                                            // 60
        "Radio mínimo",                                                  // 61
        "Radio máximo",                                                  // 62
        "Intensidad de mezcla",                                          // 63
        "Tamaño mínimo del pincel",                                      // 64
        "Tamaño máximo del pincel",                                      // 65
        "Número de pinceladas",                                          // 66
        "Precisión de las pinceladas",                                   // 67
        "Tamaño mínimo del trazo",                                       // 68
        "Tamaño máximo del trazo",                                       // 69
        "Número de iteraciones",                                         // 70
        "Precisión del filtro",                                          // 71
        "Intensidad del desenfoque",                                     // 72
        "Defectos de papel viejo",                                       // 73
        "Virado a sepia",                                                // 74
        "Estilo de dibujo",                                              // 75
        "Suavizar bordes",                                               // 76
        "Textura",                                                       // 77
        "Con marco",                                                     // 78
        "Con texto",                                                     // 79
        "¡Dibujar!",                                                     // 80
        "Efectos de lápiz",                                              // 81
        "Dibujo a lápiz 1",                                              // 82
        "Dibujo a lápiz 2 (b/n)",                                        // 83
        "Dibujo a lápiz 3 (color)",                                      // 84
        "Dibujo al pastel al óleo (color)",                              // 85
        "Efectos de pluma y tinta",                                      // 86
        "Pluma y tinta 1",                                               // 87
        "Efectos de pintura",                                            // 88
        "Pintura 1 (acuarela)",                                          // 89
        "Pintura 2 (filtro bilateral)",                                  // 90
        "Pintura 3 (filtro de mediana + bilateral)",                     // 91
        "Pintura 4 (filtro de mediana recursivo)",                       // 92
        "Pintura 5 (acuarela)",                                          // 93
        "Pintura 6 (pintura al óleo)",                                   // 94
        "Pintura 7 (pinceladas)",                                        // 95
        "Efectos estilizados",                                           // 96
        "Pixelado",                                                      // 97
        "Puntos de colores",                                             // 98
        "Cómic 1",                                                       // 99
        "Cómic 2",                                                       // 100
        "Efectos varios",                                                // 101
        "Avivar la foto",                                                // 102
        "Foto antigua",                                                  // 103
        "Fusionar la imagen original y el resultado",                    // 104
        "Sin efecto",                                                    // 105
        "Solo marco, textura y texto",                                   // 106
        "Intensidad...",                                                 // 107
        "Textura ligera ",                                               // 108
        "Textura normal",                                                // 109
        "Textura fuerte",                                                // 110
        "Cargar parámetros",                                             // 111
        "Guardar parámetros",                                            // 112
        "Restablecer parámetros",                                        // 113
        "Archivos de parámetros de Vellumaire (*.vmp)|*.vmp",            // 114
        "Parámetros del marco",                                          // 115
        "Estilo de marco ",                                              // 116
        "Color de relleno",                                              // 117
        "Color de línea",                                                // 118
        "Tamaño del margen",                                             // 119
        "Separación entre paneles",                                      // 120
        "Marco simple ",                                                 // 121
        "Marco con filetes ",                                            // 122
        "Marco realista ",                                               // 123
        "Marco de color",                                                // 124
        "Tríptico horizontal ",                                          // 125
        "Vista previa de impresión ",                                    // 126
        "Impresora ",                                                    // 127
        "Escala de la imagen ",                                          // 128
        "Vertical ",                                                     // 129
        "Horizontal ",                                                   // 130
        "Posición y tamaño de la imagen ",                               // 131
        "Página completa ",                                              // 132
        "Centrar la imagen ",                                            // 133
        "Posición personalizada ",                                       // 134
        "Una buena taza de café...",                                     // 135
        "Elija el importe que desea donar:",                             // 136
        "Cancelar",                                                      // 137
        "Añadir texto",                                                  // 138
        "Escriba el texto ",                                             // 139
        "Fuente ",                                                       // 140
        "Color ",                                                        // 141
        "Posición personalizada",                                        // 142
        "Arriba a la izquierda",                                         // 143
        "Arriba en el centro",                                           // 144
        "Arriba a la derecha",                                           // 145
        "En medio a la izquierda",                                       // 146
        "Centro",                                                        // 147
        "En medio a la derecha",                                         // 148
        "Abajo a la izquierda",                                          // 149
        "Abajo en el centro",                                            // 150
        "Abajo a la derecha",                                            // 151
        "Añadir sombra al texto",                                        // 152
        "Cambiar el tamaño de la imagen original",                       // 153
        "Ancho ",                                                        // 154
        "Alto ",                                                         // 155
        "Mantener la proporción ",                                       // 156
        "Tamaño del escritorio ",                                        // 157
        "Modificaciones de la imagen original",                          // 158
        "Luminosidad ",                                                  // 159
        "Contraste ",                                                    // 160
        "Saturación",                                                    // 161
        "Desenfocar/Enfocar ",                                           // 162
        "Simplificación (filtro de mediana) ",                           // 163
        "Restablecer valores",                                           // 164
        "Aplicar cambios",                                               // 165
        "Ya existe un archivo con este nombre. ¿Desea sobrescribirlo?",  // 166
        "¿Desea recortar la imagen?",                                    // 167
        "¿Seguro que desea detener el proceso?",                         // 168
        "Créditos",                                                      // 169
        "Traducción al alemán:",                                         // 170
        "Traducción al italiano:",                                       // 171
        "Traducción al checo:",                                          // 172
        "Traducción al polaco:",                                         // 173
        "Traducción al ruso:",                                           // 174
        "Traducción al chino:",                                          // 175
        "Cargar pincel",                                                 // 176
        "Restablecer pincel",                                            // 177
        "Traducción al neerlandés:",                                     // 178
        "Traducción al finés:",                                          // 179
        "Buscar actualizaciones",                                        // 180
        "Vellumaire está actualizado",                                   // 181
        "Hay una versión más reciente de Vellumaire. ¿Desea descargarla de www.vellumaire.org?",  // 182
        "$1.50 - un buen café",                                   // 183
        "$2.00 - un buen café con una galleta",                   // 184
        "$3.00 - un buen café con muchas galletas",               // 185
        "$5.00 - un café grande",                                 // 186
        "$7.00 - un café grande ecológico con galletas caseras",  // 187
        "$10 - la cafetera entera",                               // 188
        "$15 - ¡sobredosis de cafeína!",                          // 189
        "Orientación",                                            // 190
        "Traducción al rumano:",                                  // 191
        "Traducción al árabe:",                                   // 192
        "Traducción al sueco:",                                   // 193
        "Traducción al indonesio:",                               // 194
        "Traducción al portugués de Brasil:",                     // 195
        "Traducción al español:",                                 // 196
        "Traducción al hindi:",                                   // 197
        "Traducción al afrikáans:",                               // 198
        "Pintura 8 (pinceladas expresivas)",                      // 199
        "Nivel de detalle",                                       // 200
        "Traducción al letón:",                                   // 201
        "Traducción al griego:",                                  // 202
        "Pincel manual",                                          // 203
        "Traducción al húngaro:",                                 // 204
        "Traducción al turco:",                                   // 205
        "Surgimiento",                                            // 206
        "Traducción al persa:",                                   // 207
        "Script",                                                 // 208
        "Nuevo script",                                           // 209
        "Cargar script",                                          // 210
        "Guardar script",                                         // 211
        "Añadir el efecto actual",                                // 212
        "Guardar la imagen izquierda",                            // 213
        "Guardar la imagen derecha",                              // 214
        "Recuperar la imagen guardada a la izquierda",            // 215
        "Recuperar la imagen guardada a la derecha",              // 216
        "Intercambiar las imágenes izquierda y derecha",          // 217
        "Restaurar la imagen original",                           // 218
        "Cambiar el tamaño de la imagen izquierda",               // 219
        "Cambiar el tamaño de la imagen derecha",                 // 220
        "Girar a la derecha",                                     // 221
        "Girar a la izquierda",                                   // 222
        "Eliminar línea",                                         // 223
        "Insertar línea",                                         // 224
        "¿Seguro que desea empezar un nuevo script?",             // 225
        "Acción",                                                 // 226
        "Ejecutar script",                                        // 227
        "Multiplicación",                                         // 228
        "Traducción al serbio:",                                  // 229
        "Semitono lineal",                                        // 230
        "Ángulo",                                                 // 231
        "Pinceladas",                                             // 232
        "Traducción al portugués:",                               // 233
        "Traducción al japonés:",                                 // 234
        "Traducción al coreano:",                                 // 235
        "Invertir colores",                                       // 236
    };
}

}  // namespace

// Returns a reference to one table that exists for the rest of the program, so callers may keep
// the reference or pointers into it without owning or freeing anything. Every call after the first
// returns the same object without building the list again.
const StringTable& SpanishTable() {
    // A function-local static is initialized exactly once, on the first call, and C++11 makes that
    // initialization safe when several threads make the first call at the same time.
    // SpanishLines() and EnglishTable() are therefore both evaluated only during that first call,
    // before the constructor runs, and never again. If that construction throws, the static counts
    // as uninitialized, and the next call tries to build it again.
    static const StringTable table("Spanish", SpanishLines(), EnglishTable());
    return table;
}

}  // namespace vm
