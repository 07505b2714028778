// Which printer Print uses and what reaches it. A CUPS scheduler of the test's own decides
// which queues exist and which one is the user's default; its queues keep every job in the
// spool, so each job is read back with the attributes it was sent with.

#include "main_window_fixture.h"

#include "datasheet/ui/tableau.h"
#include "printing/print_job.h"
#include "printing/printer_setup.h"
#include "settings/print_settings.h"
#include "settings/ui/reglages.h"
#include "support/private_cups.h"

#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>

using testing_support::PrivateCups;

namespace {

PrivateCups* cups = nullptr;

// One scheduler for the whole program, in place before anything asks CUPS.
class CupsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        cups = new PrivateCups;
        if (cups->error().isEmpty())
            cups->useInThisProcess();
    }
    void TearDown() override {
        delete cups;
        cups = nullptr;
    }
};
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new CupsEnvironment);

class PrinterChoice : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (!cups->error().isEmpty())
            GTEST_SKIP() << "no CUPS scheduler of the test's own: " << cups->error().toStdString();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        for (const QString& q : m_queues)
            cups->removeQueue(q);
        cups->setUserDefault(QString());
    }

    // Exactly these queues exist, with the cups-pdf driver, and `userDefault` is the
    // user's default printer ("" for none).
    void queues(const QStringList& names, const QString& userDefault = QString()) {
        for (const QString& q : std::exchange(m_queues, {}))
            cups->removeQueue(q);
        for (const QString& q : names)
            addQueue(q, PrivateCups::cupsPdfPpd());
        cups->setUserDefault(userDefault);
    }
    void addQueue(const QString& name, const QString& ppd) {
        ASSERT_TRUE(cups->addQueue(name, ppd)) << cups->error().toStdString();
        m_queues << name;
    }
    // The number of jobs of every queue, by name.
    QMap<QString, int> jobCounts() const {
        QMap<QString, int> counts;
        for (const QString& q : m_queues)
            counts[q] = int(cups->jobs(q).size());
        return counts;
    }
    // The queues that got a job since `before`, with how many.
    QMap<QString, int> newJobs(const QMap<QString, int>& before) const {
        QMap<QString, int> added;
        const QMap<QString, int> now = jobCounts();
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (it.value() > before.value(it.key()))
                added[it.key()] = it.value() - before.value(it.key());
        }
        return added;
    }

    // A main window over settings naming `chosen` as the printer ("" for none), showing an
    // EAN-13 barcode.
    Form1& startWithPrinter(const QString& chosen) {
        window.reset();
        store->save(QStringLiteral("IM"), chosen);
        Form1& w = start();
        type("590123412345");
        return w;
    }
    // The data sheet window, holding one row of `count` labels.
    Tableau& sheetOf(Form1& w, const QString& count = QStringLiteral("1")) {
        w.EditDataSheetToolStripMenuItem->trigger();
        Tableau& t = *w.FrmTableau;
        datasheet::Row row;
        row[datasheet::Column::Type] = QStringLiteral("EAN 13");
        row[datasheet::Column::Code] = QStringLiteral("590123412345");
        row[datasheet::Column::Nombre] = count;
        t.sheet().replaceRows({row});
        return t;
    }

    // The questions asked, in order.
    QStringList questions() const {
        QStringList asked;
        for (const auto& s : dialogs.shown) {
            if (s.kind == QLatin1String("question"))
                asked << s.text;
        }
        return asked;
    }

    QStringList m_queues;
};

