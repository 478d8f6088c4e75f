#pragma once
// The data tree's ZAMS table, read from the source tree.
#include <fstream>
#include <optional>
#include <sstream>

#include "analysis/Zams.h"

namespace qnr::analysis::test {

inline std::optional<ZamsTable> BundledZams() {
    std::ifstream in(QNR_DATA_FOLDER "/ZAMS.DAT");
    std::stringstream text;
    text << in.rdbuf();
    return ParseZamsTable(text.str());
}

}  // namespace qnr::analysis::test
