/*
 * Runs RunSaveTool on the standard streams and exits with its result.
 */
#include <iostream>

#include "app/lib/save_tool.hpp"

int main(int argc, char** argv) { return RunSaveTool(argc, argv, std::cin, std::cout, std::cerr); }
