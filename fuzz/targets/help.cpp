// A help list (.LST) and a help topic file (.HLP): the list read, each of its
// entries opened as a topic from the topic file, the related topics followed.
#include "help/Helplst.h"
#include "help/Helptxt.h"
#include "MemFiles.h"
#include "Target.h"

QNR_FUZZ_TARGET(help) {
    using namespace qnr;
    const auto parts = fuzz::SplitParts(data, size, 2);
    fuzz::Platform p;
    auto services = p.services();
    p.files.put("/prog/LIST.LST", parts[0]);
    auto list = help::LoadHelpList("/prog/LIST.LST", services);
    if (!list) return 0;
    help::HelpViewer viewer(services);
    viewer.AttachList(list.get());
    const int count = std::min(list->Count(), 40);
    for (int i = 0; i < count; ++i) {
        const help::HelpEntry* e = list->At(i);
        if (!e || e->IsHeading() || e->IsSeparator()) continue;
        p.files.files.clear();
        p.files.put("/prog/" + e->file, parts[1]);
        viewer.SetTopic(*e, "/prog/");
        if (viewer.Open([](const std::string& s) { return static_cast<int>(s.size()) * 7; }) !=
            help::OpenResult::Shown)
            continue;
        viewer.Caption();
        for (int line = 0; line < static_cast<int>(viewer.lines().size()) && line < 200; ++line)
            viewer.RelatedTopicAt(line);
    }
    return 0;
}
