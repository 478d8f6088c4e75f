#pragma once
// An in-memory file system for the fuzz targets: the readers see the fuzzed
// bytes through the same FileSystem calls the observatory makes, without a
// disk write per run. Folders exist where a file lies beneath them.
#include <map>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "support/Fakes.h"

namespace qnr::fuzz {

class MemFileSystem final : public platform::FileSystem {
public:
    void put(const std::string& path, const platform::Bytes& bytes) { files[path] = bytes; }

    bool exists(const std::string& p) override { return files.count(p) != 0 || isFolder(p); }
    bool isFolder(const std::string& p) override {
        const std::string f = platform::WithTrailingSlash(p);
        auto it = files.lower_bound(f);
        return it != files.end() && it->first.compare(0, f.size(), f) == 0;
    }
    bool isReadOnly(const std::string&) override { return false; }
    std::optional<std::int64_t> modifiedSeconds(const std::string& p) override {
        if (files.count(p) == 0) return std::nullopt;
        return 1'100'000'000;
    }
    platform::ReadResult readFile(const std::string& p, std::size_t maxBytes) override {
        auto it = files.find(p);
        if (it == files.end()) return {2, {}};
        platform::ReadResult r;
        r.bytes.assign(it->second.begin(),
                       it->second.begin() + static_cast<std::ptrdiff_t>(std::min(maxBytes, it->second.size())));
        return r;
    }
    int writeFileAtomic(const std::string& p, const platform::Bytes& b) override {
        files[p] = b;
        return 0;
    }
    int appendFile(const std::string& p, const platform::Bytes& b) override {
        auto& f = files[p];
        f.insert(f.end(), b.begin(), b.end());
        return 0;
    }
    int copyFile(const std::string& a, const std::string& b) override {
        auto it = files.find(a);
        if (it == files.end()) return 2;
        files[b] = it->second;
        return 0;
    }
    int removeFile(const std::string& p) override { return files.erase(p) ? 0 : 2; }
    int makeFolders(const std::string&) override { return 0; }
    std::vector<std::string> listFolder(const std::string& folder) override {
        const std::string f = platform::WithTrailingSlash(folder);
        std::vector<std::string> names;
        for (auto it = files.lower_bound(f); it != files.end() && it->first.compare(0, f.size(), f) == 0; ++it) {
            std::string rest = it->first.substr(f.size());
            rest = rest.substr(0, rest.find('/'));
            if (names.empty() || names.back() != rest) names.push_back(rest);
        }
        return names;
    }
    std::string currentFolder() override { return "/"; }
    int setCurrentFolder(const std::string&) override { return 0; }
    std::vector<std::string> removableMediaRoots() override { return {}; }

    std::map<std::string, platform::Bytes> files;
};

// The scripted fakes over the in-memory files.
struct Platform {
    test::FakeDialogs dialogs;
    test::FakeClock clock;
    test::FakeIdentity identity;
    MemFileSystem files;
    test::FakeSound sound;
    platform::Services services() {
        platform::Services s;
        s.dialogs = &dialogs;
        s.clock = &clock;
        s.identity = &identity;
        s.files = &files;
        s.sound = &sound;
        return s;
    }
};

inline platform::Bytes BytesOf(const std::uint8_t* data, std::size_t size) {
    return platform::Bytes(data, data + size);
}

// Several files in one input, separated by "\n--QNR-FILE--\n"; missing parts are empty.
inline std::vector<platform::Bytes> SplitParts(const std::uint8_t* data, std::size_t size, std::size_t count) {
    static const std::string sep = "\n--QNR-FILE--\n";
    std::vector<platform::Bytes> parts(count);
    const std::string all(reinterpret_cast<const char*>(data), size);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t next = i + 1 < count ? all.find(sep, pos) : std::string::npos;
        parts[i].assign(all.begin() + static_cast<std::ptrdiff_t>(pos),
                        next == std::string::npos ? all.end() : all.begin() + static_cast<std::ptrdiff_t>(next));
        if (next == std::string::npos) break;
        pos = next + sep.size();
    }
    return parts;
}

}  // namespace qnr::fuzz
