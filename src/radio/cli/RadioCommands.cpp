/*
 * Implements the radio commands of qnrtool. pulsar lists a pulsar catalog's names or prints one
 * record's values, its period at a date, its distance and a dispersion delay. receiver runs a
 * receiver with no window against one pulsar and writes the samples it records as CSV.
 * ShowRadioOptions lists every saved radio option field. pulsar and receiver read their options
 * through a tool::Reader, return ExitUsage for bad arguments and ExitFailure when a catalog or
 * output file cannot be used, and print their results as key = value lines. RegisterCommands adds
 * pulsar and receiver to the registry together with their help texts.
 */
#include "radio/cli/RadioCommands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>

#include "app/APIUtils.h"
#include "app/Options.h"
#include "astro/DateTime.h"
#include "astro/StringUt.h"
#include "radio/Pulsars.h"
#include "radio/RadiOpts.h"
#include "radio/Receiver.h"
#include "astro/Random.h"
#include "tool/CommandArgs.h"
#include "tool/Registry.h"

namespace qnr::radio {

namespace {

// The exercise starts on 2002-04-14 at 12:00 UT.
constexpr Extended ExerciseStartJd = 2452379.0L;
// Used by pulsar when --density is not given. The distance printed is dm / density / 1000 kpc, so
// a dm of 30 at this density gives 1000 pc, printed as 1 kpc.
constexpr Extended DefaultDensity = 0.03L;  // electrons per cm^3

// Prints every saved option field that VisitSavedFields hands it as one "key = value" line. It
// only reads the fields even though the signatures pass them by reference. Angles get a "_deg"
// suffix on the key and are printed as degrees text.
class ListingVisitor final : public RadioFieldVisitor {
public:
    explicit ListingVisitor(std::ostream& out) : out_(out) {}
    void text(const std::string& key, std::string& v, std::size_t) override { line(key, v); }
    void byte(const std::string& key, std::uint8_t& v) override { line(key, std::to_string(v)); }
    void flag(const std::string& key, bool& v) override { line(key, v ? "1" : "0"); }
    void single(const std::string& key, Single& v) override { line(key, tool::ShortestSingle(v)); }
    void int32(const std::string& key, std::int32_t& v) override { line(key, std::to_string(v)); }
    void uint16(const std::string& key, std::uint16_t& v) override { line(key, std::to_string(v)); }
    void angle(const std::string& key, Extended& v) override { line(key + "_deg", tool::DegreesText(v)); }
private:
    void line(const std::string& key, const std::string& value) { out_ << key << " = " << value << "\n"; }
    std::ostream& out_;
};

// Writes one result line in the same "key = value" form that tool::Line uses for numbers.
void Text(std::ostream& out, const char* key, const std::string& value) { out << key << " = " << value << "\n"; }

// "400,1400": two frequencies in MHz, the lower first.
bool ParseFrequencies(const std::string& text, Extended& low, Extended& high) {
    // Only the first comma splits the text, so the second number is everything after it. Zero,
    // negative or unreadable numbers make the whole option invalid.
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    auto a = tool::ParseNumber(text.substr(0, comma)), b = tool::ParseNumber(text.substr(comma + 1));
    if (!a || !b || *a <= 0 || *b <= 0) return false;
    // Either order is accepted: "1400,400" gives low 400 and high 1400. Two equal values pass and
    // give a zero delay.
    low = std::min(*a, *b);
    high = std::max(*a, *b);
    return true;
}

// The Julian date of --date at 0h UT, the exercise's start without it; none
// after the reader's message for a date that is not one.
std::optional<Extended> DateOption(tool::Reader& in, const std::optional<std::string>& date) {
    // With no --date the exercise start is used as it stands, at noon, and not at 0h of that day.
    if (!date) return ExerciseStartJd;
    int y = 0, m = 0, d = 0;
    if (!tool::ParseDate(*date, y, m, d)) {
        in.fail("--date needs a valid date YYYY-MM-DD, got \"" + *date + "\"");
        return std::nullopt;
    }
    // EncodeDate gives a day count, and adding JulianDateOfDayZero turns it into a Julian date.
    return static_cast<Extended>(EncodeDate(y, m, d)) + JulianDateOfDayZero;
}

// The one record a name names; none (after the message) when there is no such
// pulsar or the name is ambiguous.
const PulsarRecord* OnePulsar(const PlsrList& catalog, const std::string& name, const std::string& path,
                              tool::Context& ctx) {
    // An empty result and more than one result both fail. On an ambiguous name the J2000 names of
    // all matches are listed, so the user can repeat the command with one of them.
    const std::vector<const PulsarRecord*> all = catalog.Matches(name);
    if (all.empty()) {
        ctx.err << "qnrtool: no pulsar " << name << " in " << path << "\n";
        return nullptr;
    }
    if (all.size() > 1) {
        ctx.err << "qnrtool: " << name << " names " << all.size() << " pulsars in " << path << ":";
        for (const PulsarRecord* p : all) ctx.err << " " << JName(*p);
        ctx.err << "; give the J2000 name\n";
        return nullptr;
    }
    return all.front();
}

int Pulsar(tool::Arguments& args, tool::Context& ctx) {
    tool::Reader in(args, ctx, "pulsar");
    auto catalogOption = in.text("--catalog", false);
    auto date = in.text("--date", false);
    auto delay = in.text("--delay-mhz", false);
    auto density = in.number("--density", false, 1e-6, 1e3);
    auto names = args.positionals();
    // Stop here if the reader has already reported a bad or out-of-range option, such as --density
    // outside 1e-6 to 1e3.
    if (in.failed()) return tool::ExitUsage;
    // The NAME is the one word the reader does not take.
    if (const auto extra = args.leftoverOptions(); !extra.empty()) {
        in.fail("unknown option " + extra.front());
        return tool::ExitUsage;
    }
    // With no name at all the command lists the catalog instead of describing a record.
    if (names.size() > 1) {
        in.fail("takes at most one pulsar NAME");
        return tool::ExitUsage;
    }
    const auto jdOrNone = DateOption(in, date);
    if (!jdOrNone) return tool::ExitUsage;
    const Extended jd = *jdOrNone;
    Extended low = 0, high = 0;
    // --delay-mhz is checked before the catalog is loaded, so a usage error never costs a file
    // read.
    if (delay && !ParseFrequencies(*delay, low, high)) {
        in.fail("--delay-mhz needs two frequencies above 0 MHz as F1,F2, got \"" + *delay + "\"");
        return tool::ExitUsage;
    }
    if (names.empty() && delay) {
        in.fail("--delay-mhz needs a pulsar NAME");
        return tool::ExitUsage;
    }

    auto& files = *ctx.services.files;
    // A --catalog path is made absolute against the file service. Without one, the default pulsar
    // file from the radio options is looked for in the program folder.
    const std::string path = catalogOption
                                 ? tool::AbsolutePath(*catalogOption, files)
                                 : platform::WithTrailingSlash(ctx.services.identity->programFolder()) +
                                       DefaultRadioOptions(false).pulsarFile;
    PlsrList catalog;
    if (!catalog.Load(files, path)) {
        // A parse fault reports the catalog line and what went wrong. Any other failure is a read
        // error and is reported through its I/O code.
        if (catalog.fault())
            ctx.err << "qnrtool: " << path << " line " << catalog.fault()->line << ": " << catalog.fault()->what << "\n";
        else
            ctx.err << "qnrtool: cannot read " << path << ": " << IOErrorText(catalog.ioCode()) << "\n";
        return tool::ExitFailure;
    }
    Text(ctx.out, "catalog", files.resolve(path));
    // The listing numbers the pulsars from 1 and adds the B1950 name only to records that have
    // one.
    if (names.empty()) {
        ctx.out << "pulsars = " << catalog.Count() << "\n";
        int n = 0;
        for (const PulsarRecord& p : catalog.records())
            ctx.out << "pulsar." << ++n << " = " << JName(p) << (p.bName.empty() ? "" : " " + BName(p)) << "\n";
        return tool::ExitOk;
    }
    const PulsarRecord* p = OnePulsar(catalog, names[0], path, ctx);
    if (!p) return tool::ExitFailure;
    const Extended n = density ? *density : DefaultDensity;
    Text(ctx.out, "name", JName(*p));
    Text(ctx.out, "b1950_name", BName(*p));
    tool::Line(ctx.out, "ra_hours", p->ra);
    tool::Line(ctx.out, "dec_deg", p->dec);
    tool::Line(ctx.out, "date_jd", jd);
    // The period is taken at the chosen date, while epoch_period_s is the catalog's P0 at its own
    // epoch.
    tool::Line(ctx.out, "period_s", PeriodAt(*p, jd));
    tool::Line(ctx.out, "epoch_period_s", p->period);
    tool::Line(ctx.out, "period_derivative", p->periodDerivative);
    tool::Line(ctx.out, "epoch_jd", p->epoch);
    Text(ctx.out, "dm", tool::ShortestSingle(p->dm));
    Text(ctx.out, "w50_ms", tool::ShortestSingle(p->w50));
    Text(ctx.out, "s400", tool::ShortestSingle(p->s400));
    Text(ctx.out, "s600", tool::ShortestSingle(p->s600));
    Text(ctx.out, "s1400", tool::ShortestSingle(p->s1400));
    Text(ctx.out, "sky_temperature_k", tool::ShortestSingle(p->skyTemperature));
    tool::Line(ctx.out, "density_cm3", n);
    tool::Line(ctx.out, "distance_kpc", static_cast<Extended>(p->dm) / n / 1000);
    if (delay) {
        tool::Line(ctx.out, "delay_low_mhz", low);
        tool::Line(ctx.out, "delay_high_mhz", high);
        // DispersionDelay returns seconds, so it is scaled to ms.
        tool::Line(ctx.out, "delay_ms", DispersionDelay(p->dm, low, high) * 1000);
    }
    return tool::ExitOk;
}

// A clock whose tick moves one receiver timer interval a reading.
class SteppingClock final : public platform::Clock {
public:
    // Every reading of tickMs advances by exactly one receiver timer interval. Each Tick therefore
    // sees time move on without real waiting, and a run with the same seed gives the same output.
    // The other clock readings are fixed at zero.
    double localDayNumber() override { return 0; }
    std::uint32_t tickMs() override { return tick_ += Receiver::TickMs; }
    std::uint64_t performanceCounter() override { return 0; }
    platform::TimeZoneInfo timeZone() override { return {}; }

private:
    std::uint32_t tick_ = 0;
};

// The sweep time whose 1600 recorded points cover the seconds most finely.
Extended SweepFor(Extended seconds) {
    // The sweep doubles from 0.5 s until the recorded span h × Capacity / Points reaches the
    // requested seconds, and it stops at 16. With the help text's figures of 1600 points and an
    // interval of sweep / 400 the span is 4h. For 5 s the steps are 0.5 (2 s), 1 (4 s) and 2 (8
    // s), so the sweep is 2. The 64 s limit on --seconds is exactly covered at 16.
    Extended h = 0.5L;
    while (h < 16 && h * RcvrDataObj::Capacity / Receiver::Points < seconds) h *= 2;
    return h;
}

int ReceiverCmd(tool::Arguments& args, tool::Context& ctx) {
    tool::Reader in(args, ctx, "receiver");
    auto name = in.text("--pulsar", true);
    auto mhz = in.number("--mhz", true, 400, 1400);
    auto seconds = in.number("--seconds", true, 0.01, 64);
    auto seed = in.number("--seed", false, 0, 4294967295.0);
    auto apertureFactor = in.number("--aperture-factor", false, 1e-4, 1e4);
    auto csv = in.text("--csv", true);
    auto catalogOption = in.text("--catalog", false);
    auto date = in.text("--date", false);
    // ok() is checked as well as failed(), so the required options count as present only when both
    // agree.
    if (in.failed() || !in.ok()) return tool::ExitUsage;
    const auto jdOrNone = DateOption(in, date);
    if (!jdOrNone) return tool::ExitUsage;
    const Extended jd = *jdOrNone;
    auto& files = *ctx.services.files;
    const std::string path = catalogOption
                                 ? tool::AbsolutePath(*catalogOption, files)
                                 : platform::WithTrailingSlash(ctx.services.identity->programFolder()) +
                                       DefaultRadioOptions(false).pulsarFile;
    PlsrList catalog;
    if (!catalog.Load(files, path)) {
        ctx.err << "qnrtool: cannot read the pulsar catalog " << path << "\n";
        return tool::ExitFailure;
    }
    const PulsarRecord* p = OnePulsar(catalog, *name, path, ctx);
    if (!p) return tool::ExitFailure;

    RadioOptsRec radio = DefaultRadioOptions(false);
    // Sound is turned off because this receiver runs without a sink.
    radio.soundFeatures = false;
    // The aperture factor is (aperture / 100 m)^2; the aperture is whole metres.
    const Extended factor = apertureFactor ? *apertureFactor : 1;
    // The aperture is rounded to whole metres and is never below 1. A factor of 2 gives 141 m, and
    // the smallest factor, 1e-4, gives 1 m.
    radio.aperture = std::max(1, static_cast<int>(std::nearbyint(100 * std::sqrt(factor))));
    SteppingClock clock;
    platform::Services services = ctx.services;
    services.clock = &clock;
    RcvrDataObj data;
    ReceiverLinks links;
    // The receiver reads the date and exercise through these links. The date is fixed at the
    // chosen one for the whole run.
    links.julianDate = [jd] { return jd; };
    links.exerciseId = [] { return std::string("UNKNOWN"); };
    Receiver rx(services, radio, data, nullptr, false, links, false);
    const auto seedValue = static_cast<std::uint32_t>(seed ? *seed : 1);
    const Extended sweep = SweepFor(*seconds);
    while (rx.master().sweep > sweep) rx.SweepDown();
    while (rx.master().sweep < sweep) rx.SweepUp();
    // The frequency is rounded to 0.01 MHz, so --mhz 611.237 tunes to 611.24.
    rx.master().freq = std::nearbyint(*mhz * 100) / 100;
    rx.SetAttachment(p, 0);
    rx.RecordClick();
    // Before the start: the pulse train is drawn from the generator too.
    RandomGenerator::global().setSeed(seedValue);
    // The mode click starts recording and draws the pulse train. For that reason the seed is set
    // just before it, and dt is read only after it.
    rx.ModeClick();
    const Extended dt = data.dt;
    // The row count is seconds / dt rounded, clamped to at least 1 and at most the data's
    // capacity. For example, 5 s at a dt of 0.005 s gives 1000 rows.
    const int rows = std::min(RcvrDataObj::Capacity, std::max(1, static_cast<int>(std::nearbyint(*seconds / dt))));
    // The guard bounds the loop at 100000 ticks, so a receiver that stops recording cannot hang
    // the command.
    for (int guard = 0; data.Count() < rows && guard < 100000; ++guard) rx.Tick();

    // Times count from the first sample with 5 decimals. Only the first channel of each row is
    // written, with 3 decimals.
    std::string text = "time_s,intensity\n";
    for (int r = 0; r < rows; ++r)
        text += FixedStr(r * dt, 5) + "," + FixedStr(data.rows[static_cast<std::size_t>(r)][0], 3) + "\n";
    const std::string out = tool::AbsolutePath(*csv, files);
    // The whole CSV is built first and written in one atomic call. A nonzero code is an I/O error
    // and ends the command before any summary is printed.
    if (const int code = files.writeFileAtomic(out, platform::Bytes(text.begin(), text.end())); code != 0) {
        ctx.err << "qnrtool: cannot write " << out << ": " << IOErrorText(code) << "\n";
        return tool::ExitFailure;
    }
    Text(ctx.out, "pulsar", JName(*p));
    tool::Line(ctx.out, "mhz", rx.master().freq);
    tool::Line(ctx.out, "date_jd", jd);
    Text(ctx.out, "seed", std::to_string(seedValue));
    tool::Line(ctx.out, "sweep_s", sweep);
    tool::Line(ctx.out, "dt_s", dt);
    Text(ctx.out, "rows", std::to_string(rows));
    Text(ctx.out, "aperture_m", std::to_string(radio.aperture));
    tool::Line(ctx.out, "period_s", rx.train().period());
    Text(ctx.out, "dm", tool::ShortestSingle(p->dm));
    // This is the dispersion advance at the frequency actually tuned after rounding, not the --mhz
    // text.
    tool::Line(ctx.out, "dispersion_advance_s", rx.train().DispersionAdvance(rx.master().freq));
    tool::Line(ctx.out, "start_jd_minus_2400000", data.start);
    Text(ctx.out, "csv", out);
    return tool::ExitOk;
}

}  // namespace

int ShowRadioOptions(tool::Arguments& args, tool::Context& ctx) {
    // Takes no options and at most one positional path to an options file.
    if (!args.leftoverOptions().empty()) {
        ctx.err << "qnrtool: unknown option " << args.leftoverOptions().front() << "\n";
        return tool::ExitUsage;
    }
    const auto positionals = args.positionals();
    if (positionals.size() > 1) {
        ctx.err << "qnrtool: too many arguments\n";
        return tool::ExitUsage;
    }
    // The older-platform flag is checked only when the services carry an identity.
    RadiOptsObj radio(ctx.services, ctx.services.identity && app::IsOlderConsumerPlatform(*ctx.services.identity));
    // With no path, the main options are created first, because the radio options are looked for
    // in the main options' all-users folder and data folder. The source line reads "defaults" when
    // no file was loaded.
    if (positionals.empty()) {
        // Beside the main options the observatory would read.
        app::OptsObj main(ctx.services);
        main.Create(app::OptionsFileName, app::ProgramVersion);
        radio.Init(RadioOptionsFileName, main.rec.allUsersFolder, RadioOptionsVersion, main.rec.dataFolder);
        Text(ctx.out, "source", radio.loadedFrom().empty() ? "defaults" : radio.loadedFrom());
    } else {
        const std::string path = tool::AbsolutePath(positionals[0], *ctx.services.files);
        // A missing file and a file that fails to load get different messages.
        if (!ctx.services.files->exists(path)) {
            ctx.err << "qnrtool: no such options file: " << positionals[0] << "\n";
            return tool::ExitFailure;
        }
        if (!radio.Load(path)) {
            ctx.err << "qnrtool: " << positionals[0] << " is not a usable radio options file\n";
            return tool::ExitFailure;
        }
        Text(ctx.out, "source", radio.loadedFrom());
    }
    ListingVisitor listing(ctx.out);
    VisitSavedFields(radio.rec, listing);
    return tool::ExitOk;
}

// Adds the two commands with their usage lines, one-line summaries and handlers. The help texts
// for the groups give the formulas for sweep, aperture, period, distance and delay.
void RegisterCommands(tool::Registry& registry) {
    registry.add({"pulsar", "", "[NAME] [--date YYYY-MM-DD] [--delay-mhz F1,F2] [--density N] [--catalog FILE]",
                  "a catalog pulsar's values, its period at the date, its distance and a dispersion delay "
                  "(no NAME: the catalog's names)",
                  Pulsar});
    registry.add({"receiver", "",
                  "--pulsar NAME --mhz F --seconds S --csv FILE [--seed N] [--aperture-factor A] [--date YYYY-MM-DD] "
                  "[--catalog FILE]",
                  "the samples the receiver records pointing at a pulsar, as CSV time_s,intensity",
                  ReceiverCmd});
    registry.describeGroup(
        "receiver",
        "The receiver tuned to F MHz (400 to 1400) points at the pulsar and records S seconds (at most 64):\n"
        "the sweep time is the shortest of 0.5 to 16 s whose 1600 recorded points cover S, and the sample\n"
        "interval is the sweep time / 400. time_s counts from the first sample, as the analysis tool shows it.\n"
        "The noise is drawn from the process generator seeded with --seed (default 1), so a seed gives the\n"
        "same file again. --aperture-factor A is (aperture / 100 m)^2 (default 1), the aperture rounded to\n"
        "whole metres. The train is set up at 0 h UT of --date (default the exercise's start).\n");
    registry.describeGroup(
        "pulsar",
        "NAME is a J2000 or B1950 name with or without its letter (J0332+5434, 0329+54). The catalog is the\n"
        "program folder's PULSARS.DAT unless --catalog names another. The period is P0 + (date - epoch) x\n"
        "Pdot at 0 h UT of --date (default the exercise's start, 2002-04-14 12:00 UT); the distance is\n"
        "DM / density with --density electrons per cm^3 (default 0.03). --delay-mhz F1,F2 adds delay_ms,\n"
        "the dispersion delay of the lower frequency behind the higher, 4150 s x DM x (1/F1^2 - 1/F2^2)\n"
        "with the frequencies in MHz.\n");
}

}  // namespace qnr::radio
