/*
 * Copies the argc strings of argv, argv[0] first, into a vector of strings.
 */
#include "platform/ProgramArguments.h"

namespace vorla {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

} // namespace vorla
