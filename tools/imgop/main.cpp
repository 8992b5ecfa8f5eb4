/*
 * Passes the arguments after the program name to imgop's Run and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/imgop/ImgOp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return vm::imgop::Run(args, std::cout, std::cerr);
}
