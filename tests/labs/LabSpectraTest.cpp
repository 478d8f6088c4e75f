// The spectroscopy exercise as a lab group does it, through the menus only:
// on the 1.0 m, record and save the spectrum of the Landolt star SA 104-335
// and of the galaxy M87 from the hot list; classify the star
// against the main-sequence atlas, measure the galaxy's Z against the galaxy
// absorption lines; both entries show in the results list and in the file
// the list saves; the instructor's qnrtool grade of the group's folder marks
// both right from the journal the instruments kept. QNR_GRAB_DIR=folder keeps
// pictures of the last steps.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <cmath>

#include "app/win/Zarn_Obs.h"
#include "astro/StringUt.h"
#include "catalogs/SpType.h"
#include "journal/Journal.h"
#include "journal/cli/JournalCommands.h"
#include "photometry/win/RsltsListForm.h"
#include "spectroscopy/win/SpClass.h"
#include "spectroscopy/win/SpecMeas.h"
#include "spectroscopy/win/Spctrmtr.h"
#include "support/LabSession.h"
#include "support/ToolRun.h"

using namespace qnr;
using platform::Answer;

namespace {

void Grab(QWidget* w, const char* name) {
    if (qEnvironmentVariableIsSet("QNR_GRAB_DIR"))
        w->grab().save(qEnvironmentVariable("QNR_GRAB_DIR") + "/" + name + ".png");
}

// A type's place on the O5 ... M9 sequence in subclasses.
int Subclasses(SpectralTypeCode code) {
    static const int classes[] = {10, 20, 30, 40, 50, 60, 70};  // O B A F G K M
    const int c = code / 1000000, s = (code / 10000) % 100;
    for (int i = 0; i < 7; ++i)
        if (classes[i] == c) return i * 10 + (s == 99 ? 0 : s / 10);
    return -1000;
}

// How deep the comparison lines sit in the spectrum: each line's value
// against the mean 60 A either side (a person sees the markers on the dips).
Extended LineDepth(const spectroscopy::SpectrumEngine& e) {
    const spectroscopy::SpectrumTable& t = *e.spectrum();
    Extended sum = 0;
    for (const spectroscopy::ComparisonLine& l : e.lines().lines()) {
        if (l.shifted < t.start() + 60 || l.shifted > t.end() - 60) continue;
        Extended around = 0;
        for (int d = -60; d <= 60; d += 4) around += t.ValueOr0(l.shifted + d);
        sum += t.ValueOr0(l.shifted) / (around / 31) - 1;
    }
    return sum;
}

}  // namespace

class LabSpectraTest : public QObject {
    Q_OBJECT

private slots:
    void classifyAStarAndMeasureAGalaxy();
};

