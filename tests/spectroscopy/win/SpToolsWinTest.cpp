// The spectrum tools on real widgets over the bundled data tree: a saved
// practice spectrum is classified against the first atlas and recorded; the
// line table follows the cursor and explains the line; an equivalent width
// is measured on the display; a galaxy spectrum is loaded into the measuring
// window, the galaxy absorption lines are moved with the Z slider until they
// sit on its lines, and Z is recorded; both entries are in the results list.
// Every step through the user driver. QNR_GRAB_DIR=folder keeps screenshots.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTest>
#include <limits>

#include "app/Options.h"
#include "astro/StringUt.h"
#include "catalogs/SpType.h"
#include "help/ListFakes.h"
#include "photometry/RsltsList.h"
#include "spectroscopy/MkLibrary.h"
#include "spectroscopy/win/SpClass.h"
#include "spectroscopy/win/SpecMeas.h"
#include "support/Fakes.h"
#include "support/UserDriver.h"

using namespace qnr;
using namespace qnr::spectroscopy;

namespace {

const std::string Program = QNR_PROGRAM_FOLDER "/";

void Shot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("QNR_GRAB_DIR");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

struct Bench {
    test::FakePlatform fake;
    test::ScriptedChooser chooser;
    platform::Services services;
    test::TempFolder users;
    app::OptsRec opts;
    std::unique_ptr<photometry::ResultsList> results;
    ResultsLinks links;
    std::string typedType;
    test::UserDriver user;

    Bench() {
        services = fake.services();
        services.chooser = &chooser;
        app::OptsObj o(services);
        o.InitIdentification(app::OptionsFileName, app::ProgramVersion);
        o.SetDefaults();
        opts = o.rec;
        opts.programFolder = Program;
        opts.usersFolder = users.path();
        opts.spectraIndexFile = "SPECTRA/JSPECT2/JSPEC2.SPI";
        results = std::make_unique<photometry::ResultsList>(services, opts);
        links.record = [this](const std::string& id, double time,
                              const std::function<void(photometry::ObsResult&)>& fill) {
            return results->Record(id, time, fill, [this](photometry::ObsRsltsModel& m) {
                if (!typedType.empty()) m.spType = typedType;
                return true;
            });
        };
    }
    void Copy(const std::string& from, const std::string& to) {
        test::WriteAll(users.file(to), test::ReadAll(Program + from));
    }
};

}  // namespace

class SpToolsWinTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { bench_ = std::make_unique<Bench>(); }
    void cleanupTestCase() { bench_.reset(); }
    void classifyASavedSpectrumAndRecordIt();
    void measureAGalaxyAndRecordItsZ();
    void measuringReadoutsAndTraceTellOnlyWhatIsThere();
    void bothEntriesAreInTheResultsList();

private:
    std::unique_ptr<Bench> bench_;
};

