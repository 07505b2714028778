// GS1 data from the command line: the AIs as JSON, both written forms giving one symbol, the
// faults named, the Digital Link's domain, and the printed line found in a PDF's text.

#include "support/cli_fixture.h"
#include "support/processes.h"
#include "symbology/symbology.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <string>

namespace {

using testing_support::CliOutcome;

class CliGs1 : public testing_support::CliTest {
protected:
    QString path(const char* name) const { return home.filePath(QString::fromLatin1(name)); }

    // The words of a PDF file, as pdftotext reads them.
    QString pdfText(const QString& pdf) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        text.waitForFinished(30000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    void writeFile(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

const QString kSeparator = QString(QChar(207));

} // namespace

// --gs1 lists the AIs of either form alike; the two forms encode the same glyphs.
TEST_F(CliGs1, AisAsJsonAndOneSymbolForBothForms) {
    const QString bracketed = QStringLiteral("(01)09501101530003(10)AB12(17)251231");
    const QString separated = "0109501101530003"
                              "10AB12" +
                              kSeparator + "17251231";
    const char* json = "[{\"ai\":\"01\",\"name\":\"GTIN\",\"value\":\"09501101530003\"},"
                       "{\"ai\":\"10\",\"name\":\"BATCH/LOT\",\"value\":\"AB12\"},"
                       "{\"ai\":\"17\",\"name\":\"USE BY or EXPIRY\",\"value\":\"251231\"}]\n";
    for (const char* type : {"ean128", "gs1datamatrix", "digitallink"}) {
        for (const QString& code : {bracketed, separated}) {
            SCOPED_TRACE(type + (" " + code).toStdString());
            const CliOutcome o = run({"encode", "--type", type, "--gs1", code});
            ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
            EXPECT_EQ(o.out.toStdString(), json);
        }
    }
    const CliOutcome fromBrackets = run({"encode", "--type", "ean128", "--codes", bracketed});
    ASSERT_EQ(fromBrackets.exitCode, 0) << fromBrackets.err.toStdString();
    EXPECT_EQ(fromBrackets.out, run({"encode", "--type", "ean128", "--codes", separated}).out);
    // START C and FNC1 first, then "01" in code set C.
    EXPECT_TRUE(fromBrackets.out.startsWith("210 207 33 ")) << fromBrackets.out.constData();
}

TEST_F(CliGs1, FaultsAreNamed) {
    const struct {
        QStringList args;
        const char* error;
    } rows[] = {
        {{"encode", "--type", "ean128", "0109501101530004"},
         "encode: (01): the check digit should be 3, not 4"},
        {{"encode", "--type", "ean128", "--", "(01)09501101530003(17)250231"},
         "encode: (17): 250231 is not a date (YYMMDD): month 02 has no day 31"},
        {{"encode", "--type", "ean128", "0010614141123456789"},
         "encode: (00): needs 18 digits, not 17"},
        {{"encode", "--type", "gs1datamatrix", "(3106)001250"},
         "encode: (3106): unknown application identifier"},
        {{"image", "--type", "digitallink", "-o", "x.png", "(10)AB12"},
         "image: A GS1 Digital Link needs a primary key, such as (01) GTIN, (00) SSCC or (414) "
         "GLN"},
        {{"print", "--type", "ean128", "--pdf", "x.pdf", "--", "(01)09501101530004"},
         "print: (01): the check digit should be 3, not 4"},
        {{"encode", "--type", "qr", "--gs1", "hi"},
         "encode: --gs1 applies to ean128, gs1datamatrix and digitallink only"},
        {{"encode", "--type", "ean128", "--gs1", "--codes", "0109501101530003"},
         "encode: --codes, --check and --gs1 cannot be combined"},
        {{"encode", "--type", "qr", "--domain", "https://example.com", "hi"},
         "encode: --domain applies to GS1 Digital Link only"},
        {{"encode", "--type", "digitallink", "--domain", "example.com", "0109501101530003"},
         "encode: The Digital Link domain must be a web address such as https://id.gs1.org, not "
         "\"example.com\""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        const CliOutcome o = run(r.args);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_EQ(o.err.trimmed().toStdString(), r.error);
        EXPECT_TRUE(o.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(path("x.pdf")));
}

// The Digital Link points to --domain, else to the domain of the settings, else to
// id.gs1.org; its image reads back as that address.
TEST_F(CliGs1, DigitalLinkDomain) {
    const QString code = QStringLiteral("(01)09501101530003(17)251231(10)AB12");
    const auto readBack = [&](const QStringList& extra) {
        const CliOutcome o =
            run(QStringList{"image", "--type", "digitallink", "--dpi", "300", "-o", path("l.png")} +
                extra + QStringList{code});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        return testing_support::decodeAny(QImage(path("l.png"))).text;
    };
    EXPECT_EQ(readBack({}), "https://id.gs1.org/01/09501101530003/10/AB12?17=251231");
    writeFile(home.filePath("gxname.conf"), "[nor]\nDLDOM=https://example.com/dl\n");
    EXPECT_EQ(readBack({}), "https://example.com/dl/01/09501101530003/10/AB12?17=251231");
    EXPECT_EQ(readBack({"--domain", "http://10.0.0.7:8080/"}),
              "http://10.0.0.7:8080/01/09501101530003/10/AB12?17=251231");
}

// Under the bars, and beside a GS1 DataMatrix, a label prints the AIs in parentheses; under a
// Digital Link its GTIN.
TEST_F(CliGs1, PrintedLabelsShowTheDataInParentheses) {
    const struct {
        const char* type;
        QString code;
        const char* line;
        const char* stock; // "": the computed grid of the settings
    } rows[] = {
        {"ean128",
         "0109501101530003"
         "17251231"
         "10AB12",
         "(01) 09501101530003 (17) 251231 (10) AB12", ""},
        {"ean128", "(00)106141411234567897", "(00) 106141411234567897", "avery-l7160"},
        {"gs1datamatrix", "(01)09501101530003(10)AB12", "(01) 09501101530003 (10) AB12", ""},
        // A line as wide as the label: made smaller, never cut.
        {"gs1datamatrix", "(01)09501101530003(17)251231(10)AB12",
         "(01) 09501101530003 (17) 251231 (10) AB12", "avery-l7160"},
        {"digitallink", "(01)09501101530003(10)AB12", "09501101530003", "avery-l7160"},
    };
    for (const auto& r : rows) {
        {
            SCOPED_TRACE(std::string(r.type) + " " + r.stock);
            QStringList args = {"print", "--type", r.type, "--count", "2", "--pdf", path("g.pdf")};
            if (*r.stock)
                args << "--stock" << r.stock;
            const CliOutcome o = run(args + QStringList{"--", r.code});
            ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
            const QString words = pdfText(path("g.pdf"));
            EXPECT_EQ(words.count(QString::fromLatin1(r.line)), 2) << words.toStdString();
        }
    }
}

// A data sheet row of refused GS1 data stops the print before anything is written, the row
// and the fault named; the rows that print show their data in parentheses.
TEST_F(CliGs1, SheetRowsOfGs1Data) {
    const auto sheet = [](const QStringList& rows) {
        QString text =
            QStringLiteral("Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\n");
        for (int i = 0; i + 1 < rows.size(); i += 2)
            text += rows[i] + "\r\n" + rows[i + 1] + "\r\n\r\n\r\n1\r\n\r\n\r\n\r\n\r\n";
        return text.toUtf8();
    };
    writeFile(path("bad.tab"), sheet({"EAN 128", "(01)09501101530003(10)AB12", "GS1 DATAMATRIX",
                                      "(01)09501101530003(17)251331"}));
    const CliOutcome refused = run({"print", "--sheet", path("bad.tab"), "--pdf", path("s.pdf")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err.toStdString(),
              "print: Row 2 ((01)09501101530003(17)251331): (17): 251331 is not a date (YYMMDD): "
              "there is no month 13\n");
    EXPECT_FALSE(QFile::exists(path("s.pdf")));

    writeFile(path("good.tab"), sheet({"EAN 128", "(01)09501101530003(10)AB12", "GS1 DIGITAL LINK",
                                       "0109501101530010"
                                       "10X" +
                                           kSeparator + "21Y"}));
    const CliOutcome printed = run(
        {"print", "--sheet", path("good.tab"), "--stock", "avery-l7160", "--pdf", path("s.pdf")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const QString words = pdfText(path("s.pdf"));
    EXPECT_TRUE(words.contains("(01) 09501101530003 (10) AB12")) << words.toStdString();
    EXPECT_TRUE(words.contains("09501101530010")) << words.toStdString();
}