void LabSpectraTest::classifyAStarAndMeasureAGalaxy() {
    test::LabSession lab(QNR_PROGRAM_FOLDER);
    test::UserDriver& user = lab.user;
    test::FakeDialogs& boxes = lab.fake.dialogs;
    // With names hidden the hot list shows SA 104-335 and M87 by their coordinates.
    QVERIFY(lab.StartOpticalExercise("1.0m Telescope", "06:30:00", "12h 42m 22.00s"));
    const std::size_t started = boxes.messages.size();

    // The star: Go, a hundred timer firings (2000 ticks), Stop, Save.
    QVERIFY(lab.UseInstrument("Spectrometer"));
    auto* sp = lab.shown<spectroscopy::TSpectrometer>();
    QVERIFY2(sp, "the spectrometer window did not come up");
    QVERIFY(sp->spectrometer().target());
    const SpectralTypeCode starType = sp->spectrometer().target()->spType;
    QCOMPARE(sp->spectrometer().target()->kind, 0);
    USER_STEP(user.click(*sp, "GoBtn"));
    for (int i = 0; i < 100; ++i) sp->SpecTimerTimer();
    USER_STEP(user.click(*sp, "StopBtn"));
    QVERIFY2(sp->spectrometer().signalToNoise() > 50,
             qPrintable(QString("S/N %1 after %2 ticks").arg(double(sp->spectrometer().signalToNoise())).arg(sp->spectrometer().ticks())));
    boxes.script({Answer::OK});  // "Confirm Save"
    USER_STEP(user.choose(*sp, {"File", "Save Spectrum"}));
    // With names hidden the file is named for the group and the star's place.
    const std::string starFile = sp->spectrometer().lastSavedPath();
    QVERIFY2(starFile.starts_with(lab.userFolder() + "Qnra-LAB_"), starFile.c_str());
    const QString starLabel = QString::fromStdString(spectroscopy::SavedSpectrumLabel(starFile));
    USER_STEP(user.choose(*sp, {"File", "Exit"}));
    QVERIFY(!sp->isVisible());

    // The galaxy: the slew, the spectrometer again. Only part of M87's light
    // enters the slit; its file has a name of its own (its place).
    QVERIFY(lab.SlewToHotListTarget("12h 30m 49.42s"));
    QVERIFY(lab.UseInstrument("Spectrometer"));
    QVERIFY(sp->isVisible());
    QVERIFY(sp->spectrometer().target());
    QCOMPARE(sp->spectrometer().target()->kind, 1);
    const Extended catalogZ = sp->spectrometer().redshift();
    USER_STEP(user.click(*sp, "GoBtn"));
    for (int i = 0; i < 400; ++i) sp->SpecTimerTimer();
    USER_STEP(user.click(*sp, "StopBtn"));
    QVERIFY2(sp->spectrometer().signalToNoise() > 20,
             qPrintable(QString("S/N %1 after %2 ticks").arg(double(sp->spectrometer().signalToNoise())).arg(sp->spectrometer().ticks())));
    boxes.script({Answer::OK});  // "Confirm Save"
    USER_STEP(user.choose(*sp, {"File", "Save Spectrum"}));
    const std::string galaxyFile = sp->spectrometer().lastSavedPath();
    QVERIFY2(galaxyFile.starts_with(lab.userFolder() + "Qnra-LAB_") && galaxyFile != starFile, galaxyFile.c_str());
    const QString galaxyLabel = QString::fromStdString(spectroscopy::SavedSpectrumLabel(galaxyFile));
    USER_STEP(user.choose(*sp, {"File", "Exit"}));

    // Classify: the saved spectrum, the main-sequence atlas, the standard that matches best.
    USER_STEP(user.choose(lab.main(), {"Tools", "Classify Spectra..."}));
    auto* classify = lab.shown<spectroscopy::TSpClassify>();
    QVERIFY2(classify, "the classification window did not come up");
    user.answerFileDialog(QString::fromStdString(starFile));
    USER_STEP(user.choose(*classify, {"File", "Load Unknown Spectrum", "Saved Spectra (*.CSP)..."}));
    QVERIFY(classify->tool().haveUnknown());
    QCOMPARE(QString::fromStdString(classify->tool().unknownLabel()), starLabel);
    bool atlasChosen = false;
    user.whenModal([&](QWidget* atlas) {
        atlasChosen = user.pickRow(*atlas, "ListBox1", "Main Sequence") &&
                      user.choose(*atlas, {"File", "Open Selection"});
    });
    USER_STEP(user.choose(*classify, {"File", "Atlas of Standard Spectra..."}));
    QVERIFY(atlasChosen);
    QVERIFY(classify->StdsBox->count() > 20);
    // The eye's verdict: the standard whose difference from the unknown is least.
    const auto ranks = classify->tool().Rank();
    QVERIFY(!ranks.empty());
    const QString standard = QString::fromStdString(ranks.front().name);
    USER_STEP(user.pickRow(*classify, "StdsBox", standard));
    QCOMPARE(classify->StdsBox->currentItem()->text(), standard);
    bool typed = false;
    user.whenModal([&](QWidget* form) {
        typed = user.type(*form, "SpEd", QString(standard).remove(' ')) && user.click(*form, "OKBtn");
    });
    USER_STEP(user.choose(*classify, {"File", "Classification Results"}));
    QVERIFY(typed);
    QCOMPARE(boxes.messages.back().caption, std::string("Classification Saved"));
    const SpectralTypeCode classified = ParseSpType(standard.toStdString());
    QVERIFY2(std::abs(Subclasses(classified) - Subclasses(starType)) <= 2,
             qPrintable(standard + " for a star of type " + QString::fromStdString(SpTypeText(starType))));
    Grab(classify, "lab-spectra-classify");

    // Measure: the galaxy's spectrum, the absorption lines, Z by the slider.
    USER_STEP(user.choose(lab.main(), {"Tools", "Measure Spectra..."}));
    auto* measure = lab.shown<spectroscopy::TSpectrumEngine>();
    QVERIFY2(measure, "the measuring window did not come up");
    user.answerFileDialog(QString::fromStdString(galaxyFile));
    USER_STEP(user.choose(*measure, {"File", "Load Saved Spectrum..."}));
    QCOMPARE(measure->IDText->text(), galaxyLabel);
    bool linesChosen = false;
    user.whenModal([&](QWidget* chooser) {
        linesChosen = user.pickRow(*chooser, "ListBox1", "Galaxy Absorption Lines") && user.choose(*chooser, {"Select"});
    });
    USER_STEP(user.choose(*measure, {"Comparison Spectrum", "Select..."}));
    QVERIFY(linesChosen);
    // Along the slider until the markers sit deepest in the spectrum.
    int best = 0;
    Extended deepest = 1e30L;
    for (int p = 0; p <= 100; ++p) {
        USER_STEP(user.slide(*measure, "ZScroll", p));
        if (const Extended d = LineDepth(measure->engine()); d < deepest) {
            deepest = d;
            best = p;
        }
    }
    USER_STEP(user.slide(*measure, "ZScroll", best));
    // A fine step at the full 3700-4700 view is 0.00045 in Z.
    const Extended z = measure->engine().z();
    QVERIFY2(std::fabs(z - catalogZ) < 0.0005,
             qPrintable(QString("Z %1 against the catalog's %2").arg(double(z)).arg(double(catalogZ))));
    bool recorded = false;
    user.whenModal([&](QWidget* form) { recorded = user.click(*form, "OKBtn"); });
    USER_STEP(user.choose(*measure, {"File", "Record Measurements..."}));
    QVERIFY(recorded);
    QCOMPARE(boxes.messages.back().caption, std::string("Z Measurement Saved"));
    Grab(measure, "lab-spectra-measure");

    // The results list shows both; saved as displayed, the file holds both.
    USER_STEP(user.choose(lab.main(), {"Tools", "Observational Results", "Display/Print/Save..."}));
    auto* results = lab.shown<photometry::RsltsListForm1>();
    QVERIFY2(results, "the results list did not come up");
    QStringList shown;
    for (int i = 0; i < results->ListBox1->count(); ++i) shown << results->ListBox1->item(i)->text();
    QCOMPARE(shown.size(), 3);
    QVERIFY2(shown[1].startsWith(starLabel + " ") && shown[1].contains(QString(standard).remove(' ')), qPrintable(shown[1]));
    QVERIFY2(shown[2].startsWith(galaxyLabel + " ") && shown[2].contains(QString::fromStdString(SciStr(z, 4))), qPrintable(shown[2]));
    Grab(results, "lab-spectra-results");
    const std::string saved = lab.userFolder() + "SPECTRA.TXT";
    user.answerFileDialog(QString::fromStdString(saved));
    USER_STEP(user.choose(*results, {"List", "Save Text", "As Displayed..."}));
    QCOMPARE(boxes.messages.back().caption, std::string("Text File Written"));
    QFile file(QString::fromStdString(saved));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines, shown);

    // Nothing said along the way but the questions and notices of these steps.
    QStringList said;
    for (std::size_t i = started; i < boxes.messages.size(); ++i) said << QString::fromStdString(boxes.messages[i].caption);
    QCOMPARE(said, QStringList({"Confirm Save", "Confirm Slew", "Confirm Save", "Classification Saved",
                                "Z Measurement Saved", "Text File Written"}));

    // The journal names what the students never saw: the spectra's catalog objects.
    const journal::FolderJournal kept = journal::ReadFolderJournal(lab.fake.files, lab.userFolder());
    QVERIFY(kept.found);
    QStringList kinds;
    for (const journal::Record& r : kept.contents.records) kinds << QString::fromStdString(r.kind);
    QCOMPARE(kinds, QStringList({"spectrum", "spectrum", "classification", "redshift"}));
    QCOMPARE(kept.contents.records[0].file, starFile);
    QCOMPARE(kept.contents.records[2].source, starFile);
    QCOMPARE(kept.contents.records[3].source, galaxyFile);
    QVERIFY(kept.contents.records[1].object.find("M87") != std::string::npos ||
            kept.contents.records[1].object.find("4486") != std::string::npos);
    // The instructor marks the group's folder: both values right.
    tool::Registry registry;
    journal::RegisterJournalCommands(registry);
    const test::ToolRun graded = test::RunTool(registry, lab.fake.services(), {"grade", lab.userFolder()});
    QVERIFY2(graded.code == 0, graded.err.c_str());
    QVERIFY2(graded.out.find("\nvalues = 2\nright = 2\n") != std::string::npos, graded.out.c_str());
    QVERIFY2(graded.out.find("class_problems = 0\n") != std::string::npos, graded.out.c_str());
}

QTEST_MAIN(LabSpectraTest)
#include "LabSpectraTest.moc"

