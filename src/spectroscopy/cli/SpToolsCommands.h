#pragma once
namespace qnr::tool { class Registry; }

namespace qnr::spectroscopy {
// qnrtool classify (standards ranked against a spectrum) and ew (an
// equivalent width between two shoulders).
void RegisterSpectrumToolCommands(tool::Registry& registry);
}  // namespace qnr::spectroscopy
