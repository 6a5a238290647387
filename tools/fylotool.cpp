// fylotool: the batch companion of Fylo, for scripts and the shell.
#include "fylotool/cli.h"

int main(int argc, char** argv) { return fylo::tool::run_cli(argc, argv, FYLO_VERSION); }
