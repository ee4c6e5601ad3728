/*
 * Passes the command line to RunOmbrel and returns its result as the exit code.
 */
#include "app/lib/game_app.hpp"

int main(int argc, char** argv) { return RunOmbrel(argc, argv); }
