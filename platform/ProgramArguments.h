// The program's command line as UTF-8 text, on every platform.
#pragma once

#include <string>
#include <vector>

namespace vorla {

// argv[0..argc-1] as UTF-8. On Linux that is argv itself; on Windows the
// UTF-16 command line (argv holds the ANSI code page's lossy copy), and the
// console is told that the program's output is UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

} // namespace vorla
