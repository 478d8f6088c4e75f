/*
 * Writes CCD images as FITS files and prepares related outputs. Header cards are built from
 * fixed-column keyword, value and comment slots; the image follows as big-endian 32-bit floats,
 * and both header and data are padded to whole FITS blocks. Save asks for a file with a free
 * default name, confirms any overwrite, and writes the file in one atomic step. The file also
 * builds an 8-bit greyscale BMP from display indexes, the journal record of a saved image, and the
 * observer, object and file-name texts the header and dialogs use.
 */
#include "ccd/CCD_Fits.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "astro/BinFile.h"
#include "astro/StringUt.h"
#include "journal/Record.h"

namespace qnr::ccd {

// Indexed by the filter number clamped to 0..4; entry 0 is used for no filter.
const std::array<const char*, 5> FilterNames = {"NONE", "B", "V", "R", "I"};

namespace {

// Cuts or space-pads the keyword to 8 characters; "NAXIS" becomes "NAXIS   ".
std::string Key(const std::string& key) {
    std::string k = key.substr(0, 8);
    k.resize(8, ' ');
    return k;
}

// Written into a fresh card: GCC 12 warns falsely about resizing and
// returning a by-value string.
std::string Finish(const std::string& card) {
    // Pads or cuts the card to FitsRecord characters and sets '/' one past the value, at index
    // max(size, 30) + 1. A logical card is 30 characters long, so its slash lands at index 31. A
    // card at least FitsRecord - 1 long gets no slash.
    std::string out(FitsRecord, ' ');
    std::copy_n(card.begin(), std::min(card.size(), FitsRecord), out.begin());
    const std::size_t slash = std::max<std::size_t>(card.size(), 30) + 1;
    if (slash < FitsRecord) out[slash] = '/';
    return out;
}

// Removes leading spaces only; an all-space string gives an empty one.
std::string TrimLeft(const std::string& s) {
    const auto p = s.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : s.substr(p);
}

// Doubles each single quote, as a FITS string value requires; "it's" becomes "it''s".
std::string Escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

// Copies the float's bits and emits them most significant byte first, whatever the host's byte
// order.
void PutBigEndian(std::vector<std::uint8_t>& out, float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    out.push_back(static_cast<std::uint8_t>(u >> 24));
    out.push_back(static_cast<std::uint8_t>(u >> 16));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
    out.push_back(static_cast<std::uint8_t>(u));
}

}  // namespace

// The "=" and 20 spaces put T or F at index 29, the last column of the fixed value field.
std::string LogicalRecord(const std::string& key, bool value) {
    return Finish(Key(key) + "=" + std::string(20, ' ') + (value ? "T" : "F"));
}

// Right-aligns the digits in 20 characters after "= ", so the last digit sits at index 29; longer
// digit strings are kept whole.
std::string IntegerRecord(const std::string& key, const std::string& digits) {
    std::string v = digits.size() < 20 ? std::string(20 - digits.size(), ' ') + digits : digits;
    return Finish(Key(key) + "= " + v);
}

// Characters are dropped from the unescaped text and it is escaped again each time, so a doubled
// quote is never split in half. Short values are padded to 8 characters inside the quotes.
std::string TextRecord(const std::string& key, const std::string& text) {
    // Between the quotes there is room for 68 characters (columns 12-79).
    std::string raw = text;
    std::string inner = Escaped(raw);
    while (inner.size() > 68) {
        raw.pop_back();
        inner = Escaped(raw);
    }
    if (inner.size() < 8) inner.resize(8, ' ');
    return Finish(Key(key) + "= '" + inner + "'");
}

// Built without Finish, so the END card carries no slash.
std::string EndRecord() {
    std::string r = "END";
    r.resize(FitsRecord, ' ');
    return r;
}

// Leading spaces from SexaStr are removed so the quoted value starts at the first digit or sign.
std::string FitsRaText(Extended hours) { return TrimLeft(SexaStr(hours, 1, ":", ":", "")); }
std::string FitsDecText(Extended degrees) { return TrimLeft(SexaStr(degrees, 0, ":", ":", "")); }

// BITPIX -32 matches the 32-bit float data FitsBytes writes, and END must come last. Observatory
// and telescope are cut to 40 characters, and the exposure is written as an integer card with no
// decimals.
std::vector<std::string> HeaderRecords(const FitsHeader& h) {
    return {LogicalRecord("SIMPLE", true),
            IntegerRecord("BITPIX", "-32"),
            IntegerRecord("NAXIS", "2"),
            IntegerRecord("NAXIS1", std::to_string(h.width)),
            IntegerRecord("NAXIS2", std::to_string(h.height)),
            TextRecord("OBJECT", h.object),
            TextRecord("ORIGIN", "Zarn Simulation"),
            TextRecord("DATE", h.date),
            TextRecord("FILTER", FilterNames[static_cast<std::size_t>(std::clamp(h.filter, 0, 4))]),
            TextRecord("RA", FitsRaText(h.ra)),
            TextRecord("DEC", FitsDecText(h.dec)),
            TextRecord("EPOCH", FixedStr(2000.0L, 1)),
            TextRecord("OBSERVAT", h.observatory.substr(0, 40)),
            TextRecord("TELESCOP", h.telescope.substr(0, 40)),
            TextRecord("INSTRUME", h.instrument),
            TextRecord("DETECTOR", h.detector),
            TextRecord("OBSERVER", h.observer),
            IntegerRecord("EXP", FixedStr(h.exposure, 0)),
            TextRecord("DATE-OBS", h.dateObs),
            IntegerRecord("GAIN", std::to_string(h.gain)),
            EndRecord()};
}

// Header cards, then spaces up to the next FitsBlock boundary, then 4 bytes per value, then zero
// bytes up to the next boundary. (n + B - 1) / B * B rounds n up to a multiple of B and leaves an
// exact multiple alone, so an empty image adds no data block.
std::vector<std::uint8_t> FitsBytes(const FitsHeader& header, const ImgArrayObj& image) {
    std::vector<std::uint8_t> out;
    const std::size_t data = image.values().size() * 4;
    out.reserve(FitsBlock * 2 + data + FitsBlock);
    for (const std::string& r : HeaderRecords(header)) out.insert(out.end(), r.begin(), r.end());
    out.resize((out.size() + FitsBlock - 1) / FitsBlock * FitsBlock, ' ');
    for (float v : image.values()) PutBigEndian(out, v);
    out.resize((out.size() + FitsBlock - 1) / FitsBlock * FitsBlock, 0);
    return out;
}

// The first name is always kept. Each later non-empty name is appended after a comma only while
// the total stays under 68, and a name that does not fit is skipped without stopping the later
// ones. The final cut to 68 applies when the first name alone is longer.
std::string ObserverText(const std::array<std::string, 4>& names) {
    std::string text = names[0];
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        if (text.size() + 1 + names[i].size() < 68) text += "," + names[i];
    }
    return text.substr(0, 68);
}

