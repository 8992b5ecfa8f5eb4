#pragma once
// The translated string tables; each shares the English line order and reads a line it lacks
// from the English table.
#include "i18n/StringTable.h"

namespace vm {

const StringTable& FrenchTable();
const StringTable& GermanTable();
const StringTable& ItalianTable();
const StringTable& RussianTable();
const StringTable& PolishTable();
const StringTable& CzechTable();
const StringTable& FinnishTable();
const StringTable& DutchTable();
const StringTable& RomanianTable();
const StringTable& ArabicTable();
const StringTable& SpanishTable();
const StringTable& AfrikaansTable();
const StringTable& SwedishTable();
const StringTable& GreekTable();
const StringTable& LatvianTable();
const StringTable& TurkishTable();
const StringTable& HungarianTable();
const StringTable& ChineseTable();
const StringTable& SerbianTable();
const StringTable& PortugueseTable();
const StringTable& JapaneseTable();
const StringTable& KoreanTable();

}  // namespace vm
