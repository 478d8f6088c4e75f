#pragma once
namespace qnr::tool { class Registry; }

namespace qnr::analysis {
// qnrtool analyze cmd|hr|hubble|dm: the diagram's fit, and its picture and points.
void RegisterAnalyzeCommand(tool::Registry& registry);
}  // namespace qnr::analysis