// The target name wins only when showObjectId is set and it is not empty. An empty id becomes
// "UNKNOWN", and any id equal to "unknown" ignoring case is returned as given. Other ids get the
// prefix, so "42" becomes "Qnra-42".
std::string ObjectName(bool showObjectId, const std::string& targetName, const std::string& objectId) {
    if (showObjectId && !targetName.empty()) return targetName;
    const std::string id = objectId.empty() ? std::string("UNKNOWN") : objectId;
    if (UpperCase(id) == "UNKNOWN") return id;
    return "Qnra-" + id;
}

std::string ObjectText(bool showObjectId, const std::string& targetName, const std::string& objectId) {
    return ObjectName(showObjectId, targetName, objectId).substr(0, 68);
}

// An exact check first, then a folder scan comparing upper-cased names, so "a.fit" counts as taken
// when "A.FIT" exists, even on a case-sensitive file system.
bool ExistsIgnoringCase(platform::FileSystem& files, const std::string& path) {
    if (files.exists(path)) return true;
    const std::string want = UpperCase(platform::FileNameOf(path));
    for (const std::string& entry : files.listFolder(platform::FolderOf(path)))
        if (UpperCase(platform::FileNameOf(entry)) == want) return true;
    return false;
}

// Changes the name until no file of that name exists, trying at most 100000 times. A run of two or
// more digits before the extension is counted up, so "M31.FIT" becomes "M32.FIT". With fewer
// digits, "-01" is inserted, so "IMG.FIT" becomes "IMG-01.FIT" and then "IMG-02.FIT", and "A7.FIT"
// becomes "A7-01.FIT".
std::string NextFreeName(platform::FileSystem& files, const std::string& folder, const std::string& name) {
    std::string candidate = name;
    for (int guard = 0; guard < 100000 && ExistsIgnoringCase(files, folder + candidate); ++guard) {
        std::size_t dot = candidate.rfind('.');
        if (dot == std::string::npos) dot = candidate.size();
        std::size_t start = dot;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(candidate[start - 1]))) --start;
        if (dot - start < 2) {
            // No sequence number to count up: start one.
            candidate = candidate.substr(0, dot) + "-01" + candidate.substr(dot);
            continue;
        }
        // A run of digits too long for a number (a time stamp in the name) is
        // no sequence number either: one is started after it.
        std::int64_t n = 0;
        const char* first = candidate.data() + start;
        const auto [end, ec] = std::from_chars(first, candidate.data() + dot, n);
        if (ec != std::errc() || end != candidate.data() + dot || n == std::numeric_limits<std::int64_t>::max()) {
            candidate = candidate.substr(0, dot) + "-01" + candidate.substr(dot);
            continue;
        }
        // Keeps at least two digits: 1 becomes "02", while 99 becomes "100".
        std::string digits = std::to_string(n + 1);
        if (digits.size() < 2) digits = "0" + digits;
        candidate = candidate.substr(0, start) + digits + candidate.substr(dot);
    }
    return candidate;
}

