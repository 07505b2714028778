// Spreadsheet import on real workbooks: XLSX, ODS and XLS files written by LibreOffice
// from small CSV texts, read by the program itself ("Import from Excel") and through a
// headless LibreOffice ("Import from Open-Office Calc"); small hand-made XLSX parts for
// what LibreOffice does not write; damaged files, a missing office and a hung one.

#include "office_files.h"

#include "datasheet/import/spreadsheet_import.h"
#include "datasheet/import/zip_parts.h"

#include "sheet_row.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <quazip.h>
#include <quazipfile.h>

#include <QMutex>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace datasheet;
using namespace datasheet::import;

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace datasheet {
void PrintTo(const Row& row, std::ostream* out) {
    *out << '{';
    for (const Cell& c : row.cells)
        *out << (c ? '"' + c->toStdString() + '"' : std::string("none")) << ' ';
    *out << '}';
}
} // namespace datasheet

namespace {

// The Calc route waits for LibreOffice in an event loop, as the windows and the command
// line do under their application object.
class Application : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "test_import";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};
[[maybe_unused]] const auto* const kApplication =
    ::testing::AddGlobalTestEnvironment(new Application);

using testing_support::row;

// A 13-digit article number, a title with a line break, a decimal, a date, a boolean, a
// number in scientific notation, a type with spaces around it and an empty title.
const char* kProducts = "Type,Code,Titre,Commentaire,Nombre\n"
                        "ean13,4006381333931,\"Line one\nLine two\",12.5,3\n"
                        " EAN 8 ,1234567,Plain,2024-01-15,0.1\n"
                        "CODE128,ABC-123,,TRUE,1.5E+3\n"
                        ",,,,\n"
                        "EAN13,after the end,,,\n";
// English headers: only Type and Code are found.
const char* kNoCode = "Type,Title\nEAN13,x\n";
// A text of one space, the last text of the workbook (the test empties it in the XLS file).
const char* kSpaced = "Type,Code,Titre\nEAN13,4006381333931,Jam\nEAN8,1234567,\" \"\n";

// Every row of the products workbook, as the program reads it itself: numbers as Excel's
// value in English text, so the article number keeps its 13 digits, a date is its serial
// number and a boolean reads True (1 from an XLS file, where FreeXL sees a number).
QList<Row> nativeRows(const QString& format) {
    return {
        row("EAN 13", "4006381333931", "Line one\nLine two", "12.5", "3"),
        row("EAN 8", "1234567", "Plain", "45306", "0.1"),
        row("CODE 128", "ABC-123", "", format == u"xls" ? "1" : "True", "1500"),
    };
}

// The same rows through LibreOffice: each cell as Calc displays it in a fresh profile, the
// CSV having been read under English (USA). The date keeps the ISO form Calc recognised it
// in, the scientific number its scientific format; the boolean saved to XLS shows as 1.
QList<Row> calcRows(const QString& format) {
    return {
        row("EAN 13", "4006381333931", "Line one\nLine two", "12.5", "3"),
        row("EAN 8", "1234567", "Plain", "2024-01-15", "0.1"),
        row("CODE 128", "ABC-123", "", format == u"xls" ? "1" : "TRUE", "1.50E+03"),
    };
}

