// A group's observing journal as qnrtool grade and journal show read it.
#include "journal/Record.h"
#include "Target.h"

QNR_FUZZ_TARGET(journal) {
    const qnr::journal::JournalContents c =
        qnr::journal::ReadJournalText(std::string(reinterpret_cast<const char*>(data), size));
    // What was read writes back as a line that reads as the same record.
    for (const qnr::journal::Record& r : c.records) {
        const std::string line = qnr::journal::EncodeRecord(r);
        const auto again = qnr::journal::ParseRecordLine(line.substr(0, line.size() - 1));
        if (!again.record || !(*again.record == r)) __builtin_trap();
    }
    return 0;
}
