#pragma once
// The receiver's recorded data: up to three channels sampled at a fixed
// interval, with the header the receiver writes when a recording starts, and
// their ".PLR" text file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "astro/Expected.h"
#include "astro/Types.h"
#include "platform/FileSystem.h"

namespace qnr::radio {

using RcvrRow = std::array<double, 3>;

struct RcvrDataObj {
    static constexpr int Capacity = 1600;

    std::string name = "No Data";  // at most 40 characters
    std::uint16_t aperture = 0;    // metres
    std::uint8_t slaveCount = 0;   // channels recorded = slaveCount + 1
    std::array<Extended, 3> freq{0, 0, 0};  // MHz
    std::array<Extended, 3> gain{1, 1, 1};
    Extended start = 0;  // Julian Date - 2400000 of the first sample
    Extended dt = 0;     // seconds
    std::vector<RcvrRow> rows;
    bool newData = false, loaded = false, saved = false, bufferFull = false;
    std::string fileName;
    // The catalog name of the pulsar in the beam when the recording started
    // (for the journal; a loaded file has none).
    std::string catalogName;

    // Rows removed; loaded, saved and buffer-full off.
    void Empty();
    // A row after saved or loaded data starts a new recording (the old rows
    // go, the row is kept); beyond the capacity the row is refused and the
    // buffer counts as full.
    void Append(const RcvrRow& row);
    int Count() const { return static_cast<int>(rows.size()); }
    bool HasData() const { return name != "No Data"; }
    int Channels() const { return slaveCount + 1; }

    // The file's text, "\r\n" after each line.
    std::string FileText() const;
    // Writes the file; the I/O code (0 on success). Saved on, name kept.
    int Save(platform::FileSystem& files, const std::string& path);
};

struct PlrLoad {
    int ioCode = 0;          // the open failed
    std::string conversion;  // a header or row did not convert: which line
    bool rowFault = false;   // it was a row: the rows before it were kept
    int keptRows = 0;
    // The message for a file read only in part, empty when it was read whole.
    std::string PartialText(const std::string& path) const;
};

// Parses a ".PLR" text into `into`, which holds the header values kept when
// the file has no header line. The rows read before a bad line stay.
PlrLoad ParsePlrText(const std::string& text, RcvrDataObj& into);
// Loads into a copy of `data` first; `data` takes the file when its header
// was read (loaded and saved on, buffer-full off, the file name kept), with
// the rows up to the first one that does not convert; a bad header, or a bad
// first row, changes nothing.
PlrLoad LoadPlr(platform::FileSystem& files, const std::string& path, RcvrDataObj& data);

// A name a file can carry: path separators, wildcards, quotes, control
// characters and the like become "_"; surrounding spaces and dots go.
std::string SanitizedFileStem(const std::string& text);
// The first 8 characters of the name (or "File"), a "_", and the first
// three-digit number whose file does not exist in folder.
std::string ProposeDataFileName(platform::FileSystem& files, const std::string& folder, const std::string& name);

}  // namespace qnr::radio
