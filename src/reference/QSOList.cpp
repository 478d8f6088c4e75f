#include "reference/QSOList.h"

#include <algorithm>

#include "astro/StringUt.h"
#include "reference/ClstrLst.h"

namespace qnr::reference {

namespace {

constexpr std::size_t MaxQuasarCatalog = 64 << 20;

std::string Colour(Single v, bool assigned) {
    const std::string text = (v >= 0 ? "+" : "") + FixedStr(v, 2);
    return assigned ? "(" + text + ")" : " " + text + " ";
}

}  // namespace

bool QSOSortedList::Greater(const QuasarRecord& a, const QuasarRecord& b) const {
    switch (sort_) {
        case QSOByZUp: return a.Z > b.Z;
        case QSOByZDown: return a.Z < b.Z;
        case QSOByRA: return a.ra > b.ra || (a.ra == b.ra && a.dec > b.dec);
        default: return a.V > b.V;
    }
}

std::vector<QuasarRecord> QSOSortedList::Entries() const {
    auto& self = const_cast<QSOSortedList&>(*this);
    std::vector<QuasarRecord> out;
    self.Reset();
    while (const QuasarRecord* q = self.Next()) out.push_back(*q);
    self.Reset();
    return out;
}

void QSODialogModel::Activate(QSOListRequest& request, bool editMode) {
    sortEnabled = editMode;
    if (!editMode) request.sort = QSOByV;
    if (request.limit == 0) request.limit = 20.0f;
    magnitude = FixedStr(request.limit, 2);
    sortIndex = request.sort;
}

bool QSODialogModel::Ok(platform::Dialogs& dialogs, QSOListRequest& request) const {
    request.sort = static_cast<std::uint8_t>(std::clamp(sortIndex, 0, 3));
    const auto limit = FieldNumber(magnitude);
    if (!limit) {
        dialogs.show("Invalid Magnitude Limit", "Numeric Error!", platform::Icon::Error);
        return false;
    }
    request.limit = static_cast<Single>(*limit);
    return true;
}

std::string QSOLine(const QuasarRecord& q, bool editMode) {
    const AngleParts ra = SplitAngleRounded(q.ra, 1);
    const AngleParts dec = SplitAngleRounded(q.dec, 0);
    std::string line = PadRight(q.name, 18);
    line += ZeroPadded(ra.whole, 2) + " " + ZeroPadded(ra.minutes, 2) + " " + PadLeft(FixedStr(ra.seconds, 1), 4, '0') +
            "   ";
    line += std::string(q.dec < 0 ? "-" : "+") + ZeroPadded(dec.whole, 2) + " " + ZeroPadded(dec.minutes, 2) + " " +
            PadLeft(FixedStr(dec.seconds, 0), 2, '0') + "   ";
    if (editMode) line += PadRight(FixedStr(q.Z, 3), 5) + "   ";
    line += PadLeft(FixedStr(q.V, 2), 5, ' ') + "  ";
    if (editMode) line += Colour(q.BV, q.bvAssigned != 0) + "  " + Colour(q.UB, q.ubAssigned != 0) + "  ";
    return line;
}

QSOReport::QSOReport(platform::Services& services, const app::OptsRec& opts) : ObjectListReport(services, opts) {}

bool QSOReport::Run(const QSOListRequest& request) {
    for (QSOSortedList& l : lists_) l.RemoveAll();
    const std::string path = opts_.programFolder + opts_.qsoCatalog;
    const std::string resolved = services_.files->resolve(path);
    const platform::ReadResult file = services_.files->readFile(resolved, MaxQuasarCatalog);
    if (file.code != 0) {
        services_.dialogs->show("Unable to Open QSO Catalog File!\r\n\r\nFile Name: " + path + "\r\n" +
                                    IOErrorText(file.code),
                                "QSO Catalog File Error!", platform::Icon::Error);
        return false;
    }
    const std::uint8_t sort = request.sort & 3;
    QSOSortedList& list = lists_[sort];
    Single faintest = -2.0f;
    std::vector<QuasarRecord> listed;
    for (const QuasarRecord& q : DecodeQuasarCatalog(file.bytes)) {
        // A damaged record (off the sky, or a value that is not a number) is passed over.
        if (!QuasarRecordUsable(q) || q.V > request.limit) continue;
        listed.push_back(q);
        faintest = std::max(faintest, q.V);
    }
    // Sorted first, stably as the list's own insertion would, so each goes in at the end.
    std::stable_sort(listed.begin(), listed.end(),
                     [&](const QuasarRecord& a, const QuasarRecord& b) { return list.Greater(b, a); });
    for (const QuasarRecord& q : listed) list.InsertSorted(q);
    sort_ = sort;
    SetCaption("Zarn QSO Data");
    SetReportName("QSO Data");
    static const char* const Orders[] = {"magnitude.", "Z(ascending).", "Z(descending).", "RA(ascending)."};
    const std::vector<QuasarRecord> shown = list.Entries();
    const bool edit = opts_.editMode;
    std::vector<std::string> lines;
    lines.push_back(std::to_string(shown.size()) + " QSOs to magnitude " + FixedStr(faintest, 2) + ", sorted by " +
                    Orders[sort]);
    lines.push_back("Positions are J2000.0");
    if (edit) lines.push_back("\"(...)\" indicates an assigned mean color.");
    lines.push_back("");
    lines.push_back(edit ? "Name/ID           Right Ascn. Declination    Z       V      B-V      U-B   "
                         : "Name/ID           Right Ascn. Declination    V   ");
    lines.push_back("                  Hr Mn Sec     \xB0  '  \"");
    const int first = static_cast<int>(lines.size());
    for (const QuasarRecord& q : shown) lines.push_back(QSOLine(q, edit));
    SetReport(std::move(lines), first, static_cast<int>(first + shown.size()) - 1);
    return true;
}

bool QSOReport::FormatforHotList(int index, observatory::ObjctDat& entry) {
    const QuasarRecord* q = lists_[sort_].ItemAt(index);
    if (!q) return false;
    entry.identifier = q->name;
    entry.ra = q->ra;
    entry.dec = q->dec;
    entry.comment.clear();
    return true;
}

}  // namespace qnr::reference
