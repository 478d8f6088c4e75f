#include "spectroscopy/cli/SpToolsCommands.h"

#include <cctype>
#include <string>

#include "app/Options.h"
#include "astro/StringUt.h"
#include "catalogs/SpType.h"
#include "help/TextLists.h"
#include "spectroscopy/SpClass.h"
#include "spectroscopy/SpectLns.h"
#include "tool/CommandArgs.h"

namespace qnr::spectroscopy {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The spectrum named on the command line, or the reason it cannot serve.
std::optional<SpectrumTable> ReadSpectrumArgument(tool::Arguments& args, tool::Context& ctx, std::string& path) {
    path = tool::AbsolutePath(args.positionals()[0], *ctx.services.files);
    SpectrumTable t = ReadCsp(*ctx.services.files, path);
    if (!t.ok) {
        ctx.err << "qnrtool: " << tool::Latin1ToUtf8(path) << ": " << SpectrumFileErrorText(t) << "\n";
        return std::nullopt;
    }
    return t;
}

int Classify(tool::Arguments& args, tool::Context& ctx) {
    tool::Reader in(args, ctx, "classify");
    auto atlasName = in.text("--atlas", false);
    if (in.failed()) return tool::ExitUsage;
    if (args.positionals().size() != 1) {
        ctx.err << "qnrtool: classify takes one FILE.CSP\n";
        return tool::ExitUsage;
    }
    if (!args.leftoverOptions().empty()) {
        ctx.err << "qnrtool: unknown option " << args.leftoverOptions().front() << "\n";
        return tool::ExitUsage;
    }
    std::string path;
    auto unknown = ReadSpectrumArgument(args, ctx, path);
    if (!unknown) return tool::ExitFailure;

    app::OptsObj options(ctx.services);
    options.Create(app::OptionsFileName, app::ProgramVersion);
    const app::OptsRec& opts = options.rec;
    const std::string listPath = opts.programFolder + opts.atlasList;
    const platform::ReadResult list = ctx.services.files->readFile(ctx.services.files->resolve(listPath), 1 << 20);
    if (list.code != 0) {
        ctx.err << "qnrtool: atlas list " << tool::Latin1ToUtf8(listPath) << ": " << IOErrorText(list.code) << "\n";
        return tool::ExitFailure;
    }
    const std::vector<NamedPath> atlases = ParseNamedPaths(help::SplitTextLines(list.bytes));
    const NamedPath* atlas = atlases.empty() ? nullptr : &atlases.front();
    if (atlasName) {
        atlas = nullptr;
        const auto wanted = tool::Utf8ToLatin1(*atlasName);
        for (const NamedPath& a : atlases)
            if (wanted && (Lower(a.name) == Lower(*wanted) || Lower(BaseName(a.path)) == Lower(*wanted))) atlas = &a;
        if (!atlas) {
            ctx.err << "qnrtool: no atlas \"" << *atlasName << "\" in " << tool::Latin1ToUtf8(listPath) << "\n";
            return tool::ExitUsage;
        }
    }
    if (!atlas) {
        ctx.err << "qnrtool: " << tool::Latin1ToUtf8(listPath) << " names no atlas\n";
        return tool::ExitFailure;
    }
    std::string index = opts.spectraIndexFile;
    if (!index.empty() && index[0] != '/') index = opts.programFolder + index;
    const AtlasLoad load =
        LoadAtlasFile(*ctx.services.files, opts.programFolder + atlas->path, index.substr(0, index.find_last_of('/') + 1));
    if (!load.ok) {
        ctx.err << "qnrtool: atlas " << tool::Latin1ToUtf8(load.path) << ": " << IOErrorText(load.ioResult) << "\n";
        return tool::ExitFailure;
    }
    const std::vector<RankedStandard> ranks = RankStandards(*unknown, load.standards);
    std::ostream& out = ctx.out;
    out << "file = " << tool::Latin1ToUtf8(path) << "\n";
    out << "atlas = " << tool::Latin1ToUtf8(atlas->name) << "\n";
    out << "range_a = " << FixedStr(unknown->start(), 2) << " " << FixedStr(unknown->end(), 2) << "\n";
    int unreadable = 0;
    for (const StandardSpectrum& s : load.standards) unreadable += s.readable() ? 0 : 1;
    out << "standards = " << load.standards.size() << "\n";
    out << "unreadable = " << unreadable << "\n";
    out << "ranked = " << ranks.size() << "\n";
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        const std::string key = "rank." + std::to_string(i + 1) + ".";
        out << key << "name = " << tool::Latin1ToUtf8(ranks[i].name) << "\n";
        out << key << "type = " << tool::Latin1ToUtf8(SpTypeText(ranks[i].code)) << "\n";
        out << key << "difference = " << SciStr(ranks[i].difference, 6) << "\n";
    }
    if (ranks.empty()) {
        ctx.err << "qnrtool: no standard of the atlas covers " << FixedStr(unknown->start(), 2) << "-"
                << FixedStr(unknown->end(), 2) << " A\n";
        return tool::ExitFailure;
    }
    return tool::ExitOk;
}

