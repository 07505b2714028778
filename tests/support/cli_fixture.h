#pragma once
// Command-line tests: quillmark-cli (QUILLMARK_CLI, defined by each test target) run with a
// home folder of the test's own, and the label stock products it describes.

#include "support/processes.h"
#include "symbology/render.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QTemporaryDir>

namespace testing_support {

// A label stock product as `stock show` prints it, in millimetres.
struct StockProduct {
    double paperW, paperH, w, h;
    int columns, rows;
    double left, top, hPitch, vPitch;

    int perPage() const { return columns * rows; }
    // Label `i` of a sheet, row by row from the top left.
    QRectF label(int i) const {
        return {left + (i % columns) * hPitch, top + (i / columns) * vPitch, w, h};
    }
};

inline StockProduct stockProductOf(const QJsonObject& o) {
    return {o["paperWidthMm"].toDouble(), o["paperHeightMm"].toDouble(),
            o["labelWidthMm"].toDouble(), o["labelHeightMm"].toDouble(),
            o["columns"].toInt(),         o["rows"].toInt(),
            o["leftMm"].toDouble(),       o["topMm"].toDouble(),
            o["hPitchMm"].toDouble(),     o["vPitchMm"].toDouble()};
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ensureBarcodeFonts();
    }
    CliOutcome run(const QStringList& args) {
        return runCli(QStringLiteral(QUILLMARK_CLI), args, home.path());
    }
    // The user's settings file, its group "nor" holding `entries` ("KEY=VALUE" lines).
    void writeSettings(const QByteArray& entries) {
        QFile f(home.filePath(QStringLiteral("gxname.conf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[nor]\n" + entries);
    }
    // The settings file names `printer` as the printer of the settings.
    void choosePrinter(const QString& printer) {
        QFile f(home.filePath("gxname.conf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[nor]\nIM=" + printer.toUtf8() + "\n");
    }
    // The product of the catalogue with `id`.
    StockProduct product(const QString& id) {
        const CliOutcome o = run({"stock", "show", id});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        return stockProductOf(QJsonDocument::fromJson(o.out).object());
    }

    QTemporaryDir home;
};

} // namespace testing_support
