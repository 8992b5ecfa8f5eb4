// manpage TEMPLATE OUTPUT VERSION: writes the manual page from its template, putting
// in the version and the list of style numbers the silent mode takes, read from the
// style catalogue so that the page cannot fall behind it.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/StyleCatalogue.h"
#include "i18n/StringTable.h"

namespace {

// A caption as roff text: no trailing spaces, backslashes doubled, and a line that
// would start with a control character protected.
std::string RoffText(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

std::string StyleList() {
    std::ostringstream list;
    for (int code = 0; code < vm::kStyleCount; ++code) {
        const int row = vm::RowForStyleCode(code);
        list << ".TP\n.B " << code + 1 << "\n"
             << RoffText(vm::RowCaption(row, vm::EnglishTable())) << "\n";
    }
    return list.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: manpage TEMPLATE OUTPUT VERSION\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::cerr << "manpage: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string page = text.str();
    ReplaceAll(page, "@PROJECT_VERSION@", argv[3]);
    ReplaceAll(page, "@STYLE_LIST@\n", StyleList());
    std::ofstream out(argv[2], std::ios::binary);
    out << page;
    out.close();
    if (!out) {
        std::cerr << "manpage: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
