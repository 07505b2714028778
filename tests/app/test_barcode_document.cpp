#include "app/barcode_document.h"
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace barcode_document;

TEST(BarcodeDocument, ExactBytesWritten) {
    struct Row {
        const char* tag;
        QString code, title, comment;
        QByteArray expected;
    };
    const Row rows[] = {
        {"EAN13", "123456789012", "Jam", "", "EAN13|123456789012|Jam|\r\n"},
        {"CODE128", "AB-12", "A|B", "c", "CODE128|AB-12|A|B|c\r\n"},
        // Windows-1252: e acute is one byte 0xE9, the euro sign 0x80
        {"EAN128", QString::fromUtf8("\xC3\x89t\xC3\xA9"), QString::fromUtf8("5 \xE2\x82\xAC"), "",
         "EAN128|\xC9t\xE9|5 \x80|\r\n"},
        // no Windows-1252 code: written as "?"
        {"EAN8", "1234567", QString::fromUtf8("\xD0\x96"), "x", "EAN8|1234567|?|x\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        EXPECT_EQ(encode(r.tag, r.code, r.title, r.comment), r.expected);
    }
}

TEST(BarcodeDocument, FirstLineFields) {
    struct Row {
        QByteArray bytes;
        QStringList fields;
    };
    const Row rows[] = {
        {"EAN13|123456789012|T|C\r\nmore|lines\r\n", {"EAN13", "123456789012", "T", "C"}},
        {"EAN13|1|T|C\nnext", {"EAN13", "1", "T", "C"}},
        {"EAN13|1|T|C\rnext", {"EAN13", "1", "T", "C"}},
        {"EAN13|1|T|", {"EAN13", "1", "T", ""}},
        {"CODE128|x|A|B|C\r\n", {"CODE128", "x", "A", "B", "C"}},
        {"\xC9\xE9|\x80",
         {QString::fromUtf8("\xC3\x89\xC3\xA9"), QString::fromUtf8("\xE2\x82\xAC")}},
        {"\r\nEAN13|1", {""}},
        {"", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bytes.constData());
        EXPECT_EQ(firstLineFields(r.bytes), r.fields);
    }
}

TEST(BarcodeDocument, RoundTripAndFailedSaveKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.cba");
    const QByteArray bytes = encode("EAN13", "590123412345", "Title", "Comment");
    ASSERT_TRUE(platform::writeFileAtomically(path, bytes).ok);
    const ReadResult read1 = read(path);
    ASSERT_TRUE(read1.ok);
    EXPECT_EQ(encode(read1.fields[0], read1.fields[1], read1.fields[2], read1.fields[3]), bytes);

    // A folder that does not exist: the save fails with the system's reason.
    const platform::FileWriteResult failed =
        platform::writeFileAtomically(dir.filePath("missing/doc.cba"), bytes);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.errorText.isEmpty());
    EXPECT_NE(failed.errorNumber, 0);

    // A read-only folder: the old document is still complete afterwards.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const platform::FileWriteResult refused =
        platform::writeFileAtomically(path, encode("EAN8", "1234567", "", ""));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!refused.ok) { // root may write anyway
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
}

TEST(BarcodeDocument, UnreadableEmptyAndHugeFiles) {
    QTemporaryDir dir;
    EXPECT_FALSE(read(dir.filePath("none.cba")).ok);
    EXPECT_FALSE(read(dir.path()).ok); // a folder

    QFile empty(dir.filePath("empty.cba"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(read(empty.fileName()).ok);

    // Without any line end only the start of the file is read.
    QFile huge(dir.filePath("huge.cba"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("CODE128|");
    huge.write(QByteArray(3 * kMaxLineBytes, 'A'));
    huge.close();
    const ReadResult r = read(huge.fileName());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.fields[0], "CODE128");
    EXPECT_EQ(r.fields[1].size(), kMaxLineBytes - 8);
}

// A QR Code or Data Matrix text may hold "|", line ends and any character: its document
// keeps it percent-encoded and opens it unchanged, while the linear types stay as above.
TEST(BarcodeDocument, MatrixTextsRoundTrip) {
    const struct {
        const char* tag;
        QString code;
        QByteArray line;
    } rows[] = {
        {"QRCODE", "https://example.com/a|b?x=1%", "QRCODE|https://example.com/a%7Cb?x=1%25|T|C\r\n"},
        {"DATAMATRIX", QString::fromUtf8("K\xC3\xB6ln \xE6\x97\xA5\n"),
         "DATAMATRIX|K%C3%B6ln%20%E6%97%A5%0A|T|C\r\n"},
        {"GS1DATAMATRIX", "(01)09501101530003(17)251231",
         "GS1DATAMATRIX|(01)09501101530003(17)251231|T|C\r\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tag);
        const QByteArray bytes = encode(r.tag, r.code, "T", "C");
        EXPECT_EQ(bytes, r.line);
        const Opened o = interpret(firstLineFields(bytes));
        ASSERT_TRUE(o.symbology);
        EXPECT_EQ(*o.symbology, *symbology::fromDocumentTag(QString::fromLatin1(r.tag)));
        EXPECT_FALSE(o.incorrect);
        EXPECT_EQ(o.code, r.code);
    }
    // A "%" without two hex digits after it is kept as it is.
    EXPECT_EQ(percentDecoded("50%-off %4"), "50%-off %4");
}
