/*
 * Writes the receiver's recorded data as ".PLR" text and reads it back. FileText lays out a quoted
 * name with the aperture and slave count, a frequency line, a gain line, a start-and-interval
 * line, then one line per row. ParsePlrText reads that layout, treating the first line as a header
 * only when it opens with a quote. LoadPlr parses into a copy and commits it only when the header
 * held and a row survived, or nothing failed. The last two functions turn a name into a numbered
 * file name that is still free.
 */
#include "radio/RcvrData.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "astro/StringUt.h"

namespace qnr::radio {

void RcvrDataObj::Empty() {
    rows.clear();
    loaded = saved = bufferFull = false;
}

void RcvrDataObj::Append(const RcvrRow& row) {
    // A row after saved or loaded data begins a new recording, so the old rows and flags are
    // cleared first.
    if (loaded || saved) Empty();
    // Once 1600 rows are held, each further row is dropped and only bufferFull records the loss.
    if (Count() >= Capacity) {
        bufferFull = true;
        return;
    }
    rows.push_back(row);
}

std::string RcvrDataObj::FileText() const {
    // The name runs to the last "'," of the line, so a quote inside it reads back.
    std::string out = "'" + name + "'," + std::to_string(aperture) + "," + std::to_string(slaveCount) + "\r\n";
    auto three = [&](const std::array<Extended, 3>& v, int d) {
        std::string line;
        for (int i = 0; i < 3; ++i) {
            if (i) line += ",";
            // Channels beyond slaveCount are written as "0.0", so slaveCount 1 gives "f0,f1,0.0"
            // and every line keeps three fields.
            line += i <= slaveCount ? FixedStr(v[static_cast<std::size_t>(i)], d) : "0.0";
        }
        return line + "\r\n";
    };
    out += three(freq, 2);
    out += three(gain, 3);
    out += FixedStr(start, 8) + "," + FixedStr(dt, 5) + "\r\n";
    for (const RcvrRow& r : rows)
        out += FixedStr(r[0], 3) + "," + FixedStr(r[1], 3) + "," + FixedStr(r[2], 3) + "\r\n";
    return out;
}

int RcvrDataObj::Save(platform::FileSystem& files, const std::string& path) {
    const std::string text = FileText();
    // On a nonzero code, saved and fileName keep their old values.
    const int code = files.writeFileAtomic(path, platform::Bytes(text.begin(), text.end()));
    if (code != 0) return code;
    saved = true;
    fileName = path;
    return 0;
}

namespace {

// Splits on '\n' and drops one trailing '\r', so "\r\n" and bare "\n" files read alike. A final
// newline adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// Fails as soon as any of the three fields does not convert; v may then hold the fields read
// before it.
bool ReadThree(std::string line, std::array<Extended, 3>& v) {
    for (Extended& x : v) {
        auto r = NextRealField(line, ',');
        if (!r) return false;
        x = *r;
    }
    return true;
}

}  // namespace

PlrLoad ParsePlrText(const std::string& text, RcvrDataObj& into) {
    PlrLoad result;
    const std::vector<std::string> lines = Lines(text);
    std::size_t at = 0;
    // The message numbers lines from 1 and quotes the offending line.
    auto bad = [&](std::size_t line) {
        result.conversion = "line " + std::to_string(line + 1) + ": \"" + lines[line] + "\" is not a valid number";
        return result;
    };
    // Without a leading quote there is no header: `into` keeps its header values and rows start at
    // the first line.
    if (!lines.empty() && !lines[0].empty() && lines[0][0] == '\'') {
        // The name is everything up to the last "',": it may hold quotes itself.
        const std::size_t close = lines[0].rfind("',");
        // A close at 0 is the opening quote itself, so the name has no closing quote.
        if (close == std::string::npos || close == 0) return bad(0);
        std::string name = lines[0].substr(1, close - 1);
        std::string head = lines[0].substr(close + 2);
        auto aperture = NextIntField(head, ',');
        auto slaves = NextIntField(head, ',');
        // The ranges match the fields they fill: aperture fits 16 bits, and 0 to 2 slaves give one
        // to three channels.
        if (!aperture || !slaves || *aperture < 0 || *aperture > 65535 || *slaves < 0 || *slaves > 2) return bad(0);
        if (name.size() > 40) name.resize(40);
        std::array<Extended, 3> f{}, g{};
        if (lines.size() < 4) return bad(std::min<std::size_t>(lines.size() - 1, 3));
        if (!ReadThree(lines[1], f)) return bad(1);
        if (!ReadThree(lines[2], g)) return bad(2);
        std::string times = lines[3];
        auto start = NextRealField(times, ',');
        auto dt = NextRealField(times, ',');
        if (!start || !dt) return bad(3);
        into.name = name;
        into.aperture = static_cast<std::uint16_t>(*aperture);
        into.slaveCount = static_cast<std::uint8_t>(*slaves);
        into.freq = f;
        // A zero gain is stored as 1.
        for (Extended& x : g)
            if (x == 0) x = 1.0L;
        into.gain = g;
        into.start = *start;
        into.dt = *dt;
        at = 4;
    }
    for (; at < lines.size(); ++at) {
        // Lines holding only spaces or tabs are skipped, not counted as faults.
        if (lines[at].find_first_not_of(" \t") == std::string::npos) continue;
        std::array<Extended, 3> v{};
        if (!ReadThree(lines[at], v)) {
            result.rowFault = true;
            result.keptRows = into.Count();
            return bad(at);
        }
        // Past capacity the remaining rows are still checked for conversion but not stored.
        if (into.Count() >= RcvrDataObj::Capacity) {
            into.bufferFull = true;
            continue;
        }
        into.rows.push_back({static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2])});
    }
    return result;
}

