/*
 * Passes the arguments after the program name to CliProcessMain and returns its status.
 */
#include "app/cli/Commands.h"

int main(int argc, char** argv) { return CliProcessMain(Args(argv + 1, argv + argc)); }
