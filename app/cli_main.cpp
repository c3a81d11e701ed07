#include "app/cli/Commands.h"

int main(int argc, char** argv) { return CliMain(Args(argv + 1, argv + argc)); }
