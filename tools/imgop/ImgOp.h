#pragma once
// The developer command imgop: one routine of the raster core applied to one
// picture, so that a routine can be looked at and compared with an independent
// computation.
#include <iosfwd>
#include <string>
#include <vector>

namespace vm::imgop {

// Runs the command with its arguments (without the program name); writes usage and
// errors to err, the routine list to out. Returns the process exit code: 0 on
// success, 1 when a file or a routine fails, 2 on a usage error.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vm::imgop
