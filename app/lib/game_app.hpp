#pragma once

// The game program: parses the command line, prepares the saves and runs the first scene.
// Returns the process exit code (2 for bad options).
int RunOmbrel(int argc, char** argv);
