// quillmark-cli: Quillmark's headless companion, with every command.

#include "cli/commands.h"
#include "cli/image_command.h"
#include "cli/program.h"

int main(int argc, char* argv[]) {
    cli::setImageSupport(cli::fullImageSupport());
    return cli::runProgram(argc, argv, &cli::run);
}