void SpToolsWinTest::classifyASavedSpectrumAndRecordIt() {
    Bench& b = *bench_;
    test::UserDriver& user = b.user;
    // Unknown 07 of the practice list, saved by a student as "Lab4_Star 7.CSP".
    const PracticeUnknown unknown = PracticeUnknowns()[6];
    b.Copy(std::string("SPECTRA/JSPECT2/PRACTICE/") + unknown.file, "Lab4_Star 7.CSP");
    b.opts.currentMinWavelength = 3700;
    b.opts.currentMaxWavelength = 4700;
    TSpClassify w(b.services, b.opts, {}, b.links);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Classify Spectra"));
    QVERIFY(w.Help1->isEnabled());  // ClassHlp.LST of the options

    b.chooser.answers.push_back(b.users.file("Lab4_Star 7.CSP"));
    USER_STEP(user.choose(w, {"File", "Load Unknown Spectrum", "Saved Spectra (*.CSP)..."}));
    QCOMPARE(b.chooser.asked.back().title, std::string("Open Saved Spectrum File"));
    QVERIFY(w.tool().haveUnknown());
    QCOMPARE(w.tool().unknownLabel(), std::string("Star 7"));

    // The first atlas of the list: its chooser, a row, Open Selection.
    bool atlasSeen = false;
    user.whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<TAtlasListForm*>(modal);
        QVERIFY(d);
        atlasSeen = true;
        QCOMPARE(d->windowTitle(), QStringLiteral("Sp. Atlas"));
        QCOMPARE(d->ListBox1->count(), 3);
        USER_STEP(user.pickRow(*d, "ListBox1", d->ListBox1->item(0)->text()));
        USER_STEP(user.choose(*d, {"File", "Open Selection"}));
    });
    USER_STEP(user.choose(w, {"File", "Atlas of Standard Spectra..."}));
    QVERIFY(atlasSeen);
    QCOMPARE(w.StdsBox->count(), 28);
    QVERIFY(b.fake.dialogs.messages.empty());

    // The student steps through the standards to the one that matches best.
    const auto ranks = w.tool().Rank();
    QVERIFY(!ranks.empty());
    QCOMPARE(ranks.front().name, unknown.type.Text());
    USER_STEP(user.pickRow(w, "StdsBox", QString::fromStdString(ranks.front().name)));
    QCOMPARE(w.tool().selected(), static_cast<int>(ranks.front().index));
    USER_STEP(user.choose(w, {"Display", "Show Difference (Std - Unkn)"}));
    QVERIFY(w.ShowDifference1->isChecked());
    Shot(&w, "classify_difference");
    USER_STEP(user.choose(w, {"Display", "Show Difference (Std - Unkn)"}));
    USER_STEP(user.choose(w, {"Display", "Comb. (Photo + Trace)"}));
    QVERIFY(w.CombPhotoTrace1->isChecked() && !w.IntensityTrace1->isChecked());
    Shot(&w, "classify_combined");
    USER_STEP(user.choose(w, {"Display", "Intensity Trace"}));

    // Zoom in twice on the cursor, then back. A direction the switch cannot
    // go looks disabled and beeps.
    USER_STEP(user.click(w.SpDisplay, QPoint(SpDisplayWidget::Left + 250, SpDisplayWidget::Top + 200)));
    QCOMPARE(w.DispDsply->text(), QStringLiteral("Center"));
    QVERIFY(!w.MeasDisp->text().isEmpty());
    QVERIFY(!w.ZmOutBtn->property("available").toBool());
    const int beeps = b.fake.dialogs.beeps;
    USER_STEP(user.click(w, "ZmOutBtn"));
    QCOMPARE(b.fake.dialogs.beeps, beeps + 1);
    QCOMPARE(w.ZmDsply->text(), QStringLiteral(" 1X"));
    USER_STEP(user.click(w, "ZmInBtn"));
    USER_STEP(user.click(w, "ZmInBtn"));
    QCOMPARE(w.ZmDsply->text(), QStringLiteral(" 4X"));
    QVERIFY(w.ZmOutBtn->property("available").toBool());
    USER_STEP(user.click(w, "ZmInBtn"));
    USER_STEP(user.click(w, "ZmInBtn"));
    QVERIFY(!w.ZmInBtn->property("available").toBool());
    USER_STEP(user.click(w, "ZmInBtn"));
    QCOMPARE(b.fake.dialogs.beeps, beeps + 2);
    QCOMPARE(w.ZmDsply->text(), QStringLiteral("16X"));
    USER_STEP(user.click(w, "ResetBtn"));
    QCOMPARE(w.ZmDsply->text(), QStringLiteral(" 1X"));
    // The keypad moves the cursor, also from the standards list.
    const int column = w.tool().cursorColumn();
    USER_STEP(user.key(w.StdsBox, Qt::Key_6, Qt::KeypadModifier));
    USER_STEP(user.key(&w, Qt::Key_2, Qt::KeypadModifier));
    QCOMPARE(w.tool().cursorColumn(), column + 1);
    QCOMPARE(w.tool().cursorRow(), 201);
    QCOMPARE(w.tool().selected(), static_cast<int>(ranks.front().index));

    // The line table follows the cursor; its help explains the line.
    USER_STEP(user.choose(w, {"Lines", "Spectral Line Table"}));
    QVERIFY(w.linesList() && w.linesList()->isVisible());
    const int kColumn = static_cast<int>(std::lround((3933.7 - w.tool().start()) / w.tool().step()));
    USER_STEP(user.click(w.SpDisplay, QPoint(SpDisplayWidget::Left + kColumn, SpDisplayWidget::Top + 200)));
    QListWidget* lines = w.linesList()->LinesBox;
    QVERIFY(lines->currentRow() >= 0);
    QVERIFY(lines->currentItem()->text().endsWith(QStringLiteral("Ca II K")));
    // A double click on the line's row opens its help.
    USER_STEP(user.openRow(*w.linesList(), "LinesBox", lines->currentItem()->text()));
    QVERIFY(w.linesList()->help()->isVisible());
    QCOMPARE(w.linesList()->help()->HelpBox->item(0)->text(), QStringLiteral(" * Ca II K *"));
    QVERIFY(w.linesList()->help()->HelpBox->count() > 4);
    Shot(w.linesList(), "line_table");
    Shot(w.linesList()->help(), "line_help");

    // Picking H-delta in the table puts the cursor on it.
    USER_STEP(user.pickRow(*w.linesList(), "LinesBox", QStringLiteral("H-delta")));
    QVERIFY(std::fabs(w.tool().lineWavelength() - 4101.74) < 0.01);
    QCOMPARE(w.tool().cursorRow(), CentreBaseline);

    // The equivalent width of H-delta on the unknown (centre panel).
    USER_STEP(user.choose(w, {"Lines", "Line Equivalent Width..."}));
    QVERIFY(w.ewControl()->isVisible());
    QVERIFY(w.measure().measuring());
    const int c = w.tool().cursorColumn();
    const auto shoulder = [&](int dx) {
        const ViewSamples v = SampleView(*w.tool().unknown(), w.tool().start(), w.tool().step());
        const int y = CentreBaseline - static_cast<int>(std::lround(100 * v.values[static_cast<std::size_t>(c + dx)]));
        return user.rightClick(w.SpDisplay, QPoint(SpDisplayWidget::Left + c + dx, SpDisplayWidget::Top + y));
    };
    USER_STEP(shoulder(-12));
    USER_STEP(shoulder(12));
    QVERIFY(w.measure().left().set() && w.measure().right().set());
    Shot(&w, "classify_ew_marks");
    USER_STEP(user.click(*w.ewControl(), "OkBtn"));
    QVERIFY(!w.measure().measuring());
    QVERIFY(w.ewDisplay() && w.ewDisplay()->isVisible());
    QCOMPARE(w.ewDisplay()->ListBox1->item(2)->text(), QStringLiteral("Spectrum Name: Star 7"));
    QVERIFY(w.ewDisplay()->ListBox1->item(8)->text().startsWith(QStringLiteral("Line Equivalent Width: ")));
    {
        // The width, the last row, in view without scrolling.
        QListWidget* rows = w.ewDisplay()->ListBox1;
        QVERIFY(rows->viewport()->rect().contains(rows->visualItemRect(rows->item(8))));
        QVERIFY(rows->viewport()->rect().contains(rows->visualItemRect(rows->item(0))));
    }
    Shot(w.ewDisplay(), "ew_result");
    const EwResult first = w.measure().result();

    // The same shoulders again, the second after zooming in twice, as the
    // dialog invites: the left one keeps the level it was marked at, the
    // right one is read in its own view. The dialog's own order this time:
    // start, then the left button on the line.
    USER_STEP(user.choose(w, {"Lines", "Line Equivalent Width..."}));
    USER_STEP(user.click(w.SpDisplay, QPoint(SpDisplayWidget::Left + c + 1, SpDisplayWidget::Top + 200)));
    const Extended clicked = w.tool().cursorWavelength();
    USER_STEP(shoulder(-12));
    const Extended rightAt = w.tool().start() + (c + 12) * w.tool().step();
    USER_STEP(user.click(w, "ZmInBtn"));
    USER_STEP(user.click(w, "ZmInBtn"));
    const int cz = w.tool().cursorColumn();
    const int rz = static_cast<int>(std::lround((rightAt - w.tool().start()) / w.tool().step()));
    QVERIFY(rz > cz && rz < DisplayWidth);
    {
        const ViewSamples v = SampleView(*w.tool().unknown(), w.tool().start(), w.tool().step());
        const int y = CentreBaseline - static_cast<int>(std::lround(100 * v.values[static_cast<std::size_t>(rz)]));
        USER_STEP(user.rightClick(w.SpDisplay, QPoint(SpDisplayWidget::Left + rz, SpDisplayWidget::Top + y)));
    }
    QVERIFY(w.measure().right().set());
    // The left mark, made at 1X, is drawn at its wavelength in this view.
    QCOMPARE(w.measure().Place(w.measure().left()).column,
             static_cast<int>(std::lround((w.measure().left().wavelength - w.tool().start()) / w.tool().step())));
    Shot(&w, "classify_ew_zoomed");
    USER_STEP(user.click(*w.ewControl(), "OkBtn"));
    QVERIFY(!w.measure().measuring());
    const EwResult second = w.measure().result();
    QCOMPARE(second.leftWavelength, first.leftWavelength);
    QCOMPARE(second.leftIntensity, first.leftIntensity);
    QCOMPARE(second.rightWavelength, rightAt);
    const Extended largest = SampleView(*w.tool().unknown(), w.tool().start(), w.tool().step()).largest;
    QVERIFY(std::fabs(second.rightIntensity - w.tool().unknown()->ValueOr0(rightAt)) <= largest / 100);
    // A pixel's difference in a shoulder's level is all that parts the two widths.
    QVERIFY2(std::fabs(second.width - first.width) < 0.1 * std::fabs(first.width),
             qPrintable(QStringLiteral("%1 against %2 at 1X").arg(double(second.width)).arg(double(first.width))));
    QCOMPARE(w.ewDisplay()->ListBox1->item(5)->text(),
             QStringLiteral("Line Center:    ") + QString::fromStdString(FixedStr(clicked, 2)) + QStringLiteral("  Intensity: ") +
                 QString::fromStdString(FixedStr(w.tool().unknown()->ValueOr0(clicked), 4)));
    QCOMPARE(w.ewDisplay()->ListBox1->item(0)->text(),
             QStringLiteral("(Units are Angstroms.  Intensities are the spectrum's stored values)"));
    USER_STEP(user.click(w, "ResetBtn"));

    // Classification Results: the entry, the dialog, the notice.
    b.typedType = "F2V";
    USER_STEP(user.choose(w, {"File", "Classification Results"}));
    const auto entries = b.results->Entries();
    QCOMPARE(entries.size(), std::size_t(1));
    QCOMPARE(entries[0].objectId, std::string("Star 7"));
    QCOMPARE(SpTypeText(entries[0].spType), std::string("F2V"));
    QCOMPARE(b.fake.dialogs.messages.back().caption, std::string("Classification Saved"));
    Shot(&w, "classify");
    // The spectral range dialog opened from here closes with the window.
    QDialog range(&w);
    range.setWindowTitle(QStringLiteral("Spectrometer Wavelength Range"));
    w.showRange = [&range] { range.show(); };
    w.rangeDialog = [&range]() -> QWidget* { return &range; };
    USER_STEP(user.choose(w, {"Display", "Spectral Range..."}));
    QVERIFY(range.isVisible());
    USER_STEP(user.choose(w, {"File", "Exit Classify Spectra"}));
    QVERIFY(!w.isVisible());
    QVERIFY(!w.linesList()->isVisible());
    QVERIFY(!range.isVisible());
}

