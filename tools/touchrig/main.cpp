/*
 * Passes the arguments, without the program's own name, to TouchrigCommand and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/touchrig/TouchrigCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return touchrig::TouchrigCommand::Run(args, std::cout, std::cerr);
}