// Print goes to the printer chosen in the settings; with none chosen to the user's default
// printer, else to the only printer there is. The status bar says where it went.
TEST_F(PrinterChoice, ThePrinterChosenTheDefaultOrTheOnlyOne) {
    const struct {
        QStringList queues;
        const char* userDefault;
        const char* chosen;
        const char* used;
    } rows[] = {
        /* 0 */ {{"Solo"}, "", "", "Solo"},
        /* 1 */ {{"Left", "Right"}, "Right", "", "Right"},
        /* 2 */ {{"Left", "Right"}, "", "Left", "Left"},
        /* 3 */ {{"Left", "Right"}, "Right", "Left", "Left"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.used);
        queues(r.queues, QString::fromLatin1(r.userDefault));
        Form1& w = startWithPrinter(QString::fromLatin1(r.chosen));
        const QString used = QString::fromLatin1(r.used);
        for (const bool fromSheet : {false, true}) {
            SCOPED_TRACE(fromSheet ? "data sheet" : "main window");
            const QMap<QString, int> before = jobCounts();
            w.statusBar()->clearMessage();
            if (fromSheet)
                QTest::mouseClick(sheetOf(w).ButtonImprimer, Qt::LeftButton);
            else
                w.impression();
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
            EXPECT_EQ(newJobs(before), (QMap<QString, int>{{used, 1}}));
            EXPECT_EQ(w.statusBar()->currentMessage(),
                      QStringLiteral("1 page sent to the printer \"%1\".").arg(used));
        }
    }
}

// Several printers and no default: Print asks the user to choose one on the Printing tab,
// then prints there; the choice is kept. Closing the tab without a choice prints nothing.
TEST_F(PrinterChoice, SeveralPrintersWithoutDefaultAskForOne) {
    queues({"Left", "Right"});
    Form1& w = startWithPrinter(QString());
    const QString ask = QStringLiteral("Several printers are installed and none is the system's "
                                       "default. Choose the printer to print on in the list of "
                                       "the Printing tab.");

    dialogs.dialogs.push_back([](QDialog& d) {
        auto& r = static_cast<Reglages&>(d);
        EXPECT_EQ(r.TabControl1->currentIndex(), int(Reglages::TabPrinting));
        d.show();
        r.ButtonFermer->click(); // nothing chosen
        return d.result();
    });
    QMap<QString, int> before = jobCounts();
    w.impression();
    EXPECT_EQ(dialogs.messages(), QStringList{ask});
    EXPECT_TRUE(newJobs(before).isEmpty());

    dialogs.dialogs.push_back([](QDialog& d) {
        auto& r = static_cast<Reglages&>(d);
        d.show();
        r.cboPrinter->setCurrentText(QStringLiteral("Right"));
        r.ButtonFermer->click();
        return d.result();
    });
    w.impression();
    EXPECT_EQ(dialogs.messages(), (QStringList{ask, ask}));
    EXPECT_EQ(newJobs(before), (QMap<QString, int>{{"Right", 1}}));
    EXPECT_EQ(w.IMPRIMANTE, "Right");

    // Chosen now: the next print, from the data sheet too, goes there without a word.
    before = jobCounts();
    w.impression();
    QTest::mouseClick(sheetOf(w).ButtonImprimer, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(newJobs(before), (QMap<QString, int>{{"Right", 2}}));
}

// A chosen printer that has been removed is named, at the next start too, and nothing is
// printed elsewhere behind the user's back.
TEST_F(PrinterChoice, ARemovedPrinterIsNamed) {
    queues({"Office", "Labels"}, QStringLiteral("Labels"));
    startWithPrinter(QStringLiteral("Office"));
    ASSERT_TRUE(cups->removeQueue(QStringLiteral("Office")));
    m_queues.removeAll(QStringLiteral("Office"));
    const QString gone = QStringLiteral("The printer \"Office\" chosen in the settings is not "
                                        "installed. Choose another printer on the Printing tab of "
                                        "the settings.");
    const QMap<QString, int> before = jobCounts();
    window->impression();
    Form1& w = restart(); // start-up keeps the name
    type("590123412345");
    w.impression();
    QTest::mouseClick(sheetOf(w).ButtonImprimer, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), (QStringList{gone, gone, gone}));
    EXPECT_TRUE(newJobs(before).isEmpty());
}

