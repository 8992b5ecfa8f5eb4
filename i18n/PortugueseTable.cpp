/*
 * Supplies the Portuguese interface texts as a StringTable returned by PortugueseTable().
 * PortugueseLines() gives the texts in a fixed order, and PortugueseTable() turns them, the name
 * "Portuguese" and the table from EnglishTable() into one table, built on its first call. Each
 * trailing number is the text's position in the vector, using the same 0 to 236 numbering as the
 * Polish list. Adding or removing an entry anywhere but the end moves every later position.
 * Spelling, spacing and punctuation are kept exactly: some entries end in "…" (2, 4, 6) and others
 * in "..." (9, 19, 20, 107).
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Portuguese lines in line order; trailing spaces belong to the texts.
std::vector<std::string> PortugueseLines() {
    // Constructs the vector from a braced list of 237 literals, so the literal tagged i sits at
    // index i. Unlike the Polish list, 182 is written as one literal here, and every entry is a
    // single literal followed by a comma. Texts repeat at several positions, for example
    // "Adicionar texto" at 21 and 138, "Cancelar" at 38 and 137 and "Girar para a direita" at 10
    // and 221. A repeat cannot be removed without moving all later positions. "Posição
    // personalizada " (134) and "Posição personalizada" (142) differ only by a trailing space, so
    // they are distinct strings.
    return {
        "Arquivo",                                        // 0
        "Abrir uma imagem",                               // 1
        "Salvar o desenho como…",                         // 2
        "Usar o desenho como papel de parede",            // 3
        "Imprimir…",                                      // 4
        "Sair",                                           // 5
        "Mudar o idioma…",                                // 6
        "Editar",                                         // 7
        "Mudar o estilo da janela",                       // 8
        "Redimensionar a imagem original...",             // 9
        "Girar para a direita",                           // 10
        "Girar para a esquerda",                          // 11
        "Desfazer",                                       // 12
        "Refazer",                                        // 13
        "Copiar o desenho para a área de transferência",  // 14
        "Colar a imagem da área de transferência",        // 15
        "Modificar a imagem original",                    // 16
        "Contraste e nitidez automáticos",                // 17
        "Interromper o processamento (ESC)",              // 18
        "Processamento em lote...",                       // 19
        "Parâmetros do desenho...",                       // 20
        "Adicionar texto",                                // 21
        "Ajuda",                                          // 22
        "Sobre o Vellumaire",                             // 23
        "Ajuda on-line",                                  // 24
        "Deseja abrir o site do Vellumaire (www.vellumaire.org) para consultar a ajuda on-line?",  // 25
        "Clique duas vezes para visualizar em tela cheia",           // 26
        "Usar o desenho como imagem original",                       // 27
        "Recortar para a seleção",                                   // 28
        "Que tal um cafezinho?",                                     // 29
        "zoom –",                                                    // 30
        "zoom 100%",                                                 // 31
        "zoom +",                                                    // 32
        "Arquivos a processar",                                      // 33
        "Pasta de destino",                                          // 34
        "Substituir os arquivos existentes",                         // 35
        "Processamento em lote",                                     // 36
        "Adicionar arquivos",                                        // 37
        "Cancelar",                                                  // 38
        "Processar",                                                 // 39
        "www.vellumaire.org",                                        // 40
        "Ir para o site do Vellumaire",                              // 41
        "Parâmetros do desenho",                                     // 42
        "Limiar das bordas",                                         // 43
        "Intensidade das bordas",                                    // 44
        "Intensidade da cor",                                        // 45
        "Escurecer/Clarear",                                         // 46
        "Nível de contraste",                                        // 47
        "Comprimento do traço",                                      // 48
        "Mistura de cores ",                                         // 49
        "Intensidade do efeito",                                     // 50
        "Precisão do pincel",                                        // 51
        "Tamanho do pincel",                                         // 52
        "Realce do contraste ",                                      // 53
        "Simplificação da imagem",                                   // 54
        "Intensidade das pinceladas",                                // 55
        "Nível de abstração",                                        // 56
        "Número de quadrados",                                       // 57
        "Lado mínimo dos quadrados",                                 // 58
        "Lado máximo dos quadrados",                                 // 59
        "Número de círculos",                                        // 60
        "Raio mínimo",                                               // 61
        "Raio máximo",                                               // 62
        "Intensidade da mistura",                                    // 63
        "Tamanho mínimo do pincel",                                  // 64
        "Tamanho máximo do pincel",                                  // 65
        "Número de pinceladas",                                      // 66
        "Precisão das pinceladas",                                   // 67
        "Tamanho mínimo do traço",                                   // 68
        "Tamanho máximo do traço",                                   // 69
        "Número de iterações",                                       // 70
        "Precisão do filtro",                                        // 71
        "Intensidade do desfoque",                                   // 72
        "Defeitos de papel velho",                                   // 73
        "Tonalidade sépia",                                          // 74
        "Estilo de desenho",                                         // 75
        "Suavizar as bordas",                                        // 76
        "Textura",                                                   // 77
        "Com moldura",                                               // 78
        "Com texto",                                                 // 79
        "Desenhar!",                                                 // 80
        "Efeitos de lápis",                                          // 81
        "Desenho a lápis 1",                                         // 82
        "Desenho a lápis 2 (P&B)",                                   // 83
        "Desenho a lápis 3 (cor)",                                   // 84
        "Desenho em pastel a óleo (cor)",                            // 85
        "Efeitos de bico de pena",                                   // 86
        "Bico de pena 1",                                            // 87
        "Efeitos de pintura",                                        // 88
        "Pintura 1 (aquarela)",                                      // 89
        "Pintura 2 (filtro bilateral)",                              // 90
        "Pintura 3 (filtro de mediana + bilateral)",                 // 91
        "Pintura 4 (filtro de mediana recursivo)",                   // 92
        "Pintura 5 (aquarela)",                                      // 93
        "Pintura 6 (pintura a óleo)",                                // 94
        "Pintura 7 (pinceladas)",                                    // 95
        "Efeitos estilizados",                                       // 96
        "Pixelização",                                               // 97
        "Pontos coloridos",                                          // 98
        "Quadrinhos 1",                                              // 99
        "Quadrinhos 2",                                              // 100
        "Efeitos diversos",                                          // 101
        "Avivar a foto",                                             // 102
        "Foto antiga",                                               // 103
        "Mesclar a imagem original e o resultado",                   // 104
        "Nenhum efeito",                                             // 105
        "Somente moldura, textura e texto",                          // 106
        "Intensidade...",                                            // 107
        "Textura leve ",                                             // 108
        "Textura normal",                                            // 109
        "Textura forte",                                             // 110
        "Carregar parâmetros",                                       // 111
        "Salvar parâmetros",                                         // 112
        "Redefinir parâmetros",                                      // 113
        "Arquivos de parâmetros do Vellumaire (*.vmp)|*.vmp",        // 114
        "Parâmetros da moldura",                                     // 115
        "Estilo da moldura ",                                        // 116
        "Cor de preenchimento",                                      // 117
        "Cor da linha",                                              // 118
        "Tamanho da margem",                                         // 119
        "Espaçamento dos painéis",                                   // 120
        "Moldura simples ",                                          // 121
        "Moldura com filetes ",                                      // 122
        "Moldura realista ",                                         // 123
        "Moldura colorida",                                          // 124
        "Tríptico horizontal ",                                      // 125
        "Visualizar impressão ",                                     // 126
        "Impressora ",                                               // 127
        "Escala da imagem ",                                         // 128
        "Retrato ",                                                  // 129
        "Paisagem ",                                                 // 130
        "Posição e tamanho da imagem ",                              // 131
        "Página inteira ",                                           // 132
        "Centralizar a imagem ",                                     // 133
        "Posição personalizada ",                                    // 134
        "Que tal uma boa xícara de café...",                         // 135
        "Escolha o valor que deseja doar:",                          // 136
        "Cancelar",                                                  // 137
        "Adicionar texto",                                           // 138
        "Digite o texto ",                                           // 139
        "Fonte ",                                                    // 140
        "Cor ",                                                      // 141
        "Posição personalizada",                                     // 142
        "Superior esquerdo",                                         // 143
        "Superior central",                                          // 144
        "Superior direito",                                          // 145
        "Centro esquerdo",                                           // 146
        "Centro",                                                    // 147
        "Centro direito",                                            // 148
        "Inferior esquerdo",                                         // 149
        "Inferior central",                                          // 150
        "Inferior direito",                                          // 151
        "Adicionar sombra ao texto",                                 // 152
        "Redimensionar a imagem original",                           // 153
        "Largura ",                                                  // 154
        "Altura ",                                                   // 155
        "Manter a proporção ",                                       // 156
        "Tamanho da área de trabalho ",                              // 157
        "Modificações da imagem original",                           // 158
        "Luminosidade ",                                             // 159
        "Contraste ",                                                // 160
        "Saturação",                                                 // 161
        "Desfocar/Nitidez ",                                         // 162
        "Simplificação (filtro de mediana) ",                        // 163
        "Redefinir valores",                                         // 164
        "Aplicar alterações",                                        // 165
        "Já existe um arquivo com este nome. Deseja substituí-lo?",  // 166
        "Deseja recortar a imagem?",                                 // 167
        "Deseja mesmo interromper o processamento?",                 // 168
        "Créditos",                                                  // 169
        "Tradução para alemão:",                                     // 170
        "Tradução para italiano:",                                   // 171
        "Tradução para tcheco:",                                     // 172
        "Tradução para polonês:",                                    // 173
        "Tradução para russo:",                                      // 174
        "Tradução para chinês:",                                     // 175
        "Carregar pincel",                                           // 176
        "Redefinir pincel",                                          // 177
        "Tradução para holandês:",                                   // 178
        "Tradução para finlandês:",                                  // 179
        "Verificar atualizações",                                    // 180
        "O Vellumaire está atualizado",                              // 181
        "Há uma nova versão do Vellumaire disponível. Deseja baixá-la de www.vellumaire.org?",  // 182
        "$1.50 - um bom café",                                     // 183
        "$2.00 - um bom café com um biscoito",                     // 184
        "$3.00 - um bom café com muitos biscoitos",                // 185
        "$5.00 - um café grande",                                  // 186
        "$7.00 - um café grande orgânico com biscoitos caseiros",  // 187
        "$10 - o bule inteiro",                                    // 188
        "$15 - overdose de cafeína!",                              // 189
        "Orientação",                                              // 190
        "Tradução para romeno:",                                   // 191
        "Tradução para árabe:",                                    // 192
        "Tradução para sueco:",                                    // 193
        "Tradução para indonésio:",                                // 194
        "Tradução para português do Brasil:",                      // 195
        "Tradução para espanhol:",                                 // 196
        "Tradução para híndi:",                                    // 197
        "Tradução para africâner:",                                // 198
        "Pintura 8 (pinceladas expressivas)",                      // 199
        "Nível de detalhes",                                       // 200
        "Tradução para letão:",                                    // 201
        "Tradução para grego:",                                    // 202
        "Pincel manual",                                           // 203
        "Tradução para húngaro:",                                  // 204
        "Tradução para turco:",                                    // 205
        "Emersão",                                                 // 206
        "Tradução para persa:",                                    // 207
        "Script",                                                  // 208
        "Novo script",                                             // 209
        "Carregar script",                                         // 210
        "Salvar script",                                           // 211
        "Adicionar o efeito atual",                                // 212
        "Guardar a imagem da esquerda",                            // 213
        "Guardar a imagem da direita",                             // 214
        "Recuperar a imagem guardada à esquerda",                  // 215
        "Recuperar a imagem guardada à direita",                   // 216
        "Trocar as imagens da esquerda e da direita",              // 217
        "Restaurar a imagem original",                             // 218
        "Redimensionar a imagem da esquerda",                      // 219
        "Redimensionar a imagem da direita",                       // 220
        "Girar para a direita",                                    // 221
        "Girar para a esquerda",                                   // 222
        "Excluir linha",                                           // 223
        "Inserir linha",                                           // 224
        "Deseja mesmo começar um novo script?",                    // 225
        "Ação",                                                    // 226
        "Executar script",                                         // 227
        "Multiplicação",                                           // 228
        "Tradução para sérvio:",                                   // 229
        "Meio-tom linear",                                         // 230
        "Ângulo",                                                  // 231
        "Pinceladas",                                              // 232
        "Tradução para português:",                                // 233
        "Tradução para japonês:",                                  // 234
        "Tradução para coreano:",                                  // 235
        "Inverter as cores",                                       // 236
    };
}

}  // namespace

// Hands out a const reference to a single shared table, so all callers see the same object and
// cannot modify it. The object lives until static destruction at program exit. Because the return
// type is a reference, no table is copied on any call.
const StringTable& PortugueseTable() {
    // The function-local static is built the first time control passes here, and C++11 makes that
    // step thread-safe, so simultaneous first calls still produce one table. PortugueseLines() and
    // EnglishTable() are called only then, not during program start-up. If construction throws,
    // the static remains uninitialized and the following call attempts it again. Later calls skip
    // this line's initialization entirely.
    static const StringTable table("Portuguese", PortugueseLines(), EnglishTable());
    // The same object is returned on every call, whether or not this call built it.
    return table;
}

}  // namespace vm
