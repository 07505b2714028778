// quillmark-cli: Quillmark's headless companion, with every command.

#include "cli/commands.h"
#include "cli/program.h"

int main(int argc, char* argv[]) {
    return cli::runProgram(argc, argv, &cli::run);
}
