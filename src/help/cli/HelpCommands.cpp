#include "help/cli/HelpCommands.h"

#include <ostream>

#include "analysis/Session.h"
#include "app/Options.h"
#include "help/HelpCheck.h"
#include "radio/RadiOpts.h"
#include "radio/Receiver.h"
#include "reference/ClstrLst.h"
#include "tool/CommandArgs.h"
#include "tool/Registry.h"

namespace qnr::help {

namespace {

// The help lists the windows name: those of the options and of the radio
// options, as their defaults name them, and the two that no option names.
std::vector<std::string> WindowHelpLists(platform::Services& services) {
    app::OptsObj opts(services);
    opts.InitIdentification(app::OptionsFileName, app::ProgramVersion);
    opts.SetDefaults();
    const app::OptsRec& o = opts.rec;
    const radio::RadioOptsRec r;
    return {o.mainHelpList,         o.observatoryHelpList, o.spectrometerHelpList, o.photometerHelpList,
            o.cameraHelpList,       o.measuringHelpList,   o.classificationHelpList, r.mainHelpList,
            r.analysisHelpList,     r.pulsarListHelpList,  radio::ReceiverHelpList, reference::ReferenceHelpList,
            analysis::AnalysisHelpList};
}

int Check(tool::Arguments& args, tool::Context& ctx) {
    if (!args.leftoverOptions().empty()) {
        ctx.err << "qnrtool: unknown option " << args.leftoverOptions().front() << "\n";
        return tool::ExitUsage;
    }
    const auto positionals = args.positionals();
    if (positionals.size() > 1) {
        ctx.err << "qnrtool: too many arguments\n";
        return tool::ExitUsage;
    }
    auto& files = *ctx.services.files;
    std::string folder = positionals.empty() ? ctx.services.identity->programFolder()
                                             : tool::AbsolutePath(positionals[0], files);
    folder = platform::WithTrailingSlash(folder);
    if (!files.isFolder(folder)) {
        ctx.err << "qnrtool: no such folder: " << (positionals.empty() ? folder : positionals[0]) << "\n";
        return tool::ExitFailure;
    }
    const HelpCheckReport report = CheckHelpLists(folder, WindowHelpLists(ctx.services), files);
    ctx.out << "folder = " << folder << "\n";
    ctx.out << "lists = " << report.lists.size() << "\n";
    for (std::size_t i = 0; i < report.lists.size(); ++i)
        ctx.out << "list." << i + 1 << " = " << report.lists[i] << "\n";
    ctx.out << "absent = " << report.absent.size() << "\n";
    for (std::size_t i = 0; i < report.absent.size(); ++i)
        ctx.out << "absent." << i + 1 << " = " << report.absent[i] << "\n";
    ctx.out << "topics = " << report.topics << "\n";
    ctx.out << "missing = " << report.missing.size() << "\n";
    for (std::size_t i = 0; i < report.missing.size(); ++i)
        ctx.out << "missing." << i + 1 << " = " << report.missing[i] << "\n";
    ctx.out << "broken_links = " << report.broken.size() << "\n";
    for (std::size_t i = 0; i < report.broken.size(); ++i)
        ctx.out << "broken_link." << i + 1 << " = " << report.broken[i] << "\n";
    return report.missing.empty() ? tool::ExitOk : tool::ExitFailure;
}

}  // namespace

void RegisterCommands(tool::Registry& registry) {
    registry.add({"help", "check", "[FOLDER]",
                  "opens every topic of every window's help list in FOLDER (default: the program folder) as "
                  "the help viewer does; exit 1 when a topic is missing or empty",
                  Check});
    registry.describeGroup(
        "help",
        "\"lists\" counts the help lists read (list.N names them), \"absent\" the lists the options name that\n"
        "are not in the folder (their windows say there is no help yet). \"missing.N = LIST: TOPIC\" names a\n"
        "topic whose file cannot be read, that its file does not hold, or that has no line the viewer would\n"
        "show as text. \"broken_link.N = LIST: TOPIC -> LINE\" names a related topic that is not in the list.\n");
}

}  // namespace qnr::help
