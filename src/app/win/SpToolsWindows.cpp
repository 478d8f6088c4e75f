/*
 * Builds the spectral classification and spectrum measuring windows and ties them to the main
 * window. Each factory fills a links struct with callbacks that capture the main window by
 * reference, creates the window inside the returned unique_ptr, and gives it a showMain callback
 * that brings the main window forward. WireTool then hooks up the window's Tools command and
 * Window entry. The main window must outlive both tool windows, because every callback reaches it
 * through that reference.
 */
#include "app/win/SpToolsWindows.h"

#include <QAction>

#include "app/Exercise.h"
#include "app/Login.h"
#include "platform/FileSystem.h"
#include "app/win/Zarn_Obs.h"
#include "photometry/RsltsList.h"
#include "photometry/win/RsltsListForm.h"
#include "spectroscopy/win/SpClass.h"
#include "spectroscopy/win/SpecMeas.h"
#include "spectroscopy/win/Spctrmtr.h"

namespace qnr::app {

namespace {

// Recording and lastRecorded go through main when they are called, not when the links are built,
// so they always use the main window's current results window and list.
spectroscopy::ResultsLinks Results(TEnvironment1& main) {
    spectroscopy::ResultsLinks links;
    links.record = [&main](const std::string& id, double time, const std::function<void(photometry::ObsResult&)>& fill) {
        return main.resultsWindow().Record(id, time, fill);
    };
    links.journal = &main.journal();
    links.lastRecorded = [&main] { return main.results().lastRecorded(); };
    return links;
}

// The user's folder, where the spectrometer saves.
std::string UserFolder(TEnvironment1& main) { return platform::WithTrailingSlash(main.opts().usersFolder); }

// Opening a tool disables its command and shows its Window entry; closing
// gives them back.
void WireTool(TEnvironment1& main, QWidget* window, const char* command, const char* entry,
              std::function<void()> open, std::function<void()>& onHidden) {
    // command and entry are raw pointers copied into the lambdas, so they must stay valid as long
    // as the connections do; the string literals the factories pass meet this.
    const auto opened = [&main, command, entry, open] {
        open();
        main.exercise().EnableItem(command, false);
        main.exercise().ShowItem(entry, true);
    };
    // With no action of that object name nothing is connected. Using window as the context object
    // ends the connection when the tool window is destroyed.
    if (auto* a = main.findChild<QAction*>(QLatin1String(command))) QObject::connect(a, &QAction::triggered, window, opened);
    if (auto* a = main.findChild<QAction*>(QLatin1String(entry)))
        QObject::connect(a, &QAction::triggered, window, [window] {
            window->show();
            window->raise();
            window->activateWindow();
        });
    // The lambda is stored into the tool window's own onHidden member, so the command comes back
    // only when the window calls it on hiding.
    onHidden = [&main, command, entry] {
        main.exercise().EnableItem(command, true);
        main.exercise().ShowItem(entry, false);
    };
}

}  // namespace

std::unique_ptr<spectroscopy::TSpClassify> CreateClassifyWindow(platform::Services& services, TEnvironment1& main,
                                                                spectroscopy::TSpectrometer* spectrometer) {
    spectroscopy::ClassifyLinks links;
    links.userFolder = [&main] { return UserFolder(main); };
    auto window = std::make_unique<spectroscopy::TSpClassify>(services, main.opts(), std::move(links), Results(main));
    // Moving the unique_ptr out on return keeps the object's address, so lambdas holding w stay
    // valid while the caller keeps the window.
    spectroscopy::TSpClassify* w = window.get();
    window->showMain = [&main] {
        main.show();
        main.raise();
        main.activateWindow();
    };
    // Without a spectrometer, showRange and rangeDialog stay unset.
    if (spectrometer) {
        window->showRange = [spectrometer] { spectrometer->SpectralRange1Click(); };
        window->rangeDialog = [spectrometer]() -> QWidget* { return spectrometer->rangeDialog(); };
        // The first callback reports whether the classify window is visible; the second shows its
        // tool and redraws it.
        spectrometer->rangeDialog()->SetLiveRange([w] { return w->isVisible(); },
                                                  [w] {
                                                      w->tool().Show();
                                                      w->Redraw();
                                                  });
    }
    WireTool(main, w, "ClassifySpectra1", "SpectWin", [w] { w->OpenFromMain(); }, window->onHidden);
    return window;
}

std::unique_ptr<spectroscopy::TSpectrumEngine> CreateMeasureWindow(platform::Services& services, TEnvironment1& main) {
    spectroscopy::MeasureLinks links;
    links.userFolder = [&main] { return UserFolder(main); };
    // Writes only when the exercise has a log; otherwise the text is dropped.
    links.logComponent = [&main](const std::string& text) {
        if (LogFileObj* log = main.exercise().log()) log->WriteComponent(text);
    };
    auto window = std::make_unique<spectroscopy::TSpectrumEngine>(services, main.opts(), std::move(links), Results(main));
    spectroscopy::TSpectrumEngine* w = window.get();
    window->showMain = [&main] {
        main.show();
        main.raise();
        main.activateWindow();
    };
    WireTool(main, w, "MeasureSpectra1", "MeasWin", [w] { w->OpenFromMain(); }, window->onHidden);
    return window;
}

}  // namespace qnr::app
