#include "help/HelpCheck.h"

#include <algorithm>
#include <set>

#include "astro/StringUt.h"
#include "help/Helplst.h"
#include "help/Helptxt.h"
#include "help/TextLists.h"

namespace qnr::help {

namespace {

// Every message the viewer would show is a finding, never a box.
class SilentDialogs final : public platform::Dialogs {
public:
    platform::Answer ask(const platform::Message&) override { return platform::Answer::Cancel; }
    void beep() override {}
    std::optional<std::string> inputLine(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

// The viewer's font averages about 7 pixels a character.
int ApproximateWidth(const std::string& line) { return static_cast<int>(line.size()) * 7; }

}  // namespace

HelpCheckReport CheckHelpLists(const std::string& folderIn, const std::vector<std::string>& listNames,
                               platform::FileSystem& files) {
    HelpCheckReport report;
    const std::string folder = platform::WithTrailingSlash(folderIn);
    SilentDialogs silent;
    platform::Services services;
    services.dialogs = &silent;
    services.files = &files;
    std::set<std::string> seen;
    for (const std::string& name : listNames) {
        if (name.empty()) continue;
        const std::string path = files.resolve(folder + name);
        if (!seen.insert(path).second) continue;
        if (!files.exists(path) || files.isFolder(path)) {
            report.absent.push_back(name);
            continue;
        }
        auto list = LoadHelpList(path, services);
        if (!list) {
            report.missing.push_back(name + ": (the list cannot be read)");
            continue;
        }
        report.lists.push_back(platform::FileNameOf(path));
        for (int i = 0; i < list->Count(); ++i) {
            const HelpEntry entry = *list->At(i);
            if (entry.IsSeparator() || entry.IsHeading()) continue;
            ++report.topics;
            const std::string title = TrimLeft(entry.text);
            HelpViewer viewer(services);
            viewer.AttachList(list.get());
            viewer.SetTopic(entry, folder);
            if (viewer.Open(ApproximateWidth) != OpenResult::Shown) {
                report.missing.push_back(name + ": " + title);
                continue;
            }
            const int from = viewer.relatedLine();
            if (from < 0) continue;
            for (int line = from + 1; line < static_cast<int>(viewer.lines().size()); ++line) {
                const std::string text = Trim(viewer.lines()[static_cast<std::size_t>(line)]);
                if (text.empty()) continue;
                if (!viewer.RelatedTopicAt(line)) report.broken.push_back(name + ": " + title + " -> " + text);
            }
        }
    }
    return report;
}

}  // namespace qnr::help