void SpToolsWinTest::measureAGalaxyAndRecordItsZ() {
    Bench& b = *bench_;
    test::UserDriver& user = b.user;
    b.Copy("SPECTRA/GALAXIES/NGC4486B.CSP", "Lab2_NGC 4486B.CSP");
    TSpectrumEngine w(b.services, b.opts, {}, b.links);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Toval Spectrum Measuring Engine"));
    QVERIFY(w.Help1->isEnabled());  // MeasHlp.LST of the options
    QCOMPARE(w.IDText->text(), QStringLiteral("(no spectrum loaded)"));
    QVERIFY(!w.RecordZ1->isEnabled());
    QVERIFY(!w.ZScroll->isEnabled());

    b.chooser.answers.push_back(b.users.file("Lab2_NGC 4486B.CSP"));
    USER_STEP(user.choose(w, {"File", "Load Saved Spectrum..."}));
    QCOMPARE(w.IDText->text(), QStringLiteral("NGC 4486B"));
    QVERIFY(w.RecordZ1->isEnabled());

    bool chooserSeen = false;
    user.whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<TFileSelectList1*>(modal);
        QVERIFY(d);
        chooserSeen = true;
        QCOMPARE(d->windowTitle(), QStringLiteral("Select Lines for Z Measurement"));
        QCOMPARE(d->ListBox1->count(), 3);
        USER_STEP(user.pickRow(*d, "ListBox1", d->ListBox1->item(0)->text()));
        USER_STEP(user.choose(*d, {"Select"}));
    });
    USER_STEP(user.choose(w, {"Comparison Spectrum", "Select..."}));
    QVERIFY(chooserSeen);
    QVERIFY(w.ZScroll->isEnabled());
    QVERIFY(!w.engine().lines().lines().empty());
    QCOMPARE(w.ZDsply->text(), QStringLiteral("0.000"));

    // Move the slider until the absorption lines sit deepest in the spectrum.
    const SpectrumTable& t = *w.engine().spectrum();
    auto depth = [&] {
        Extended sum = 0;
        for (const ComparisonLine& l : w.engine().lines().lines()) {
            if (l.shifted < t.start() + 60 || l.shifted > t.end() - 60) continue;
            Extended around = 0;
            for (int d = -60; d <= 60; d += 4) around += t.ValueOr0(l.shifted + d);
            sum += t.ValueOr0(l.shifted) / (around / 31) - 1;
        }
        return sum;
    };
    int best = 0;
    Extended deepest = std::numeric_limits<Extended>::infinity();
    for (int p = -30; p <= 30; ++p) {
        USER_STEP(user.slide(w, "ZScroll", p));
        if (const Extended d = depth(); d < deepest) {
            deepest = d;
            best = p;
        }
    }
    USER_STEP(user.slide(w, "ZScroll", best));
    QVERIFY(std::fabs(w.engine().z() - 0.005080) < 0.002);
    QVERIFY(!w.ZDsply->text().isEmpty());
    QCOMPARE(w.ExpDsply->text(), QStringLiteral("-3"));
    QCOMPARE(w.CzDsply->text(), QString::fromStdString(FixedStr(w.engine().z() * 299792.458L, 0)));
    QVERIFY(w.FineLbl->font().bold() && !w.CrsLbl->font().bold());  // the step the toggle selects
    Shot(&w, "measure");

    // The keypad moves the cursor, which starts at the plot's lower left.
    USER_STEP(user.key(&w, Qt::Key_6, Qt::KeypadModifier));
    USER_STEP(user.key(&w, Qt::Key_6, Qt::KeypadModifier));
    USER_STEP(user.key(&w, Qt::Key_8, Qt::KeypadModifier));
    QCOMPARE(w.engine().cursorX(), PlotLeft + 1);
    QCOMPARE(w.engine().cursorY(), PlotBottom - 1);
    QCOMPARE(w.IntDsply->text(), QStringLiteral("0.005"));
    // A held key: the press moves once, MeasTimer repeats after 500 ms, then every 50 ms.
    USER_STEP(user.keyDown(&w, Qt::Key_6, Qt::KeypadModifier));
    QCOMPARE(w.MeasTimer->interval(), 500);
    USER_STEP(user.keyDown(&w, Qt::Key_4, Qt::KeypadModifier));  // ignored while 6 repeats
    w.MeasTimerTimer();
    w.MeasTimerTimer();
    QCOMPARE(w.MeasTimer->interval(), 50);
    QCOMPARE(w.engine().cursorX(), PlotLeft + 4);
    USER_STEP(user.keyUp(&w, Qt::Key_6, Qt::KeypadModifier));
    QVERIFY(!w.MeasTimer->isActive());

    // Reset keeps Z; coarse moves ten times as far.
    const Extended z = w.engine().z();
    USER_STEP(user.click(w, "ZRstBtn"));
    QCOMPARE(w.ZScroll->value(), 0);
    QCOMPARE(w.engine().z(), z);

    b.typedType.clear();
    USER_STEP(user.choose(w, {"File", "Record Measurements..."}));
    const auto entries = b.results->Entries();
    QCOMPARE(entries.size(), std::size_t(2));
    QCOMPARE(entries[1].objectId, std::string("NGC 4486B"));
    QVERIFY(std::fabs(entries[1].z - 0.00508) < 0.002);
    QCOMPARE(b.fake.dialogs.messages.back().caption, std::string("Z Measurement Saved"));

    // Clear: no lines, Z back to 0, the controls off.
    USER_STEP(user.choose(w, {"Comparison Spectrum", "Clear"}));
    QVERIFY(w.engine().lines().lines().empty());
    QCOMPARE(w.engine().z(), Extended(0));
    QVERIFY(!w.ZScroll->isEnabled());
    USER_STEP(user.choose(w, {"File", "Exit Spectrum Measuring"}));
    QVERIFY(!w.isVisible());
}

