#pragma once
// Walks help lists and opens every topic they name the way the help viewer
// does, so that a missing file, a missing topic or a topic the viewer would
// call empty is found before a student asks for it.
#include <string>
#include <vector>

#include "platform/Services.h"

namespace qnr::help {

struct HelpCheckReport {
    std::vector<std::string> lists;    // the list files read
    std::vector<std::string> absent;   // named lists that are not in the folder
    int topics = 0;
    std::vector<std::string> missing;  // "LIST: TOPIC" for each topic that does not open
    std::vector<std::string> broken;   // "LIST: TOPIC -> LINE" for related topics not in the list
};

// The topics of each named list in `folder` (names resolved without regard to
// case; a name given twice is read once). A topic is missing when its file
// cannot be read, a several-topic file does not hold it, or the viewer would
// find no line wider than its 200 pixels (about 28 characters).
HelpCheckReport CheckHelpLists(const std::string& folder, const std::vector<std::string>& listNames,
                               platform::FileSystem& files);

}  // namespace qnr::help
