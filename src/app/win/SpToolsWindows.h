#pragma once
// The spectrum tools of the main window's Tools menu: the classification
// window and the measuring window, linked to the main window's results list,
// log, menus and help, and to the spectrometer's range dialog.
#include <memory>

#include "platform/Services.h"

namespace qnr::spectroscopy {
class TSpClassify;
class TSpectrumEngine;
class TSpectrometer;
}  // namespace qnr::spectroscopy

namespace qnr::app {

class TEnvironment1;

// "Classify Spectra..." shows it; closing it gives the command back.
std::unique_ptr<spectroscopy::TSpClassify> CreateClassifyWindow(platform::Services& services, TEnvironment1& main,
                                                                spectroscopy::TSpectrometer* spectrometer);
// "Measure Spectra..." shows it; each showing is logged.
std::unique_ptr<spectroscopy::TSpectrumEngine> CreateMeasureWindow(platform::Services& services, TEnvironment1& main);

}  // namespace qnr::app
