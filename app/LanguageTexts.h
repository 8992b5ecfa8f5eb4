#pragma once
// Texts of the windows that no line of the string tables holds.
#include <QString>

#include "i18n/StringTable.h"

namespace vm {

// The caption of the OK buttons: "OK", in Korean "확인".
inline QString OkCaption(const StringTable& table) {
    return table.Name() == "Hangul" ? QStringLiteral("확인") : QStringLiteral("OK");
}

}  // namespace vm