std::string PlrLoad::PartialText(const std::string& path) const {
    // Only a row fault produces text, since a header fault keeps no rows to report.
    if (conversion.empty() || !rowFault) return "";
    return path + "\r\n\r\nReading stopped at " + conversion + ".\r\n" + std::to_string(keptRows) +
           (keptRows == 1 ? " row before it was kept." : " rows before it were kept.");
}

PlrLoad LoadPlr(platform::FileSystem& files, const std::string& path, RcvrDataObj& data) {
    PlrLoad result;
    // The read is capped at 16 MiB (16 << 20 bytes).
    platform::ReadResult read = files.readFile(path, 16u << 20);
    if (read.code != 0) {
        result.ioCode = read.code;
        return result;
    }
    // The copy keeps the current header values, which a headerless file inherits.
    RcvrDataObj fresh = data;
    fresh.rows.clear();
    fresh.loaded = fresh.saved = fresh.bufferFull = false;
    // A file does not say which pulsar it holds; the journal's record of its saving does.
    fresh.catalogName.clear();
    result = ParsePlrText(std::string(read.bytes.begin(), read.bytes.end()), fresh);
    // A bad header, or nothing readable at all, changes nothing.
    if (!result.conversion.empty() && (!result.rowFault || result.keptRows == 0)) {
        result.rowFault = false;
        return result;
    }
    fresh.loaded = true;
    fresh.saved = true;
    fresh.bufferFull = false;
    fresh.newData = false;
    fresh.fileName = path;
    data = std::move(fresh);
    return result;
}

// Example: " .a:b. " becomes " .a_b. " and is trimmed to "a_b". A text of only spaces and dots
// yields "".
std::string SanitizedFileStem(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool bad = u < 32 || u == 127 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        out += bad ? '_' : c;
    }
    const auto first = out.find_first_not_of(" .");
    if (first == std::string::npos) return "";
    const auto last = out.find_last_not_of(" .");
    return out.substr(first, last - first + 1);
}

std::string ProposeDataFileName(platform::FileSystem& files, const std::string& folder, const std::string& name) {
    // The 8-character cut comes before sanitizing, so trimming can shorten the stem further.
    std::string stem = SanitizedFileStem(name.substr(0, std::min<std::size_t>(name.size(), 8)));
    // A name of nothing but separators and dots says nothing.
    if (std::none_of(stem.begin(), stem.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        stem = "File";
    // The separator keeps the number off the name ("B1508+55_001.PLR").
    stem += "_";
    const std::string dir = platform::WithTrailingSlash(folder);
    // Example: name "B1508+55" tries "B1508+55_001.PLR" first. When all 999 exist, the 999 name is
    // returned anyway.
    for (int n = 1; n <= 999; ++n) {
        std::string candidate = stem + ZeroPadded(n, 3) + ".PLR";
        if (!files.exists(files.resolve(dir + candidate))) return candidate;
    }
    return stem + "999.PLR";
}

}  // namespace qnr::radio