// A program that stands in for an office which never answers: it notes its process id and
// sleeps.
QString writeHungOffice(const QString& dir) {
    const QString path = dir + QStringLiteral("/soffice");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write(
        QStringLiteral("#!/bin/sh\necho $$ > '%1/office.pid'\nexec sleep 300\n").arg(dir).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The process the hung office's script noted is gone.
bool hungOfficeEnded(const QString& dir) {
    QFile pidFile(dir + QStringLiteral("/office.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = static_cast<pid_t>(pidFile.readAll().trimmed().toInt());
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

const QString kScript = QStringLiteral(QUILLMARK_SOURCE_DIR "/datasheet/import/import_calc.py");

// The workbooks, made once for all tests of this file (each office start takes seconds).
class Workbooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        const QStringList names = {QStringLiteral("products"), QStringLiteral("nocode"),
                                   QStringLiteral("spaced")};
        const QStringList texts = {QString::fromUtf8(kProducts), QString::fromUtf8(kNoCode),
                                   QString::fromUtf8(kSpaced)};
        for (const char* format : {"xlsx", "ods", "xls"})
            s_made = convertCsv(names, texts, QLatin1String(format)) && s_made;
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static bool convertCsv(const QStringList& names, const QStringList& texts,
                           const QString& format) {
        return testing_support::convertCsvFiles(s_dir->path(), names, texts, format);
    }

    void SetUp() override {
        if (testing_support::officeProgram().isEmpty())
            GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(s_made) << "LibreOffice did not write the test workbooks";
    }

    static QString file(const QString& name) { return s_dir->filePath(name); }

    static ImportOptions officeOptions() {
        ImportOptions options;
        options.office.script = kScript;
        return options;
    }

    static std::unique_ptr<QTemporaryDir> s_dir;
    static bool s_made;
};

std::unique_ptr<QTemporaryDir> Workbooks::s_dir;
bool Workbooks::s_made = true;

} // namespace

TEST_F(Workbooks, ExcelImportReadsEachFormatItself) {
    for (const char* format : {"xlsx", "ods", "xls"}) {
        SCOPED_TRACE(format);
        const ImportResult result =
            importWorkbook(file(QStringLiteral("products.") + QLatin1String(format)), Route::Excel);
        ASSERT_EQ(result.outcome, ImportResult::Outcome::Imported) << result.message.toStdString();
        EXPECT_TRUE(result.columnsFound);
        EXPECT_EQ(result.rows, nativeRows(QLatin1String(format)));
        EXPECT_EQ(result.messagesToShow(), QStringList{" 3 rows successfully imported"});
    }
}

TEST_F(Workbooks, WithoutCodeHeaderTheSheetEmptiesAndZeroIsCounted) {
    const ImportResult result = importWorkbook(file("nocode.xlsx"), Route::Excel);
    ASSERT_EQ(result.outcome, ImportResult::Outcome::Imported);
    EXPECT_FALSE(result.columnsFound);
    EXPECT_TRUE(result.rows.isEmpty());
    EXPECT_EQ(result.messagesToShow(),
              (QStringList{QLatin1String(messages::kMissingColumns),
                           QStringLiteral(" 0 rows successfully imported")}));
}

TEST_F(Workbooks, DamagedOrForeignFilesAreRefused) {
    QFile xlsx(file("products.xlsx"));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    const QByteArray bytes = xlsx.readAll();
    QFile xls(file("products.xls"));
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    const QByteArray xlsBytes = xls.readAll();

    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"truncated.xlsx", bytes.left(bytes.size() / 2)},
        {"text.xlsx", "Type,Code\nEAN13,4006381333931\n"},
        {"text.xls", "Type;Code\r\n"},
        {"empty.xlsx", ""},
        {"truncated.xls", xlsBytes.left(1024)},
        {"zip-of-nothing.xlsx", QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(file(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        const ImportResult result = importWorkbook(f.fileName(), Route::Excel);
        EXPECT_EQ(result.outcome, ImportResult::Outcome::Refused);
        EXPECT_EQ(result.message, QLatin1String(messages::kExcelInvalidFile));
        EXPECT_EQ(result.messagesToShow(), QStringList{result.message});
    }
    EXPECT_EQ(importWorkbook(file("missing.xlsx"), Route::Excel).message,
              QLatin1String(messages::kExcelInvalidFile));
}

TEST_F(Workbooks, CancelledImportGivesNothing) {
    ImportOptions options;
    options.keepGoing = [](int) { return false; };
    EXPECT_EQ(importWorkbook(file("products.xlsx"), Route::Excel, options).outcome,
              ImportResult::Outcome::Cancelled);
}

// Calc formats each cell itself: these are its displayed texts in a fresh profile under
// the English (USA) locale the CSV was read with.
// Processes that inherited `marker` in their environment (the office this test started,
// whatever it forked), other than this test itself.
int processesMarked(const QByteArray& marker) {
    int count = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (!pid.toInt() || pid.toInt() == ::getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().contains(marker))
            ++count;
    }
    return count;
}

// Each format read through a real office, which is gone when the import returns.
TEST_F(Workbooks, CalcImportTakesTheDisplayedTextOfEachFormat) {
    const QByteArray marker = "QUILLMARK_TEST_OFFICE=" + QByteArray::number(::getpid());
    qputenv("QUILLMARK_TEST_OFFICE", QByteArray::number(::getpid()));
    {
        // The count sees a child that outlives its start.
        QProcess sleeper;
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(sleeper.waitForStarted());
        EXPECT_EQ(processesMarked(marker), 1);
        sleeper.kill();
        sleeper.waitForFinished();
    }
    for (const char* format : {"xlsx", "ods", "xls"}) {
        SCOPED_TRACE(format);
        const ImportResult result =
            importWorkbook(file(QStringLiteral("products.") + QLatin1String(format)), Route::Calc,
                           officeOptions());
        ASSERT_EQ(result.outcome, ImportResult::Outcome::Imported) << result.message.toStdString();
        EXPECT_EQ(result.rows, calcRows(QLatin1String(format)));
        EXPECT_EQ(result.messagesToShow(), QStringList{" 3 rows successfully imported"});
        EXPECT_EQ(processesMarked(marker), 0);
    }
    qunsetenv("QUILLMARK_TEST_OFFICE");
}

namespace {

// A plain HTTP listener on 127.0.0.1 that answers every request with 404 and notes its
// first line (or that a connection came): what a document made the office ask for. It
// stops when it goes.
class LoopbackListener {
public:
    LoopbackListener() {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_socket, 16) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~LoopbackListener() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket >= 0)
            ::close(m_socket);
    }
    quint16 port() const { return m_port; }
    QStringList requests() {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

private:
    void run() {
        while (!m_stop) {
            pollfd listening{m_socket, POLLIN, 0};
            if (::poll(&listening, 1, 50) <= 0)
                continue;
            const int c = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            // The request's head, for a second at most.
            std::string head;
            char buffer[1024];
            for (int wait = 0; wait < 20 && head.find("\r\n") == std::string::npos; ++wait) {
                pollfd reading{c, POLLIN, 0};
                if (::poll(&reading, 1, 50) <= 0)
                    continue;
                const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                head.append(buffer, size_t(n));
            }
            {
                QMutexLocker lock(&m_mutex);
                m_requests << (head.empty()
                                   ? QStringLiteral("(a connection)")
                                   : QString::fromStdString(head.substr(0, head.find("\r\n"))));
            }
            const char reply[] =
                "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
            ::close(c);
        }
    }

    int m_socket = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    QMutex m_mutex;
    QStringList m_requests;
};

// An ODS package as the office writes one: the mimetype first and stored, a manifest.
bool writeOds(const QString& path, const QList<std::pair<QString, QByteArray>>& parts) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    QList<std::pair<QString, QByteArray>> all = {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}};
    QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\" "
        "manifest:version=\"1.3\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>";
    for (const auto& [name, bytes] : parts) {
        all.append({name, bytes});
        manifest += "<manifest:file-entry manifest:full-path=\"" + name.toUtf8() +
                    "\" manifest:media-type=\"text/xml\"/>";
    }
    all.append({"META-INF/manifest.xml", manifest + "</manifest:manifest>"});
    for (const auto& [name, bytes] : all) {
        QuaZipFile part(&zip);
        const bool stored = name == QLatin1String("mimetype");
        if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0,
                       stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION) ||
            part.write(bytes) != bytes.size())
            return false;
        part.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

// A workbook that asks for `address` in every way a document can: a linked picture, a
// WEBSERVICE formula, an external reference and a sheet linked from it, and a Basic macro
// bound to its loading. Its first sheet holds two rows whose titles are stored results.
QList<std::pair<QString, QByteArray>> askingOds(const QByteArray& address) {
    const auto cell = [](const QByteArray& text) {
        return "<table:table-cell office:value-type=\"string\"><text:p>" + text +
               "</text:p></table:table-cell>";
    };
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" "
        "xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\" "
        "xmlns:ooo=\"http://openoffice.org/2004/office\" "
        "xmlns:dom=\"http://www.w3.org/2001/xml-events\" office:version=\"1.3\">"
        "<office:scripts><office:event-listeners><script:event-listener "
        "script:language=\"ooo:script\" script:event-name=\"dom:load\" xlink:type=\"simple\" "
        "xlink:href=\"vnd.sun.star.script:Standard.Module1.Main?language=Basic&amp;"
        "location=document\"/></office:event-listeners></office:scripts>"
        "<office:body><office:spreadsheet><table:table table:name=\"Sheet1\">"
        "<table:shapes><draw:frame draw:z-index=\"0\" svg:width=\"2cm\" svg:height=\"2cm\" "
        "svg:x=\"1cm\" svg:y=\"1cm\"><draw:image xlink:href=\"" +
        address +
        "/picture.png\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>"
        "</draw:frame></table:shapes>"
        "<table:table-row>" +
        cell("Type") + cell("Code") + cell("Titre") + "</table:table-row><table:table-row>" +
        cell("EAN13") + cell("590123412345") +
        "<table:table-cell table:formula=\"of:=WEBSERVICE(&quot;" + address +
        "/webservice&quot;)\" office:value-type=\"string\" office:string-value=\"stored\">"
        "<text:p>stored</text:p></table:table-cell></table:table-row><table:table-row>" +
        cell("EAN13") + cell("4006381333931") + "<table:table-cell table:formula=\"of:=['" +
        address +
        "/external.ods'#$Sheet1.A1]\" office:value-type=\"string\" office:string-value=\"cached\">"
        "<text:p>cached</text:p></table:table-cell></table:table-row></table:table>"
        "<table:table table:name=\"'" +
        address +
        "/external.ods'#Sheet1\" table:print=\"false\"><table:table-source "
        "table:mode=\"copy-results-only\" xlink:type=\"simple\" xlink:href=\"" +
        address +
        "/external.ods\" table:filter-name=\"calc8\" table:table-name=\"Sheet1\"/>"
        "<table:table-row>" +
        cell("cached") +
        "</table:table-row></table:table></office:spreadsheet></office:body>"
        "</office:document-content>";
    const QByteArray module =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE script:module PUBLIC "
        "\"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"module.dtd\">\n<script:module "
        "xmlns:script=\"http://openoffice.org/2000/script\" script:name=\"Module1\" "
        "script:language=\"StarBasic\">Sub Main\n"
        "  createUnoService(&quot;com.sun.star.ucb.SimpleFileAccess&quot;).exists(&quot;" +
        address + "/macro&quot;)\nEnd Sub\n</script:module>";
    return {
        {"content.xml", content},
        {"Basic/script-lc.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE library:libraries PUBLIC "
         "\"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"libraries.dtd\">\n"
         "<library:libraries xmlns:library=\"http://openoffice.org/2000/library\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><library:library "
         "library:name=\"Standard\" library:link=\"false\"/></library:libraries>"},
        {"Basic/Standard/script-lb.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE library:library PUBLIC "
         "\"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"library.dtd\">\n"
         "<library:library xmlns:library=\"http://openoffice.org/2000/library\" "
         "library:name=\"Standard\" library:readonly=\"false\" "
         "library:passwordprotected=\"false\"><library:element library:name=\"Module1\"/>"
         "</library:library>"},
        {"Basic/Standard/Module1.xml", module},
    };
}

} // namespace

