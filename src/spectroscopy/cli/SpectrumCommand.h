#pragma once
namespace qnr::tool { class Registry; }

namespace qnr::spectroscopy {
// qnrtool spectrum: the spectrometer's recording of the object in the slit.
void RegisterSpectrumCommand(tool::Registry& registry);
}  // namespace qnr::spectroscopy