void SpToolsWinTest::measuringReadoutsAndTraceTellOnlyWhatIsThere() {
    Bench& b = *bench_;
    test::UserDriver& user = b.user;
    // A spectrum of 4000-4550 A: the view runs to 4600 A.
    std::string text = "'Short' 0.0\r\n";
    for (int w = 4000; w <= 4550; w += 2) text += std::to_string(w) + ".00 0.800000\r\n";
    test::WriteAll(b.users.file("Lab2_Short.CSP"), std::vector<std::uint8_t>(text.begin(), text.end()));
    TSpectrumEngine w(b.services, b.opts, {}, b.links);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    b.chooser.answers.push_back(b.users.file("Lab2_Short.CSP"));
    USER_STEP(user.choose(w, {"File", "Load Saved Spectrum..."}));
    QCOMPARE(w.engine().fullHigh(), Extended(4600));
    // No trace past the last channel, where a drop to 0 would read as a line.
    const QImage shown = w.Display1->grab().toImage();
    const int last = w.engine().ColumnOf(4550);
    int yellowPast = 0, yellowBefore = 0;
    for (int x = PlotLeft + 1; x <= PlotRight; ++x)
        for (int y = PlotTop; y <= PlotBottom; ++y)
            if (shown.pixelColor(x, y) == QColor(255, 255, 0)) (x > last + 1 ? yellowPast : yellowBefore)++;
    QVERIFY(yellowBefore > 400);
    QCOMPARE(yellowPast, 0);
    Shot(&w, "measure_short");

    // A click reads its wavelength; zooming moves what lies under the cursor,
    // so the readouts go blank until the next cursor action.
    const int x = w.engine().ColumnOf(4450);
    USER_STEP(user.click(w.Display1, QPoint(x, 60)));
    QCOMPARE(w.LmdaDsply->text(), QString::fromStdString(FixedStr(w.engine().WavelengthAt(x), 1)));
    QCOMPARE(w.IntDsply->text(), QStringLiteral("0.800"));
    user.whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<TSpecDsplyRngDlg*>(modal);
        QVERIFY(d);
        USER_STEP(user.slide(*d, "MinLmdaScr", 2));
        USER_STEP(user.click(*d, "OKBtn"));
    });
    USER_STEP(user.click(w, "ZoomBtn"));
    QCOMPARE(w.engine().viewLow(), Extended(4200));
    QVERIFY(w.LmdaDsply->text().isEmpty());
    QVERIFY(w.IntDsply->text().isEmpty());
    USER_STEP(user.click(w.Display1, QPoint(x, 60)));
    QCOMPARE(w.LmdaDsply->text(), QString::fromStdString(FixedStr(w.engine().WavelengthAt(x), 1)));
    USER_STEP(user.click(w, "LftBtn"));
    QVERIFY(w.LmdaDsply->text().isEmpty());
    USER_STEP(user.choose(w, {"File", "Exit Spectrum Measuring"}));
}

void SpToolsWinTest::bothEntriesAreInTheResultsList() {
    // The list as the results window shows it: the classified star and the galaxy's Z.
    bench_->results->ShowAll();
    std::vector<std::string> ids;
    for (const auto& e : bench_->results->Entries()) ids.push_back(e.objectId);
    QCOMPARE(ids, (std::vector<std::string>{"Star 7", "NGC 4486B"}));
    const auto& lines = bench_->results->lines();
    QVERIFY(lines.size() >= 3);
    QVERIFY(lines[1].find("Star 7") != std::string::npos && lines[1].find("F2V") != std::string::npos);
    QVERIFY(lines[2].find("NGC 4486B") != std::string::npos);
}

QTEST_MAIN(SpToolsWinTest)
#include "SpToolsWinTest.moc"
