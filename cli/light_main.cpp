// quillmark-cli as people call it: the commands that make glyph strings and PNG images run
// here, in a program that loads Qt's core alone (no drawing, fonts, printer support, print
// system, network or spreadsheet readers), so that one image costs little more than the
// process itself, and --version needs nothing at all; every other command (and --help, data
// sheets, other image formats) is handed to the program that has them all, with the same
// arguments.

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/image_command.h"
#include "cli/program.h"
#include "platform/product.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// What this program does with a command: its exit status, or hand it to the full program.
struct Outcome {
    int status = 0;
    bool handOver = false;
};

// The commands this program runs itself: encode, and the images it can make without the
// full program's support.
Outcome runLight(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.first() == QLatin1String("encode"))
        return {cli::runCommand(cli::encodeCommand(), args.mid(1), out, err)};
    const cli::Command image = cli::imageDeclaration(nullptr);
    QCommandLineParser parser;
    if (const QString wrong = cli::parseArguments(parser, image, args.mid(1)); !wrong.isEmpty())
        return {cli::fail(err, image.name, wrong)};
    const std::optional<int> status = cli::runImage(parser, out, err, cli::ImageSupport{});
    return status ? Outcome{*status} : Outcome{0, true};
}

// The folder of this program's own file.
std::string ownFolder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    path[n] = '\0';
    std::string folder(path);
    const std::size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

// Replaces this process by quillmark-cli-full with the same arguments.
int handOver(char* argv[]) {
    // Beside this program in a build tree, in the private folder of programs once installed.
    const std::string folder = ownFolder();
    for (const std::string& full :
         {folder + "/quillmark-cli-full",
          folder + "/" QUILLMARK_LIBEXEC_FROM_BIN "/quillmark-cli-full"}) {
        if (access(full.c_str(), X_OK) == 0) {
            execv(full.c_str(), argv);
            std::fprintf(stderr, "quillmark-cli: %s: %s\n", full.c_str(), std::strerror(errno));
            return 1;
        }
    }
    std::fprintf(stderr, "quillmark-cli: quillmark-cli-full is missing beside %s\n",
                 folder.c_str());
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // The version needs nothing: no Qt, no display, no second program.
    if (argc == 2 && (!std::strcmp(argv[1], "--version") || !std::strcmp(argv[1], "-v"))) {
        std::printf("quillmark-cli %s\n", product::kVersion);
        return 0;
    }
    if (argc > 1 && (!std::strcmp(argv[1], "encode") || !std::strcmp(argv[1], "image"))) {
        bool handOver = false;
        const int rc = cli::runCoreProgram(
            argc, argv, [&handOver](const QStringList& args, QTextStream& out, QTextStream& err) {
                const Outcome o = runLight(args, out, err);
                handOver = o.handOver;
                return o.status;
            });
        if (!handOver)
            return rc;
    }
    return handOver(argv);
}