// A workbook through the Calc route asks nothing of the network: no linked picture, no
// external reference or linked sheet, no WEBSERVICE (its stored result is what is read),
// no macro run on loading. A listener on a loopback port sees no request.
TEST_F(Workbooks, CalcImportFetchesNothingTheDocumentNames) {
    LoopbackListener listener;
    ASSERT_NE(listener.port(), 0);
    const QString path = file("asking.ods");
    ASSERT_TRUE(
        writeOds(path, askingOds("http://127.0.0.1:" + QByteArray::number(listener.port()))));
    const ImportResult result = importWorkbook(path, Route::Calc, officeOptions());
    ASSERT_EQ(result.outcome, ImportResult::Outcome::Imported) << result.message.toStdString();
    EXPECT_EQ(result.rows, (QList<Row>{row("EAN 13", "590123412345", "stored"),
                                       row("EAN 13", "4006381333931", "cached")}));
    QThread::msleep(300); // a request on its way still arrives
    EXPECT_EQ(listener.requests().join(" | ").toStdString(), "");
}

TEST_F(Workbooks, CalcImportRefusesWhatLibreOfficeCannotLoad) {
    QFile xlsx(file("products.xlsx"));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    QFile truncated(file("truncated-for-calc.xlsx"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(xlsx.read(3000));
    truncated.close();
    const ImportResult result = importWorkbook(truncated.fileName(), Route::Calc, officeOptions());
    EXPECT_EQ(result.outcome, ImportResult::Outcome::Refused);
    EXPECT_EQ(result.message, QLatin1String(messages::kCalcInvalidFile));
}

// An XLS file holding a cell with an empty text, as Excel writes one: FreeXL refuses the
// whole file, and "Import from Excel" has an installed LibreOffice read it instead.
TEST_F(Workbooks, AnXlsFileOurReaderRefusesIsReadThroughLibreOffice) {
    // LibreOffice writes no empty text to XLS: its one-space text, the last of the shared
    // strings (length 1, 8-bit characters, " "), becomes one of length 0.
    QFile spaced(file("spaced.xls"));
    ASSERT_TRUE(spaced.open(QIODevice::ReadOnly));
    QByteArray bytes = spaced.readAll();
    const QByteArray oneSpace("\x01\x00\x00 ", 4);
    ASSERT_EQ(bytes.count(oneSpace), 1);
    bytes.replace(oneSpace, QByteArray("\x00\x00\x00 ", 4));
    QFile emptyText(file("empty-text.xls"));
    ASSERT_TRUE(emptyText.open(QIODevice::WriteOnly));
    emptyText.write(bytes);
    emptyText.close();
    ASSERT_EQ(readXlsWorkbook(emptyText.fileName()).status, SheetRead::Status::Unreadable)
        << "FreeXL reads this file now: the case no longer needs LibreOffice";

    const ImportResult result = importWorkbook(emptyText.fileName(), Route::Excel, officeOptions());
    ASSERT_EQ(result.outcome, ImportResult::Outcome::Imported) << result.message.toStdString();
    EXPECT_EQ(result.rows,
              (QList<Row>{row("EAN 13", "4006381333931", "Jam"), row("EAN 8", "1234567", "")}));

    // Without an office the file is refused, as before.
    ImportOptions noOffice = officeOptions();
    noOffice.office.program = file("no-office/soffice");
    EXPECT_EQ(importWorkbook(emptyText.fileName(), Route::Excel, noOffice).message,
              QLatin1String(messages::kExcelInvalidFile));
}

// A Python of a version manager first on PATH, of the system's version, with a standard
// library of its own: the office's Python would take that library and its bridge would fail.
// The office is started with the system's paths and without the managers' variables.
TEST_F(Workbooks, CalcImportWithAForeignPythonFirstOnPath) {
    QTemporaryDir foreign;
    ASSERT_TRUE(QDir().mkpath(foreign.filePath("bin")));
    QFile python(foreign.filePath("bin/python3"));
    ASSERT_TRUE(python.open(QIODevice::WriteOnly));
    python.write("#!/bin/sh\nexit 1\n");
    python.close();
    python.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (int minor = 6; minor <= 20; ++minor) {
        const QString lib = foreign.filePath(QStringLiteral("lib/python3.%1").arg(minor));
        ASSERT_TRUE(QDir().mkpath(lib + QStringLiteral("/lib-dynload")));
        QFile os(lib + QStringLiteral("/os.py"));
        ASSERT_TRUE(os.open(QIODevice::WriteOnly));
        os.write("raise ImportError('the wrong standard library')\n");
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", foreign.filePath("bin").toUtf8() + ':' + path);
    qputenv("PYENV_VERSION", "3.11.7");
    qputenv("VIRTUAL_ENV", foreign.path().toUtf8());
    const ImportResult result = importWorkbook(file("products.ods"), Route::Calc, officeOptions());
    qputenv("PATH", path);
    qunsetenv("PYENV_VERSION");
    qunsetenv("VIRTUAL_ENV");
    ASSERT_EQ(result.outcome, ImportResult::Outcome::Imported) << result.message.toStdString();
    EXPECT_EQ(result.rows, calcRows(QStringLiteral("ods")));
}

// The office's environment: the system's search path, no Python manager's variables, the
// rest as the user's.
TEST(CalcImport, TheOfficeRunsWithoutAForeignPython) {
    QProcessEnvironment user;
    for (const char* name : {"PYTHONPATH", "PYTHONHOME", "PYENV_ROOT", "PYENV_VERSION",
                             "VIRTUAL_ENV", "CONDA_PREFIX", "CONDA_DEFAULT_ENV", "HOME", "LANG"})
        user.insert(QLatin1String(name), QStringLiteral("x"));
    user.insert(QStringLiteral("PATH"), QStringLiteral("/root/.pyenv/shims:/usr/bin:/bin"));
    const QProcessEnvironment office = officeEnvironment(user);
    EXPECT_EQ(office.keys(), (QStringList{"HOME", "LANG", "PATH"}));
    EXPECT_FALSE(office.value("PATH").contains("pyenv"));
    EXPECT_TRUE(office.value("PATH").split(':').contains("/usr/bin"));
}

// LibreOffice installed but its bridge failing: the message says so, rather than asking to
// install it.
TEST(CalcImport, AnOfficeWhoseBridgeFailsIsNamedAsSuch) {
    QTemporaryDir dir;
    QFile office(dir.filePath("soffice"));
    ASSERT_TRUE(office.open(QIODevice::WriteOnly));
    office.write("#!/bin/sh\nexec sleep 300\n");
    office.close();
    office.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A script that finds no bridge, as ours does without python3-uno.
    QFile script(dir.filePath("import_calc.py"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("import sys\nsys.exit(3)\n");
    script.close();
    ImportOptions options;
    options.office.program = office.fileName();
    options.office.script = script.fileName();
    const ImportResult result = importWorkbook(dir.filePath("products.ods"), Route::Calc, options);
    EXPECT_EQ(result.outcome, ImportResult::Outcome::Refused);
    EXPECT_EQ(result.message, QLatin1String(messages::kCalcBridgeFailed));
}

TEST(CalcImport, WithoutLibreOfficeItsMessageNamesWhereToGetIt) {
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyPath.path().toUtf8());
    ImportOptions options;
    options.office.script = kScript;
    const ImportResult result =
        importWorkbook(QStringLiteral("/nonexistent.ods"), Route::Calc, options);
    qputenv("PATH", path);
    EXPECT_EQ(result.outcome, ImportResult::Outcome::Refused);
    EXPECT_EQ(result.message, QLatin1String(messages::kCalcMissing));
    EXPECT_TRUE(result.message.startsWith("This function requires OpenOffice Calc\n\n"));
    EXPECT_TRUE(result.message.contains("libreoffice.org"));
}

TEST(CalcImport, AHungOfficeIsEndedAfterTheTimeLimit) {
    QTemporaryDir dir;
    ImportOptions options;
    options.office.program = writeHungOffice(dir.path());
    options.office.script = kScript;
    options.office.silenceLimitMs = 1500;
    const ImportResult result = importWorkbook(dir.filePath("products.ods"), Route::Calc, options);
    EXPECT_EQ(result.outcome, ImportResult::Outcome::Refused);
    EXPECT_EQ(result.message, messages::officeTimedOut(1));
    EXPECT_TRUE(hungOfficeEnded(dir.path()));
}

TEST(CalcImport, CancellingWhileTheOfficeStartsEndsIt) {
    QTemporaryDir dir;
    ImportOptions options;
    options.office.program = writeHungOffice(dir.path());
    options.office.script = kScript;
    // The user cancels once the office process is up.
    int asked = 0;
    options.keepGoing = [&](int rows) {
        EXPECT_EQ(rows, 0);
        ++asked;
        return !QFile::exists(dir.filePath("office.pid"));
    };
    const ImportResult result = importWorkbook(dir.filePath("products.ods"), Route::Calc, options);
    EXPECT_EQ(result.outcome, ImportResult::Outcome::Cancelled);
    EXPECT_TRUE(result.messagesToShow().isEmpty());
    EXPECT_GE(asked, 1);
    EXPECT_TRUE(hungOfficeEnded(dir.path()));
}

namespace {

const QByteArray kRelsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// An XLSX whose first sheet in workbook order is a chart, then "Second" (sheet2.xml), then
// "First" (sheet1.xml); sheet2 holds `sheet2`.
QList<std::pair<QString, QByteArray>> xlsxParts(const QByteArray& sheet2) {
    const QByteArray rel = "<Relationship Id=\"%1\" Type=\"" + kRelsNs + "/%2\" Target=\"%3\"/>";
    const auto relationship = [&](const char* id, const char* type, const char* target) {
        return QString::fromUtf8(rel).arg(id, type, target).toUtf8();
    };
    return {
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
             relationship("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"" +
             kRelsNs +
             "\"><sheets><sheet name=\"Chart\" sheetId=\"3\" r:id=\"rId3\"/>"
             "<sheet name=\"Second\" sheetId=\"2\" r:id=\"rId2\"/>"
             "<sheet name=\"First\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
             relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
             relationship("rId2", "worksheet", "/xl/worksheets/sheet2.xml") +
             relationship("rId3", "chartsheet", "chartsheets/sheet1.xml") +
             relationship("rId4", "sharedStrings", "sharedStrings.xml") + "</Relationships>"},
        {"xl/sharedStrings.xml",
         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<si><t>Type</t></si>"
         "<si><r><t>Ti</t></r><r><rPr><b/></rPr><t>tre</t></r><rPh><t>reading</t></rPh></si>"
         "<si><t xml:space=\"preserve\"> ean13 </t></si>"
         "<si><t>Wrong sheet</t></si></sst>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row></sheetData></worksheet>"},
        {"xl/chartsheets/sheet1.xml", "<chartsheet/>"},
        {"xl/worksheets/sheet2.xml", sheet2},
    };
}

// Headers as a shared string, an inline string, rich text runs with a phonetic reading, a
// formula's cached text; then a row of cells without references: a shared string with
// spaces, a number in exponent form, escaped characters, an error and a boolean. Row 3 is
// missing, so the data ends after row 2.
const QByteArray kSheet2 =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
    "<c r=\"B1\" t=\"inlineStr\"><is><t>Code</t></is></c>"
    "<c r=\"C1\" t=\"s\"><v>1</v></c>"
    "<c r=\"D1\" t=\"str\"><f>\"Comment\"&amp;\"aire\"</f><v>Commentaire</v></c>"
    "<c r=\"E1\" t=\"inlineStr\"><is><r><t>Nom</t></r><r><t>bre</t></r></is></c></row>"
    "<row r=\"2\"><c t=\"s\"><v>2</v></c><c><v>4.006381333931E12</v></c>"
    "<c t=\"inlineStr\"><is><t>a_x000D_b _x005F_x0041_</t></is></c>"
    "<c t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c t=\"b\"><v>0</v></c></row>"
    "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>EAN8</t></is></c></row>"
    "</sheetData></worksheet>";

const char* kOdsNamespaces = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";

// Header rows in their own element; a row repeated twice whose number shows rounded,
// whose title uses ODF's space, tab, line-break and span elements over two paragraphs, and
// whose comment is a percentage with a note; then a row whose A and B are merged away;
// the sheet's empty rest as one huge repeated row; a second sheet that is not read.
const QByteArray kOdsContent =
    QByteArray("<office:document-content ") + kOdsNamespaces +
    "><office:body><office:spreadsheet><table:table table:name=\"S1\">"
    "<table:table-column table:number-columns-repeated=\"5\"/>"
    "<table:table-header-rows><table:table-row>"
    "<table:table-cell office:value-type=\"string\"><text:p>Type</text:p></table:table-cell>"
    "<table:table-cell office:value-type=\"string\"><text:p>Code</text:p></table:table-cell>"
    "<table:table-cell office:value-type=\"string\"><text:p>Titre</text:p></table:table-cell>"
    "<table:table-cell office:value-type=\"string\"><text:p>Commentaire</text:p>"
    "</table:table-cell></table:table-row></table:table-header-rows>"
    "<table:table-row table:number-rows-repeated=\"2\">"
    "<table:table-cell office:value-type=\"string\"><text:p>EAN13</text:p></table:table-cell>"
    "<table:table-cell office:value-type=\"float\" office:value=\"4006381333931\">"
    "<text:p>4.01E+12</text:p></table:table-cell>"
    "<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"3\"/>b<text:tab/>"
    "c<text:line-break/>d<text:span>e</text:span></text:p><text:p>f</text:p></table:table-cell>"
    "<table:table-cell office:value-type=\"percentage\" office:value=\"0.25\">"
    "<office:annotation><text:p>note</text:p></office:annotation><text:p>25%</text:p>"
    "</table:table-cell></table:table-row>"
    "<table:table-row><table:covered-table-cell table:number-columns-repeated=\"2\"/>"
    "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>"
    "</table:table-row>"
    "<table:table-row table:number-rows-repeated=\"1048570\">"
    "<table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"
    "</table:table><table:table table:name=\"S2\"><table:table-row><table:table-cell "
    "office:value-type=\"string\"><text:p>Wrong sheet</text:p></table:table-cell>"
    "</table:table-row></table:table></office:spreadsheet></office:body>"
    "</office:document-content>";

} // namespace

TEST(ZipWorkbook, PartsThatLibreOfficeDoesNotWrite) {
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("hand.xlsx");
    const QString ods = dir.filePath("hand.ods");
    ASSERT_TRUE(testing_support::writeZip(xlsx, xlsxParts(kSheet2)));
    ASSERT_TRUE(testing_support::writeZip(
        ods, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
              {"content.xml", kOdsContent}}));

    const ImportResult fromXlsx = importWorkbook(xlsx, Route::Excel);
    ASSERT_EQ(fromXlsx.outcome, ImportResult::Outcome::Imported) << fromXlsx.message.toStdString();
    EXPECT_EQ(fromXlsx.rows,
              QList<Row>{row("EAN 13", "4006381333931", "a\rb _x0041_", "#DIV/0!", "False")});

    const ImportResult fromOds = importWorkbook(ods, Route::Excel);
    ASSERT_EQ(fromOds.outcome, ImportResult::Outcome::Imported) << fromOds.message.toStdString();
    const Row odsRow = row("EAN 13", "4006381333931", "a   b\tc\nde\nf", "0.25");
    EXPECT_EQ(fromOds.rows, (QList<Row>{odsRow, odsRow}));
}

TEST(ZipWorkbook, DocumentTypesAndBrokenReferencesAreRefused) {
    QByteArray withEntities = kSheet2;
    withEntities.prepend("<!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\">"
                         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>");
    withEntities.replace("<v>Commentaire</v>", "<v>&b;</v>");
    QByteArray external = kSheet2;
    external.prepend("<!DOCTYPE worksheet [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>");
    external.replace("<v>Commentaire</v>", "<v>&e;</v>");
    QByteArray badString = kSheet2;
    badString.replace("<c t=\"s\"><v>2</v></c>", "<c t=\"s\"><v>99</v></c>");
    QByteArray badXml = kSheet2;
    badXml.chop(20);

    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray sheet;
    } cases[] = {{"entities", withEntities},
                 {"external", external},
                 {"bad-string", badString},
                 {"bad-xml", badXml}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name) + ".xlsx");
        ASSERT_TRUE(testing_support::writeZip(path, xlsxParts(c.sheet)));
        const ImportResult result = importWorkbook(path, Route::Excel);
        EXPECT_EQ(result.outcome, ImportResult::Outcome::Refused);
        EXPECT_EQ(result.message, QLatin1String(messages::kExcelInvalidFile));
    }
}

namespace {

// An ODS whose one data row has `titleCell` (the inside of a string cell) as its title;
// with `across`, that cell is repeated over so many columns to the right.
QByteArray odsWithTitle(const QByteArray& titleCell, int across = 1) {
    const auto cell = [](const QByteArray& inside, int repeat = 1) {
        return "<table:table-cell office:value-type=\"string\" "
               "table:number-columns-repeated=\"" +
               QByteArray::number(repeat) + "\">" + inside + "</table:table-cell>";
    };
    return QByteArray("<office:document-content ") + kOdsNamespaces +
           "><office:body><office:spreadsheet><table:table><table:table-row>" +
           cell("<text:p>Type</text:p>") + cell("<text:p>Code</text:p>") +
           cell("<text:p>Titre</text:p>") + "</table:table-row><table:table-row>" +
           cell("<text:p>EAN13</text:p>") + cell("<text:p>4006381333931</text:p>") +
           cell(titleCell, across) +
           "</table:table-row></table:table></office:spreadsheet></office:body>"
           "</office:document-content>";
}

bool writeOds(const QString& path, const QByteArray& content) {
    return testing_support::writeZip(
        path,
        {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}});
}

// The hand-made XLSX with `sharedString` added as string 4 and a data row whose title is
// `titleCell` (a whole <c> element).
QList<std::pair<QString, QByteArray>> xlsxWithTitle(const QByteArray& titleCell,
                                                    const QByteArray& sharedString = {}) {
    auto parts =
        xlsxParts("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                  "<sheetData><row r=\"1\"><c t=\"s\"><v>0</v></c>"
                  "<c t=\"inlineStr\"><is><t>Code</t></is></c><c t=\"s\"><v>1</v></c></row>"
                  "<row r=\"2\"><c t=\"s\"><v>2</v></c><c><v>4006381333931</v></c>" +
                  titleCell + "</row></sheetData></worksheet>");
    for (auto& [name, bytes] : parts)
        if (name == "xl/sharedStrings.xml")
            bytes.replace("</sst>", sharedString + "</sst>");
    return parts;
}

QByteArray inlineTitle(const QByteArray& text) {
    return "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

QByteArray times(const QByteArray& bytes, int count) {
    return bytes.repeated(count);
}

} // namespace

// A cell holds at most 32,767 characters: a longer text is refused as a damaged file,
// however few bytes spell it (ODS space elements, empty paragraphs, a shared string), and
// a cell of exactly that length is read whole.
TEST(ZipWorkbook, TextsLongerThanACellAreRefused) {
    const QByteArray longest(32767, 'x');
    const struct {
        const char* name;
        bool ods;
        QByteArray content; // content.xml, or the title cell of the XLSX sheet
        QByteArray sharedString;
        int titleLength; // -1: refused
    } cases[] = {
        {"ods longest", true, odsWithTitle("<text:p>" + longest + "</text:p>"), {}, 32767},
        {"ods one more", true, odsWithTitle("<text:p>" + longest + "y</text:p>"), {}, -1},
        // A hundred thousand spaces of 1024 characters in a few kB once compressed.
        {"ods spaces",
         true,
         odsWithTitle("<text:p>x" + times("<text:s text:c=\"1024\"/>", 100000) + "</text:p>"),
         {},
         -1},
        {"ods empty paragraphs", true, odsWithTitle(times("<text:p/>", 40000)), {}, -1},
        {"ods two paragraphs",
         true,
         odsWithTitle("<text:p>" + QByteArray(20000, 'x') + "</text:p><text:p>" +
                      QByteArray(20000, 'x') + "</text:p>"),
         {},
         -1},
        {"xlsx longest", false, inlineTitle(longest), {}, 32767},
        {"xlsx one more", false, inlineTitle(longest + "y"), {}, -1},
        {"xlsx runs",
         false,
         "<c t=\"inlineStr\"><is>" + times("<r><t>" + QByteArray(1000, 'x') + "</t></r>", 40) +
             "</is></c>",
         {},
         -1},
        {"xlsx shared", false, "<c t=\"s\"><v>4</v></c>",
         "<si><t>" + QByteArray(40000, 'x') + "</t></si>", -1},
        {"xlsx number", false, "<c><v>" + QByteArray(40000, '1') + "</v></c>", {}, -1},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name) + (c.ods ? ".ods" : ".xlsx"));
        ASSERT_TRUE(
            c.ods ? writeOds(path, c.content)
                  : testing_support::writeZip(path, xlsxWithTitle(c.content, c.sharedString)));
        const ImportResult result = importWorkbook(path, Route::Excel);
        if (c.titleLength < 0) {
            EXPECT_EQ(result.outcome, ImportResult::Outcome::Refused);
            EXPECT_EQ(result.message, QLatin1String(messages::kExcelInvalidFile));
        } else {
            ASSERT_EQ(result.outcome, ImportResult::Outcome::Imported);
            ASSERT_EQ(result.rows.size(), 1);
            EXPECT_EQ(result.rows[0][Column::Titre]->size(), c.titleLength);
        }
    }
}

