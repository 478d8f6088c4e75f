#pragma once
// What a report window shows and offers of its report: lines under a
// caption, searched, printed and saved as displayed. The object-list and the
// information-list reports are each one, so one window piece serves both.
#include <string>
#include <vector>

#include "help/TextLists.h"

namespace qnr::help {

class ListReport {
public:
    virtual ~ListReport() = default;

    virtual const std::vector<std::string>& lines() const = 0;
    virtual const std::string& caption() const = 0;
    // Activation: the search starts afresh.
    virtual void Activate() = 0;
    virtual SearchDialogModel& searchModel() = 0;
    // The line found from `currentLine` on; -1 after "String Not Found".
    virtual int Search(SearchStart start, int currentLine) = 0;
    virtual bool Print() = 0;
    // "As Displayed": every line as a text line.
    virtual bool SaveAsDisplayed() = 0;
    virtual bool printed() const = 0;
    virtual bool saved() const = 0;
};

}  // namespace qnr::help
