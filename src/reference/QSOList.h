#pragma once
// The quasar lists: every quasar of the QSO catalog to a magnitude limit,
// sorted by V, by redshift either way or by right ascension, as an object
// list report whose entries can go to the hot list.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"
#include "astro/LinkLst.h"
#include "catalogs/ExtendedObjects.h"
#include "catalogs/ObjctLst.h"
#include "platform/Services.h"

namespace qnr::reference {

enum QSOSort : std::uint8_t { QSOByV = 0, QSOByZUp = 1, QSOByZDown = 2, QSOByRA = 3 };

struct QSOListRequest {
    Single limit = 0;  // 0: not chosen yet, shown as 20
    std::uint8_t sort = QSOByV;
};

class QSOSortedList final : public SortableLinkList<QuasarRecord> {
public:
    explicit QSOSortedList(std::uint8_t sort) : sort_(sort) {}
    bool Greater(const QuasarRecord& a, const QuasarRecord& b) const override;
    std::vector<QuasarRecord> Entries() const;

private:
    std::uint8_t sort_;
};

// "Options for QSO List " without its window.
class QSODialogModel {
public:
    // Outside Edit Mode only the magnitude order is offered.
    void Activate(QSOListRequest& request, bool editMode);
    // False after "Invalid Magnitude Limit" (the dialog stays open); the sort is taken either way.
    bool Ok(platform::Dialogs& dialogs, QSOListRequest& request) const;

    std::string magnitude;
    int sortIndex = QSOByV;
    bool sortEnabled = false;
};

// 'QSO 1             12 29 06.7   +02 03 09   0.158   12.86   +0.21   (-0.85)  '
std::string QSOLine(const QuasarRecord& q, bool editMode);

class QSOReport final : public catalogs::ObjectListReport {
public:
    QSOReport(platform::Services& services, const app::OptsRec& opts);

    // Reads the catalog into the list of the request's sort and builds the
    // lines. False, after the message, when the catalog cannot be read: the
    // lines stay, the entries are gone.
    bool Run(const QSOListRequest& request);

    bool FormatforHotList(int index, observatory::ObjctDat& entry) override;
    std::uint8_t sort() const { return sort_; }
    const QSOSortedList& list(std::uint8_t sort) const { return lists_[sort & 3]; }

private:
    std::array<QSOSortedList, 4> lists_{QSOSortedList(0), QSOSortedList(1), QSOSortedList(2), QSOSortedList(3)};
    std::uint8_t sort_ = QSOByV;
};

}  // namespace qnr::reference
