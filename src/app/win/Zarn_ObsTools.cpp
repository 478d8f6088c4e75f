// The main window's help and results: the shared help dialogs and the
// observational results window.
#include <QAction>
#include <QMouseEvent>
#include <QPainter>

#include "analysis/win/AnalysisForm.h"
#include "app/win/Zarn_Obs.h"
#include "catalogs/SkyCatalogs.h"
#include "catalogs/win/OrbRptForm.h"
#include "help/Helplst.h"
#include "help/win/HelpLstDlg.h"
#include "help/win/HelpWin.h"
#include "journal/Journal.h"
#include "observatory/win/ObsLab.h"
#include "spectroscopy/Nkd_Eye.h"
#include "spectroscopy/win/NkdEyeDataForm.h"
#include "photometry/RsltsList.h"
#include "photometry/win/Photomtr.h"
#include "photometry/win/RsltsListForm.h"
#include "radio/win/PulsarWindows.h"
#include "reference/win/ReferenceTools.h"

namespace qnr::app {

// Builds, on first use, the main window's shared tools: the help topics list, the results list and
// its window, the analysis window, the journal, the reference tools and the asteroid report, and
// wires the Tools and results menu actions to them. Most of these are held as unique pointers and
// created lazily. Their callbacks read `telescope_`, `photometer_`, `results_` or `pulsarWindows_`
// when called, so a window set later is still seen. The dome sky is computed by a `NakedEyeSky`
// and drawn into the slit, where a right-button press and release picks a star to mark and
// describe. The destructor calls `SetBusy(false)` until `busy_` falls to zero, undoing every
// outstanding busy request.
TEnvironment1::~TEnvironment1() {
    while (busy_ > 0) SetBusy(false);
}

// Only the pointers are stored. The results window, analysis window, reference tools and asteroid
// report copy them when first made, so a dialog set after that is not seen by them.
void TEnvironment1::SetSharedDialogs(help::THelpLstDlg* chooser, help::THelpWin* viewer,
                                     help::TGetSrchStrDlg* search) {
    helpChooser_ = chooser;
    helpViewer_ = viewer;
    search_ = search;
}

void TEnvironment1::ShowHelpTopics() {
    // Without both the chooser and the viewer nothing is shown, and the list is not loaded.
    if (!helpChooser_ || !helpViewer_) return;
    // The list is read when first asked for, and again after the options named another.
    const std::string path = opts().programFolder + opts().mainHelpList;
    // The folder and list name are joined into one key, so a change to either option makes the
    // next call reload the list.
    if (!mainHelpList_ || mainHelpPath_ != path) {
        mainHelpList_ = help::LoadWindowHelpList(opts().programFolder, opts().mainHelpList, services_);
        mainHelpPath_ = path;
    }
    // A failed load leaves `mainHelpList_` null, so the next call tries the load again.
    if (!mainHelpList_) return;  // what was missing has been said
    help::ShowHelpTopics(mainHelpList_.get(), opts().programFolder, *helpChooser_, *helpViewer_, this);
}

void TEnvironment1::ShowHelpFile(const std::string& title, const std::string& path) {
    if (helpViewer_) help::ShowHelpFile(title, path, *helpViewer_, this);
}

void TEnvironment1::PreloadHotList() {
    if (telescope_) telescope_->hotList().LoadAtRun();
}

journal::Journal& TEnvironment1::journal() {
    // The users folder is passed as a function that reads the options when it is called, not as a
    // fixed string.
    if (!journal_)
        journal_ = std::make_unique<journal::JournalFile>(services_, [this] { return std::string(opts().usersFolder); });
    return *journal_;
}

photometry::ResultsList& TEnvironment1::results() {
    if (!results_) {
        // Made on the first call from any caller; the three callbacks are attached only then.
        results_ = std::make_unique<photometry::ResultsList>(services_, opts());
        // The first OK of "Observational Data" offers the list to the group.
        results_->onDisplayEnabled = [this] { exercise_.EnableItem("DisplayPrintSave1", true); };
        // A line renamed in the list stays the line of the photometer's star.
        results_->onRenamed = [this](const std::string& from, const std::string& to) {
            // With no photometer yet, the rename is not passed on.
            if (photometer_) photometer_->photometer().LineRenamed(from, to);
        };
        results_->onEntriesChanged = [this] {
            // Only an analysis window that already exists is told; one made later reads the
            // entries itself.
            if (analysis_) analysis_->ResultsChanged();
        };
    }
    return *results_;
}

photometry::RsltsListForm1& TEnvironment1::resultsWindow() {
    if (!resultsWindow_) {
        // Calling `results()` creates the list if needed. `search_` is whatever `SetSharedDialogs`
        // had stored by this first call, possibly null.
        resultsWindow_ = std::make_unique<photometry::RsltsListForm1>(results(), *services_.dialogs, search_, this);
        resultsWindow_->setWindowFlag(Qt::Window);
        // While the window is shown its menu item is visible and "DisplayPrintSave1" is disabled;
        // closing reverses both.
        resultsWindow_->onShown = [this] {
            exercise_.ShowItem("SpRsltsWin", true);
            exercise_.EnableItem("DisplayPrintSave1", false);
        };
        resultsWindow_->onClosed = [this] {
            exercise_.ShowItem("SpRsltsWin", false);
            exercise_.EnableItem("DisplayPrintSave1", true);
        };
    }
    return *resultsWindow_;
}

analysis::TAnalysisForm& TEnvironment1::analysisWindow() {
    if (!analysis_) {
        analysis::AnalysisLinks links;
        // These read `results_` and `pulsarWindows_` at call time and give an empty list when
        // either is absent, so opening the analysis window does not create the results list.
        links.results = [this] { return results_ ? results_->Entries() : std::vector<photometry::ObsResult>{}; };
        links.measurements = [this] {
            return pulsarWindows_ ? pulsarWindows_->measurements() : std::vector<std::string>{};
        };
        // The folders and help dialogs are copied now; later option changes do not reach this
        // window.
        links.programFolder = opts().programFolder;
        links.userFolder = opts().usersFolder;
        links.helpChooser = helpChooser_;
        links.helpViewer = helpViewer_;
        links.printTitle = [this] {
            const LoginRecord& login = exercise_.loginRecord();
            // The print title uses only the first name in the login record.
            return "Zarn \"Quenara\" Analysis - " + (login.names[0]);
        };
        analysis_ = std::make_unique<analysis::TAnalysisForm>(services_, std::move(links), this);
        analysis_->setWindowFlag(Qt::Window);
    }
    return *analysis_;
}

bool TEnvironment1::AsteroidDataFor(double dayNumber) {
    // The list of observable asteroids is rebuilt for every new date.
    return catalogs_ && catalogs_->SetObservationDate(dayNumber);
}

reference::TReferenceTools& TEnvironment1::referenceTools() {
    if (!referenceTools_) {
        reference::ReferenceLinks links;
        // Null when there is no telescope window.
        links.hotList = [this]() -> observatory::HotListEditor* { return telescope_ ? &telescope_->hotList() : nullptr; };
        links.telescopePointing = [this]() -> std::optional<std::pair<double, double>> {
            // A pointing is offered only when the telescope window exists, has a pointing and its
            // mount is tracking.
            if (!telescope_ || !telescope_->hasPointing() || !telescope_->mount().tracking()) return std::nullopt;
            return std::pair<double, double>(static_cast<double>(telescope_->mount().rightAscension()),
                                             static_cast<double>(telescope_->mount().declination()));
        };
        links.printIdentity = [this] {
            const LoginRecord& login = exercise_.loginRecord();
            return help::PrintIdentity{login.names, login.table};
        };
        referenceTools_ = std::make_unique<reference::TReferenceTools>(services_, opts(), std::move(links), this);
        referenceTools_->SetSharedDialogs(helpChooser_, helpViewer_, search_);
    }
    return *referenceTools_;
}

void TEnvironment1::ComputeDomeSky() {
    if (!telescope_) return;
    // The naked-eye sky is made on the first call.
    if (!nakedEye_) nakedEye_ = std::make_unique<NakedEyeSky>(services_, opts().programFolder);
    std::optional<DomePointing> pointing;
    if (telescope_->hasPointing())
        pointing = DomePointing{telescope_->mount().rightAscension(), telescope_->mount().declination()};
    Site site;
    site.latitude = opts().siteLatitude;
    site.eastLongitude = opts().siteLongitude;
    // Cleared before computing because a marked index refers to the star list of the previous
    // computation.
    markedStar_.reset();
    if (nakedEye_->Compute(site, exercise_.ObservationNow().JulianDate(), pointing))
        nakedEye_->Render();
    else
        nakedEye_ = std::make_unique<NakedEyeSky>(services_, opts().programFolder);  // no stars: a dark slit
    Repaint();
}

void TEnvironment1::DrawDomeSky(QPainter& painter, QRect box) {
    if (!nakedEye_ || !nakedEye_->hasPicture()) return;
    const Raster& r = nakedEye_->picture();
    // The raster's pixels are shown as they are, without a copy.
    const QImage image(reinterpret_cast<const uchar*>(r.pixels.data()), r.width, r.height, r.width * 4,
                       QImage::Format_RGB32);
    painter.drawImage(box, image);
    // The bounds check skips an index that no longer fits the star list.
    if (markedStar_ && *markedStar_ < nakedEye_->stars().size()) {
        const NakedEyeSelected& s = nakedEye_->stars()[*markedStar_];
        // The y position is scaled by 1.01. For a star at (100, 200) in a box whose top left is
        // (118, 1), `at` is (218, 203), and the 15-pixel square spans (211, 196) to (225, 210).
        const QPoint at(box.left() + static_cast<int>(std::nearbyint(s.x)),
                        box.top() + static_cast<int>(std::nearbyint(1.01 * s.y)));
        painter.setPen(QPen(QColor(0, 220, 0), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(at - QPoint(7, 7), QSize(15, 15)));
    }
}

void TEnvironment1::IdentifyDomeStar(QPoint press, QPoint release) {
    if (panel_.domeState() != DomeState::Open || !nakedEye_ || !nakedEye_->hasPicture()) return;
    // With a 476 by 356 display, the slit spans x 118 to 357 and y 1 to 305. Both the press and
    // the release must fall inside it.
    const QRect slit(DisplayWidth / 2 - 120, 1, 240, DisplayHeight - 51);
    if (!slit.contains(press) || !slit.contains(release)) return;
    // `Identify` takes coordinates relative to the slit's top left.
    const QPoint at = release - slit.topLeft();
    markedStar_ = nakedEye_->Identify(at.x(), at.y());
    // When no star is found the mark is cleared, and there is neither a repaint nor a data form.
    if (!markedStar_) return;
    Repaint();
    // The star data form is made on the first successful identification.
    if (!starData_) starData_ = std::make_unique<TNkdEyeDataForm>(this);
    starData_->ShowStar(nakedEye_->stars()[*markedStar_]);
}

bool TEnvironment1::eventFilter(QObject* watched, QEvent* event) {
    // Right-button presses and releases on the display are consumed. `rightPress_` starts at (-1,
    // -1), outside the slit, so a release with no recorded press identifies nothing.
    if (watched == CRT1 && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            if (event->type() == QEvent::MouseButtonPress)
                rightPress_ = mouse->position().toPoint();
            else
                IdentifyDomeStar(rightPress_, mouse->position().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TEnvironment1::ConnectResultsMenu() {
    // At the end of the exercise an unsaved list is offered for saving.
    exercise_.SetCloseQueryStep(RecordKeeper::Results, {[this] { return !results_ || results_->EndQuery(); }, {}});
    // Each action is found by object name; a missing action is left unconnected.
    if (auto* a = findChild<QAction*>(QStringLiteral("AsteroidList1")))
        connect(a, &QAction::triggered, this, [this] {
            // The report needs the catalogs and their asteroid list.
            if (!catalogs_ || !catalogs_->asteroids()) return;
            if (!asteroidReport_) {
                asteroidReport_ = std::make_unique<catalogs::TOrbRptForm1>(services_, opts(), search_, this);
                asteroidReport_->setWindowFlag(Qt::Window);
                // The hot list is linked only if the telescope window exists when the report is
                // first made.
                if (telescope_) asteroidReport_->orbitReport().SetHotList(&telescope_->hotList());
            }
            asteroidReport_->ShowList(*catalogs_->asteroids());
        });
    if (auto* a = findChild<QAction*>(QStringLiteral("ClusterData1")))
        connect(a, &QAction::triggered, this, [this] { referenceTools().ClusterData(); });
    if (auto* a = findChild<QAction*>(QStringLiteral("QSOList1")))
        connect(a, &QAction::triggered, this, [this] { referenceTools().QSOList(); });
    if (auto* a = findChild<QAction*>(QStringLiteral("AnalyzeResults1")))
        connect(a, &QAction::triggered, this, [this] { analysisWindow().ShowOnCurrentData(); });
    if (auto* a = findChild<QAction*>(QStringLiteral("DisplayPrintSave1")))
        connect(a, &QAction::triggered, this, [this] { resultsWindow().ShowAll(); });
    if (auto* a = findChild<QAction*>(QStringLiteral("LoadSavedData1")))
        connect(a, &QAction::triggered, this, [this] {
            // The window says "Data was not loaded." itself when nothing loads.
            if (resultsWindow().LoadSavedData()) exercise_.EnableItem("DisplayPrintSave1", true);
        });
    if (auto* a = findChild<QAction*>(QStringLiteral("SpRsltsWin")))
        connect(a, &QAction::triggered, this, [this] {
            // This only restores and raises an existing results window; it never creates one.
            if (resultsWindow_) {
                resultsWindow_->showNormal();
                resultsWindow_->raise();
            }
        });
}

}  // namespace qnr::app
