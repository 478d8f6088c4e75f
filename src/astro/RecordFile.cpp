#include "astro/RecordFile.h"

#include "astro/StringUt.h"

namespace qnr {

namespace {

constexpr int RecordFileEofCode = 100;

void ReportInvalidRecordFile(platform::Dialogs& dialogs, const std::string& kind, const std::string& path,
                             const std::string& why) {
    dialogs.show(kind + " File " + path + " is Invalid.\r\n"
                 "Program will continue with defaults or alternative file.\r\n\r\n" + why,
                 "File Error", platform::Icon::Error);
}

}  // namespace

std::optional<std::string> ReadRecordFile(platform::Services& services, const std::string& requested,
                                          const RecordFileChecks& reading) {
    auto& files = *services.files;
    const std::string path = files.resolve(requested);
    if (!files.exists(path) || files.isFolder(path)) return std::nullopt;
    platform::ReadResult file = files.readFile(path, reading.maxBytes);
    if (file.code != 0) return std::nullopt;
    auto invalid = [&](const std::string& why) {
        ReportInvalidRecordFile(*services.dialogs, reading.kind, path, why);
        return std::nullopt;
    };

    RecordReader head(file.bytes);
    const std::string version = head.text(reading.versionCapacity);
    if (head.failed()) return invalid(IOErrorText(RecordFileEofCode));
    if (!reading.versionMatches(version)) {
        services.dialogs->show(reading.kind + " File " + path + " is obsolete.\r\n"
                               "Program will continue with defaults or alternative file.",
                               "Version Error", reading.obsoleteIcon);
        return std::nullopt;
    }
    RecordReader whole(file.bytes);
    reading.readFields(whole);
    // A file cut short is as unusable as one of another version.
    if (whole.failed()) return invalid(IOErrorText(RecordFileEofCode));
    if (reading.refuseTrailingBytes && !whole.atEnd()) return invalid("EOF Not Reached!");
    if (whole.overlongText()) return invalid("A text is longer than its field.");
    if (reading.readSpare) reading.readSpare(file.bytes);
    if (reading.problem)
        if (auto problem = reading.problem()) return invalid(*problem);
    return path;
}

bool SaveRecordFile(platform::Services& services, const std::string& kind, const std::string& folderIn,
                    const std::string& fileName, const std::string& backupName, const Bytes& record,
                    const std::function<void(bool)>& busy) {
    auto& files = *services.files;
    const std::string folder = platform::WithTrailingSlash(folderIn);
    const std::string path = folder + fileName;
    if (busy) busy(true);
    auto fail = [&](int code) {
        if (busy) busy(false);
        services.dialogs->show("Unable to save " + kind + "!\r\n\r\nFileName: " + path + "\r\n" + IOErrorText(code),
                               kind + " File Error!", platform::Icon::Error);
        return false;
    };
    if (files.exists(path)) {
        if (int code = files.copyFile(path, folder + backupName); code != 0) return fail(code);
    }
    // Written beside the old file and renamed into place only when complete,
    // so a failed write never leaves a truncated file.
    if (int code = files.writeFileAtomic(path, record); code != 0) return fail(code);
    if (busy) busy(false);
    return true;
}

}  // namespace qnr
