#pragma once
// A fixed-size record file (the options files): read whole, its version text
// checked, every field read and the values checked before the caller's
// record takes any; saved with the old file kept as the backup and the new
// one written beside it and renamed into place.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "astro/BinFile.h"
#include "astro/Types.h"
#include "platform/Services.h"

namespace qnr {

// The field kinds both options records store, as a visitor over a record's
// saved fields; each record's visitor adds the kinds only it has.
struct RecordFieldVisitor {
    virtual ~RecordFieldVisitor() = default;
    virtual void text(const std::string& key, std::string& value, std::size_t capacity) = 0;
    virtual void byte(const std::string& key, std::uint8_t& value) = 0;
    virtual void flag(const std::string& key, bool& value) = 0;  // one byte, 0 or 1
    virtual void single(const std::string& key, Single& value) = 0;
    virtual void int32(const std::string& key, std::int32_t& value) = 0;
    virtual void angle(const std::string& key, Extended& radians) = 0;  // 10-byte extended
};

// The common kinds written through the one writer, or read through the one
// reader, for a record's visitor `Visitor` (derived from RecordFieldVisitor),
// which adds its own kinds beside them.
template <class Visitor>
class RecordFieldWriting : public Visitor {
public:
    explicit RecordFieldWriting(RecordWriter& w) : w_(w) {}
    void text(const std::string&, std::string& v, std::size_t capacity) override { w_.text(v, capacity); }
    void byte(const std::string&, std::uint8_t& v) override { w_.u8(v); }
    void flag(const std::string&, bool& v) override { w_.u8(v ? 1 : 0); }
    void single(const std::string&, Single& v) override { w_.single(v); }
    void int32(const std::string&, std::int32_t& v) override { w_.i32(v); }
    void angle(const std::string&, Extended& v) override { w_.extended(v); }

protected:
    RecordWriter& w_;
};

template <class Visitor>
class RecordFieldReading : public Visitor {
public:
    explicit RecordFieldReading(RecordReader& r) : r_(r) {}
    void text(const std::string&, std::string& v, std::size_t capacity) override { v = r_.text(capacity); }
    void byte(const std::string&, std::uint8_t& v) override { v = r_.u8(); }
    void flag(const std::string&, bool& v) override { v = r_.u8() != 0; }
    void single(const std::string&, Single& v) override { v = r_.single(); }
    void int32(const std::string&, std::int32_t& v) override { v = r_.i32(); }
    void angle(const std::string&, Extended& v) override { v = r_.extended(); }

protected:
    RecordReader& r_;
};

struct RecordFileChecks {
    // What the messages call the file ("Options" gives "Options File ...").
    std::string kind;
    // A file larger than this is no such file.
    std::size_t maxBytes = 0;
    // The version text leads the record as text[versionCapacity].
    std::size_t versionCapacity = 0;
    std::function<bool(const std::string& version)> versionMatches;
    platform::Icon obsoleteIcon = platform::Icon::Warning;
    // Reads every field into the caller's copy of the record.
    std::function<void(RecordReader&)> readFields;
    // Reads what the file keeps in spare bytes of its fields, from the whole file.
    std::function<void(const Bytes& file)> readSpare;
    // Bytes left after the last field make the file invalid.
    bool refuseTrailingBytes = false;
    // The first value the copy cannot work with, as the message's sentence.
    std::function<std::optional<std::string>()> problem;
};

// The resolved path when the file was read and every check passed; nullopt
// when it is missing or unreadable (silently) or obsolete, short, damaged or
// holds an unusable value (after its message). Only then may the caller take
// its copy.
std::optional<std::string> ReadRecordFile(platform::Services& services, const std::string& path,
                                          const RecordFileChecks& reading);

// Writes folder + fileName, the existing file first copied to folder +
// backupName. False after "Unable to save <kind>!" when either failed.
// `busy` is on only while the files are copied and written, never under a
// message.
bool SaveRecordFile(platform::Services& services, const std::string& kind, const std::string& folder,
                    const std::string& fileName, const std::string& backupName, const Bytes& record,
                    const std::function<void(bool)>& busy);

}  // namespace qnr