int EquivalentWidth(tool::Arguments& args, tool::Context& ctx) {
    tool::Reader in(args, ctx, "ew");
    auto from = in.number("--from", true);
    auto to = in.number("--to", true);
    if (in.failed()) return tool::ExitUsage;
    if (args.positionals().size() != 1 || !args.leftoverOptions().empty()) {
        ctx.err << "qnrtool: ew takes one FILE.CSP, --from A and --to B\n";
        return tool::ExitUsage;
    }
    if (!(*to > *from)) {
        ctx.err << "qnrtool: --to must lie above --from\n";
        return tool::ExitUsage;
    }
    std::string path;
    auto spectrum = ReadSpectrumArgument(args, ctx, path);
    if (!spectrum) return tool::ExitFailure;
    const auto IL = spectrum->Value(*from), IR = spectrum->Value(*to);
    if (!IL || !IR) {
        ctx.err << "qnrtool: the shoulders must lie within the spectrum, " << FixedStr(spectrum->start(), 2) << "-"
                << FixedStr(spectrum->end(), 2) << " A\n";
        return tool::ExitFailure;
    }
    if (!(*IL > 0) || !(*IR > 0)) {
        ctx.err << "qnrtool: the continuum is 0 at a shoulder\n";
        return tool::ExitFailure;
    }
    const EwIntegral ew = IntegrateEquivalentWidth(*spectrum, *from, *IL, *to, *IR);
    std::ostream& out = ctx.out;
    out << "file = " << tool::Latin1ToUtf8(path) << "\n";
    out << "from_a = " << FixedStr(*from, 2) << "\n";
    out << "to_a = " << FixedStr(*to, 2) << "\n";
    out << "left_intensity = " << FixedStr(*IL, 6) << "\n";
    out << "right_intensity = " << FixedStr(*IR, 6) << "\n";
    out << "ew_a = " << FixedStr(ew.width, 4) << "\n";
    out << "converged = " << (ew.converged ? "yes" : "no") << "\n";
    out << "stages = " << ew.stages << "\n";
    out << "error_a = " << SciStr(ew.error, 3) << "\n";
    return tool::ExitOk;
}

}  // namespace

void RegisterSpectrumToolCommands(tool::Registry& registry) {
    registry.add({"classify", "", "FILE.CSP [--atlas NAME]",
                  "the atlas standards ranked by their difference from a spectrum", Classify});
    registry.describeGroup(
        "classify",
        "Ranks the standards of an atlas of the atlas list (the options' ATLAS2.LST; NAME is an atlas's display\n"
        "name or file name, default the first atlas) by their difference from FILE.CSP: the sum of squared\n"
        "differences at the spectrum's own points, both scaled to a mean of 1 over its range and smoothed by\n"
        "a running mean over 40 A, as the eye compares lines and bands. Prints atlas,\n"
        "standards, unreadable, ranked and rank.N.name, rank.N.type, rank.N.difference, best first; standards\n"
        "that cannot be read or do not cover the spectrum's range are not ranked.\n");
    registry.add({"ew", "", "FILE.CSP --from A --to B",
                  "the equivalent width of a line between two shoulders", EquivalentWidth});
    registry.describeGroup(
        "ew",
        "The equivalent width (Angstroms) of the line between the shoulders at A and B: the integral of\n"
        "1 - F / C, C the straight continuum through the spectrum's values at A and B, by Simpson's rule with\n"
        "successive halving as the classification tool measures it. Prints ew_a, converged, stages and error_a.\n");
}

}  // namespace qnr::spectroscopy