// What one import builds is bounded as a whole: many short texts count (empty shared
// strings, a cell repeated along its row), and a workbook that asks for more than the
// allowance is refused; the same workbook within it is read.
TEST(ZipWorkbook, WhatOneImportBuildsIsBounded) {
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("strings.xlsx");
    ASSERT_TRUE(
        testing_support::writeZip(xlsx, xlsxWithTitle(inlineTitle("t"), times("<si/>", 2000))));
    const QString ods = dir.filePath("across.ods");
    ASSERT_TRUE(writeOds(ods, odsWithTitle("<text:p>" + QByteArray(100, 'x') + "</text:p>", 2000)));

    const struct {
        QString path;
        bool ods;
    } cases[] = {{xlsx, false}, {ods, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        for (const qint64 limit : {qint64(20000), zip::kMaxImportCost}) {
            QuaZip archive(c.path);
            ASSERT_TRUE(archive.open(QuaZip::mdUnzip));
            const SheetRead read =
                c.ods ? zip::readOds(archive, {}, limit) : zip::readXlsx(archive, {}, limit);
            EXPECT_EQ(read.status, limit == zip::kMaxImportCost ? SheetRead::Status::Ok
                                                                : SheetRead::Status::Unreadable)
                << "allowance " << limit;
        }
    }
}
