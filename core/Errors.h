#pragma once
// The program's own error types. Pixel routines raise them when a limit of the
// raster model is crossed; the command boundary (a message box in the window
// program, standard error and an exit code on the command line) reports them.
#include <stdexcept>
#include <string>

namespace vm {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Integer overflow or division by zero in guarded arithmetic.
class OverflowError : public Error {
  public:
    using Error::Error;
};

// An index outside a table (a row beyond the row table, a pixel index too large).
class IndexError : public Error {
  public:
    using Error::Error;
};

// An image beyond the size limits of the raster model.
class ImageLimitError : public Error {
  public:
    using Error::Error;
};

// A file that cannot be read, decoded or written.
class FileError : public Error {
  public:
    using Error::Error;
};

}  // namespace vm
