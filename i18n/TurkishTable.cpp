/*
 * Supplies the Turkish string table. An anonymous-namespace helper returns the Turkish texts in
 * the shared line order, and TurkishTable builds a StringTable from them on first use, with the
 * English table as fallback for any line left empty or missing at the end. The vector index is the
 * line number, so the trailing comments from 0 to 236 must keep matching element positions. No
 * listed text is empty and the list reaches 236, so no line is read from English.
 */
#include "i18n/Tables.h"

namespace vm {

namespace {

// The Turkish lines in line order; trailing spaces belong to the texts.
std::vector<std::string> TurkishLines() {
    // Two entries are written as pairs of adjacent literals, at 25 and 182. The compiler joins
    // each pair into one string before the vector is built, so each still fills one element and
    // the count stays 237. Putting a comma between the two halves would add an element and push
    // every later text one number too far. Repeated texts such as "Metin ekle" at 21, 79 and 138,
    // or "İptal" at 38 and 137, remain separate entries addressed by number. Trailing spaces, as
    // in 49 and 116, belong to the stored text.
    return {
        "Dosya",                                // 0
        "Resim aç",                             // 1
        "Çizimi farklı kaydet…",                // 2
        "Çizimi duvar kâğıdı yap",              // 3
        "Yazdır…",                              // 4
        "Çıkış",                                // 5
        "Dili değiştir…",                       // 6
        "Düzen",                                // 7
        "Pencere stilini değiştir",             // 8
        "Kaynak resmi yeniden boyutlandır...",  // 9
        "Sağa döndür",                          // 10
        "Sola döndür",                          // 11
        "Geri al",                              // 12
        "Yinele",                               // 13
        "Çizimi panoya kopyala",                // 14
        "Panodan resim yapıştır",               // 15
        "Kaynak resmi değiştir",                // 16
        "Otomatik kontrast ve keskinleştirme",  // 17
        "İşlemi durdur (ESC)",                  // 18
        "Toplu işlem...",                       // 19
        "Çizim ayarları...",                    // 20
        "Metin ekle",                           // 21
        "Yardım",                               // 22
        "Vellumaire hakkında",                  // 23
        "Çevrim içi yardım",                    // 24
        "Çevrim içi yardım için Vellumaire web sitesini (www.vellumaire.org) açmak istiyor "
        "musunuz?",                                                      // 25
        "Tam ekran önizleme için çift tıklayın",                         // 26
        "Çizimi kaynak resim olarak kullan",                             // 27
        "Seçime göre kırp",                                              // 28
        "Bir kahveye ne dersiniz?",                                      // 29
        "yakınlaştırma –",                                               // 30
        "yakınlaştırma %100",                                            // 31
        "yakınlaştırma +",                                               // 32
        "İşlenecek dosyalar",                                            // 33
        "Çıktı klasörü",                                                 // 34
        "Var olan dosyaların üzerine yaz",                               // 35
        "Toplu işlem",                                                   // 36
        "Dosya ekle",                                                    // 37
        "İptal",                                                         // 38
        "İşle",                                                          // 39
        "www.vellumaire.org",                                            // 40
        "Vellumaire ana sayfasına git",                                  // 41
        "Çizim ayarları",                                                // 42
        "Kenar eşiği",                                                   // 43
        "Kenar yoğunluğu",                                               // 44
        "Renk yoğunluğu",                                                // 45
        "Koyulaştır/Açıklaştır",                                         // 46
        "Kontrast düzeyi",                                               // 47
        "Çizgi uzunluğu",                                                // 48
        "Renk karışımı ",                                                // 49
        "Efekt gücü",                                                    // 50
        "Fırça hassasiyeti",                                             // 51
        "Fırça boyutu",                                                  // 52
        "Kontrast artırma ",                                             // 53
        "Resim sadeleştirme",                                            // 54
        "Fırça darbesi yoğunluğu",                                       // 55
        "Soyutlama düzeyi",                                              // 56
        "Kare sayısı",                                                   // 57
        "En küçük kare boyutu",                                          // 58
        "En büyük kare boyutu",                                          // 59
        "Daire sayısı",                                                  // 60
        "En küçük yarıçap",                                              // 61
        "En büyük yarıçap",                                              // 62
        "Karışım yoğunluğu",                                             // 63
        "En küçük fırça boyutu",                                         // 64
        "En büyük fırça boyutu",                                         // 65
        "Fırça darbesi sayısı",                                          // 66
        "Fırça darbesi hassasiyeti",                                     // 67
        "En küçük çizgi boyutu",                                         // 68
        "En büyük çizgi boyutu",                                         // 69
        "Yineleme sayısı",                                               // 70
        "Filtre hassasiyeti",                                            // 71
        "Bulanıklık gücü",                                               // 72
        "Eski kâğıt kusurları",                                          // 73
        "Sepya renklendirme",                                            // 74
        "Çizim stili",                                                   // 75
        "Kenarları yumuşat",                                             // 76
        "Doku",                                                          // 77
        "Çerçeve ekle",                                                  // 78
        "Metin ekle",                                                    // 79
        "Çiz!",                                                          // 80
        "Kara kalem efektleri",                                          // 81
        "Kara kalem çizim 1",                                            // 82
        "Kara kalem çizim 2 (s/b)",                                      // 83
        "Kara kalem çizim 3 (renkli)",                                   // 84
        "Yağlı pastel çizim (renkli)",                                   // 85
        "Kalem ve mürekkep efektleri",                                   // 86
        "Kalem ve mürekkep 1",                                           // 87
        "Resim efektleri",                                               // 88
        "Tablo 1 (suluboya)",                                            // 89
        "Tablo 2 (iki taraflı filtre)",                                  // 90
        "Tablo 3 (medyan + iki taraflı filtre)",                         // 91
        "Tablo 4 (özyinelemeli medyan filtre)",                          // 92
        "Tablo 5 (suluboya)",                                            // 93
        "Tablo 6 (yağlıboya)",                                           // 94
        "Tablo 7 (fırça darbeleri)",                                     // 95
        "Stilize efektler",                                              // 96
        "Pikselleştirme",                                                // 97
        "Renkli noktalar",                                               // 98
        "Çizgi film 1",                                                  // 99
        "Çizgi film 2",                                                  // 100
        "Çeşitli efektler",                                              // 101
        "Fotoğrafı canlandır",                                           // 102
        "Eski fotoğraf",                                                 // 103
        "Kaynak ve sonuç resimlerini birleştir",                         // 104
        "Efekt yok",                                                     // 105
        "Yalnızca çerçeve, doku ve metin",                               // 106
        "Güç...",                                                        // 107
        "Hafif doku ",                                                   // 108
        "Normal doku",                                                   // 109
        "Güçlü doku",                                                    // 110
        "Ayarları yükle",                                                // 111
        "Ayarları kaydet",                                               // 112
        "Ayarları sıfırla",                                              // 113
        "Vellumaire ayar dosyaları (*.vmp)|*.vmp",                       // 114
        "Çerçeve ayarları",                                              // 115
        "Çerçeve stili ",                                                // 116
        "Dolgu rengi",                                                   // 117
        "Çizgi rengi",                                                   // 118
        "Kenar boşluğu",                                                 // 119
        "Panel aralığı",                                                 // 120
        "Basit çerçeve ",                                                // 121
        "Çizgili çerçeve ",                                              // 122
        "Gerçekçi çerçeve ",                                             // 123
        "Renkli çerçeve",                                                // 124
        "Yatay triptik ",                                                // 125
        "Baskı önizleme ",                                               // 126
        "Yazıcı ",                                                       // 127
        "Resim ölçeği ",                                                 // 128
        "Dikey ",                                                        // 129
        "Yatay ",                                                        // 130
        "Resmin konumu ve boyutu ",                                      // 131
        "Tam sayfa ",                                                    // 132
        "Resmi ortala ",                                                 // 133
        "Özel konum ",                                                   // 134
        "Güzel bir fincan kahveye ne dersiniz...",                       // 135
        "Bağış tutarını seçin:",                                         // 136
        "İptal",                                                         // 137
        "Metin ekle",                                                    // 138
        "Metni girin ",                                                  // 139
        "Yazı tipi ",                                                    // 140
        "Renk ",                                                         // 141
        "Özel konum",                                                    // 142
        "Sol üst",                                                       // 143
        "Orta üst",                                                      // 144
        "Sağ üst",                                                       // 145
        "Sol orta",                                                      // 146
        "Orta",                                                          // 147
        "Sağ orta",                                                      // 148
        "Sol alt",                                                       // 149
        "Orta alt",                                                      // 150
        "Sağ alt",                                                       // 151
        "Metne gölge ekle",                                              // 152
        "Kaynak resmi yeniden boyutlandır",                              // 153
        "Genişlik ",                                                     // 154
        "Yükseklik ",                                                    // 155
        "En boy oranını koru ",                                          // 156
        "Masaüstü boyutu ",                                              // 157
        "Kaynak resim değişiklikleri",                                   // 158
        "Parlaklık ",                                                    // 159
        "Kontrast ",                                                     // 160
        "Doygunluk",                                                     // 161
        "Bulanıklaştır/Keskinleştir ",                                   // 162
        "Sadeleştirme (medyan filtre) ",                                 // 163
        "Değerleri sıfırla",                                             // 164
        "Değişiklikleri uygula",                                         // 165
        "Bu adda bir dosya zaten var. Üzerine yazmak istiyor musunuz?",  // 166
        "Resmi kırpmak istiyor musunuz?",                                // 167
        "İşlemi gerçekten durdurmak istiyor musunuz?",                   // 168
        "Emeği geçenler",                                                // 169
        "Almanca çeviri:",                                               // 170
        "İtalyanca çeviri:",                                             // 171
        "Çekçe çeviri:",                                                 // 172
        "Lehçe çeviri:",                                                 // 173
        "Rusça çeviri:",                                                 // 174
        "Çince çeviri:",                                                 // 175
        "Özel fırça yükle",                                              // 176
        "Fırçayı sıfırla",                                               // 177
        "Felemenkçe çeviri:",                                            // 178
        "Fince çeviri:",                                                 // 179
        "Güncellemeleri denetle",                                        // 180
        "Vellumaire güncel",                                             // 181
        "Vellumaire'in daha yeni bir sürümü var. www.vellumaire.org adresinden indirmek istiyor "
        "musunuz?",                                               // 182
        "$1.50 - güzel bir kahve",                                // 183
        "$2.00 - kurabiyeli güzel bir kahve",                     // 184
        "$3.00 - bol kurabiyeli güzel bir kahve",                 // 185
        "$5.00 - büyük bir kahve",                                // 186
        "$7.00 - ev yapımı kurabiyeli büyük bir organik kahve",   // 187
        "$10 - bütün demlik",                                     // 188
        "$15 - kafein aşırı dozu!",                               // 189
        "Yönlendirme",                                            // 190
        "Rumence çeviri:",                                        // 191
        "Arapça çeviri:",                                         // 192
        "İsveççe çeviri:",                                        // 193
        "Endonezce çeviri:",                                      // 194
        "Brezilya Portekizcesi çeviri:",                          // 195
        "İspanyolca çeviri:",                                     // 196
        "Hintçe çeviri:",                                         // 197
        "Afrikaanca çeviri:",                                     // 198
        "Tablo 8 (etkileyici fırça darbeleri)",                   // 199
        "Ayrıntı düzeyi",                                         // 200
        "Letonca çeviri:",                                        // 201
        "Yunanca çeviri:",                                        // 202
        "Elle fırça",                                             // 203
        "Macarca çeviri:",                                        // 204
        "Türkçe çeviri:",                                         // 205
        "Beliriş",                                                // 206
        "Farsça çeviri:",                                         // 207
        "Betik",                                                  // 208
        "Yeni betik",                                             // 209
        "Betik yükle",                                            // 210
        "Betiği kaydet",                                          // 211
        "Geçerli efekti ekle",                                    // 212
        "Sol resmi sakla",                                        // 213
        "Sağ resmi sakla",                                        // 214
        "Saklanan resmi sola getir",                              // 215
        "Saklanan resmi sağa getir",                              // 216
        "Sol ve sağ resimleri değiştir",                          // 217
        "Kaynak resmi geri yükle",                                // 218
        "Sol resmi yeniden boyutlandır",                          // 219
        "Sağ resmi yeniden boyutlandır",                          // 220
        "Sağa döndür",                                            // 221
        "Sola döndür",                                            // 222
        "Satırı sil",                                             // 223
        "Satır ekle",                                             // 224
        "Yeni bir betik başlatmak istediğinizden emin misiniz?",  // 225
        "Eylem",                                                  // 226
        "Betiği çalıştır",                                        // 227
        "Çarpma",                                                 // 228
        "Sırpça çeviri:",                                         // 229
        "Doğrusal yarım ton",                                     // 230
        "Açı",                                                    // 231
        "Fırça darbeleri",                                        // 232
        "Portekizce çeviri:",                                     // 233
        "Japonca çeviri:",                                        // 234
        "Korece çeviri:",                                         // 235
        "Renkleri ters çevir",                                    // 236
    };
}

}  // namespace

// Returns the single Turkish table, built on the first call and shared by every later call. The
// returned reference stays valid until static destruction at program exit.
const StringTable& TurkishTable() {
    // A function-local static is initialized exactly once, and concurrent first callers wait for
    // it under C++11 rules. Calling EnglishTable() inside the initializer builds the English table
    // first, independent of translation-unit start order. The fallback constructor tolerates some
    // edits and not others. Dropping trailing entries is tolerated: resize pads the vector and the
    // English lines fill the gap, listed in FallbackLines(). Dropping a middle entry raises no
    // error and only shifts the later texts. Entries beyond 236 are stored but Line never reads
    // them.
    static const StringTable table("Turkish", TurkishLines(), EnglishTable());
    // The static is const, so callers get a read-only view that no call can alter.
    return table;
}

}  // namespace vm