// The print quality reaches the job as the attributes the queue offers: its print-quality
// where it has draft, normal and high, else its lowest or highest resolution; from the main
// window (Qt's print engine sends the job) and from the data sheet (laid out, then sent).
TEST_F(PrinterChoice, TheQualityReachesTheJob) {
    queues({});
    addQueue(QStringLiteral("Plain"), PrivateCups::cupsPdfPpd());
    const QString qualityPpd = cups->qualityPpd();
    ASSERT_FALSE(qualityPpd.isEmpty());
    addQueue(QStringLiteral("Qualities"), qualityPpd);
    const struct {
        const char* queue;
        int quality;              // -4 Best, -3 Normal, -2 Draft
        const char* printQuality; // "" when the job has none
        const char* resolution;   // "" when the job has none
    } rows[] = {
        /* 0 */ {"Plain", -4, "", "2400dpi"},
        /* 1 */ {"Plain", -2, "", "150dpi"},
        /* 2 */ {"Plain", -3, "normal", ""},
        /* 3 */ {"Qualities", -4, "high", ""},
        /* 4 */ {"Qualities", -2, "draft", ""},
        /* 5 */ {"Qualities", -3, "normal", ""},
    };
    Form1& w = startWithPrinter(QString());
    for (const auto& r : rows) {
        w.IMPRIMANTE = QString::fromLatin1(r.queue);
        w.QUALITE_IMPRESSION = r.quality;
        for (const bool fromSheet : {false, true}) {
            SCOPED_TRACE(testing::Message() << r.queue << " " << r.quality
                                            << (fromSheet ? " data sheet" : " main window"));
            const size_t before = cups->jobs(w.IMPRIMANTE).size();
            if (fromSheet)
                QTest::mouseClick(sheetOf(w).ButtonImprimer, Qt::LeftButton);
            else
                w.impression();
            const std::vector<PrivateCups::Job> jobs = cups->jobs(w.IMPRIMANTE);
            ASSERT_EQ(jobs.size(), before + 1);
            const QMap<QString, QString>& job = jobs.back().attributes;
            EXPECT_EQ(job.value("print-quality"), QLatin1String(r.printQuality));
            EXPECT_EQ(job.value("printer-resolution"), QLatin1String(r.resolution));
        }
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
}

// A print of more than 50 pages asks first, No being the default: No prints nothing, Yes
// prints them. Fifty pages print without a question.
TEST_F(PrinterChoice, MoreThanFiftyPagesAskFirst) {
    queues({"Solo"});
    Form1& w = startWithPrinter(QString());
    QPrinter printer(QPrinter::HighResolution);
    printing::PrintJobSettings job = settings::printJobSettings(w);
    job.IMPRIMANTE = QStringLiteral("Solo");
    printing::preparePrinter(printer, job);
    const int perPage = printing::sheetGrid(w.currentSheetJob(), &printer).labelsPerPage;
    ASSERT_GT(perPage, 0);

    const QMap<QString, int> before = jobCounts();
    w.ListNbCodeBarres->setValue(perPage * 50);
    w.ListNbCodeBarres_Leave();
    w.impression();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(w.statusBar()->currentMessage(), "50 pages sent to the printer \"Solo\".");

    w.ListNbCodeBarres->setValue(perPage * 50 + 1);
    w.ListNbCodeBarres_Leave();
    dialogs.answers = {false, true};
    w.impression();
    w.impression();
    EXPECT_EQ(questions(),
              QStringList(2, "This print makes 51 pages. Do you want to print them all?"));
    EXPECT_FALSE(dialogs.shown.back().yesIsDefault);
    EXPECT_EQ(newJobs(before), (QMap<QString, int>{{"Solo", 2}}));

    // The data sheet asks the same; No leaves the printer alone.
    dialogs.answers = {false};
    QTest::mouseClick(sheetOf(w, QString::number(perPage * 60)).ButtonImprimer, Qt::LeftButton);
    EXPECT_EQ(questions().value(2), "This print makes 60 pages. Do you want to print them all?");
    EXPECT_EQ(newJobs(before), (QMap<QString, int>{{"Solo", 2}}));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
}

} // namespace
