// Quillmark: barcode labels.

#include "app/placeholder_window.h"
#include "platform/fonts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv); // arguments are ignored: the program has no options
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    platform::registerBarcodeFonts();
    PlaceholderWindow w;
    w.show();
    return app.exec();
}