// The chooser starts in the remembered folder or the default one, with the remembered file name or
// the plain default name made free by NextFreeName.
bool FITSFileObj::Save(const ImgArrayObj& image, const FitsHeader& header, const std::string& defaultName,
                       const std::string& defaultFolder) {
    platform::FileSystem& files = *services_.files;
    const std::string startFolder = platform::WithTrailingSlash(folder.empty() ? defaultFolder : folder);
    // The default comes from the object's name: it must stay one name in the folder.
    const std::string base = fileName.empty() ? platform::PlainFileName(defaultName) : fileName;
    platform::FileChoice choice{FitsSaveTitle, startFolder, "FITS Files (*.FIT);;All Files (*)",
                                NextFreeName(files, startFolder, base), "FIT"};
    std::string path;
    // Repeats until the user picks a new name or agrees to overwrite. Answering No reopens the
    // chooser at the chosen folder and name, and cancelling returns false with fileName and folder
    // unchanged.
    for (;;) {
        std::optional<std::string> chosen = services_.chooser->saveFile(choice);
        if (!chosen) return false;
        path = *chosen;
        if (!ExistsIgnoringCase(files, path)) break;
        const platform::Answer a = services_.dialogs->ask(platform::OverwriteQuestion(
            platform::FileNameOf(path) + " Already Exists!\r\n\r\nDo You Want to Overwrite It?",
            "Replace Existing File?", platform::Buttons::YesNo, platform::Icon::Question));
        if (a == platform::Answer::Yes) break;
        choice.startFolder = platform::FolderOf(path);
        choice.defaultName = platform::FileNameOf(path);
    }
    // Remembered before the write, so the next Save starts from this name even when the write
    // fails.
    fileName = platform::FileNameOf(path);
    folder = platform::FolderOf(path);
    // Written beside the target and renamed, so a failure never leaves a
    // partial file under the chosen name.
    const int code = files.writeFileAtomic(path, FitsBytes(header, image));
    // A non-zero code from the write is shown with the path, and Save returns false.
    if (code != 0) {
        services_.dialogs->show("Unable to Open FITS File!\r\n\r\nFile Name: " + path + "\r\nIOResult = " +
                                    std::to_string(code),
                                FitsErrorCaption, platform::Icon::Error);
        return false;
    }
    return true;
}

// One byte per pixel, rows of width bytes stored one after another; indexes must hold at least
// width * height bytes. Each index selects an entry of the grey palette from DisplayGreys, written
// as blue, green, red and a zero byte. The negative height stores the first row at the top. Rows
// are padded to a multiple of 4 bytes, so width 5 gives 8-byte rows with 3 zero bytes.
std::vector<std::uint8_t> BmpBytes(const std::vector<std::uint8_t>& indexes, int width, int height) {
    RecordWriter w;
    w.u8('B');
    w.u8('M');
    w.u32(0);
    w.u16(0);
    w.u16(0);
    w.u32(1078);
    w.u32(40);
    w.i32(width);
    w.i32(-height);
    w.u16(1);
    w.u16(8);
    w.u32(0);
    w.u32(0);
    w.i32(0);
    w.i32(0);
    w.u32(256);
    w.u32(0);
    for (std::uint8_t g : DisplayGreys()) {
        w.u8(g);
        w.u8(g);
        w.u8(g);
        w.u8(0);
    }
    const std::size_t row = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    for (int y = 0; y < height; ++y) {
        w.raw(indexes.data() + static_cast<std::size_t>(y) * width, static_cast<std::size_t>(width));
        w.zeros(row - static_cast<std::size_t>(width));
    }
    return w.take();
}

// The record's time is the exposure's start. The filter name is clamped exactly as in the header,
// the exposure has one decimal, and the size reads "widthxheight", for example "512x512". The
// header's object text goes to id and the centre object to object.
journal::Record ImageJournalRecord(const FitsHeader& h, const std::string& path, Extended startJd, int telescope,
                                   const std::string& centreObject) {
    journal::Record r;
    r.kind = journal::kind::Image;
    r.jd = static_cast<double>(startJd);
    r.telescope = h.telescope;
    r.pointed = true;
    r.raHours = static_cast<double>(h.ra);
    r.decDeg = static_cast<double>(h.dec);
    r.instrument = h.instrument;
    r.Set("telescope_index", std::to_string(telescope));
    r.Set("filter", FilterNames[static_cast<std::size_t>(std::clamp(h.filter, 0, 4))]);
    r.Set("exposure_s", FixedStr(h.exposure, 1));
    r.Set("gain", std::to_string(h.gain));
    r.Set("size", std::to_string(h.width) + "x" + std::to_string(h.height));
    r.object = centreObject;
    r.id = h.object;
    r.file = path;
    return r;
}

}  // namespace qnr::ccd
