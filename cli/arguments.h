#pragma once
// Command-line arguments of quillmark-cli commands: options with or without a value, then
// positional arguments; "--" ends the options.

#include <QMap>
#include <QSet>
#include <QStringList>

#include <initializer_list>
#include <optional>

#include "symbology/symbology.h"

namespace cli {

struct OptionSpec {
    const char* name; // "--type", "-o"
    bool takesValue;
};

struct Arguments {
    QMap<QString, QString> values; // options given with a value
    QSet<QString> flags;           // options given without one
    QStringList positional;
    QString error; // non-empty when the arguments could not be read

    bool has(const char* option) const {
        return values.contains(QLatin1String(option)) || flags.contains(QLatin1String(option));
    }
    QString value(const char* option) const { return values.value(QLatin1String(option)); }
};

Arguments parseArguments(const QStringList& args, std::initializer_list<OptionSpec> known);

// The symbology of --type and the single code of the positional arguments, or a reason.
struct TypedCode {
    symbology::Symbology symbology = symbology::Symbology::Ean13;
    QString code;
    QString error;
};
TypedCode typedCode(const Arguments& a);

} // namespace cli
