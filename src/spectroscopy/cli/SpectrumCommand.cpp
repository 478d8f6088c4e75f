#include "spectroscopy/cli/SpectrumCommand.h"

#include <cmath>
#include <string>

#include "app/Options.h"
#include "astro/DateTime.h"
#include "astro/StringUt.h"
#include "catalogs/SkyCatalogs.h"
#include "catalogs/SpType.h"
#include "observatory/FieldView.h"
#include "observatory/PointedHandOff.h"
#include "platform/Headless.h"
#include "spectroscopy/Spectrometer.h"
#include "tool/CommandArgs.h"

namespace qnr::spectroscopy {

namespace {

int Spectrum(tool::Arguments& args, tool::Context& ctx) {
    tool::Reader in(args, ctx, "spectrum");
    auto ra = in.number("--ra-hours", true);
    auto dec = in.number("--dec-deg", true);
    auto date = in.text("--date", false);
    auto time = in.text("--time", false);
    auto telescope = in.number("--telescope", true);
    auto minA = in.number("--min-a", false);
    auto maxA = in.number("--max-a", false);
    auto ticks = in.number("--ticks", false);
    auto seed = in.number("--seed", false);
    auto output = in.text("-o", true);
    auto csv = in.text("--csv", false);
    const bool wholeSky = in.flag("--whole-sky");
    if (in.failed()) return tool::ExitUsage;
    int y = 2002, m = 4, d = 14;
    std::optional<Extended> seconds = 12 * 3600;
    if (date && !tool::ParseDate(*date, y, m, d)) in.fail("--date must be YYYY-MM-DD");
    else if (time && !(seconds = tool::ParseTime(*time))) in.fail("--time must be hh:mm:ss");
    else if (*ra < 0 || *ra >= 24) in.fail("--ra-hours must lie in [0, 24)");
    else if (*dec < -90 || *dec > 90) in.fail("--dec-deg must lie in [-90, 90]");
    else if (*telescope != 0 && *telescope != 1 && *telescope != 2) in.fail("--telescope must be 0, 1 or 2");
    else if (minA.has_value() != maxA.has_value()) in.fail("--min-a and --max-a go together");
    else if (minA && (*minA < RangeFloor || *maxA > RangeCeiling || *maxA < *minA + 100 ||
                      std::fmod(*minA, 100) != 0 || std::fmod(*maxA, 100) != 0))
        in.fail("--min-a and --max-a must be whole hundreds of Angstroms within 3500-7400, at least 100 apart");
    else if (ticks && (*ticks < 1 || *ticks > 1e9 || *ticks != std::floor(*ticks)))
        in.fail("--ticks must be a whole number from 1 to 1000000000");
    else if (seed && (*seed < 1 || *seed > 4294967295.0L || *seed != std::floor(*seed)))
        in.fail("--seed must be a whole number from 1 to 4294967295");
    if (!in.ok()) return tool::ExitUsage;

    app::OptsObj options(ctx.services);
    options.Create(app::OptionsFileName, app::ProgramVersion);
    app::OptsRec opts = options.rec;
    opts.showObjectId = true;
    if (wholeSky) opts.wholeSky = true;
    if (minA) {
        opts.currentMinWavelength = static_cast<Single>(*minA);
        opts.currentMaxWavelength = static_cast<Single>(*maxA);
    } else {
        opts.currentMinWavelength = opts.defaultMinWavelength;
        opts.currentMaxWavelength = opts.defaultMaxWavelength;
    }
    const int scope = static_cast<int>(*telescope);
    const Extended jd = static_cast<Extended>(EncodeDate(y, m, d)) + *seconds / 86400 + JulianDateOfDayZero;

    platform::QuietDialogs quiet;
    platform::Services services = ctx.services;
    services.dialogs = &quiet;
    SkyCatalogs sky(services, opts);
    sky.SetObservationDate(static_cast<double>(jd - JulianDateOfDayZero - static_cast<Extended>(opts.zoneHours) / 24));
    observatory::PointedHandOff handOff(opts, sky, observatory::InstrumentSpectrometer, scope, jd);
    auto failed = [&](const std::string& what) {
        ctx.err << "qnrtool: spectrum: " << what;
        for (const platform::Message& msg : quiet.said) ctx.err << " (" << msg.caption << ": " << msg.text << ")";
        ctx.err << "\n";
        return tool::ExitFailure;
    };
    if (!handOff.Point(*ra, *dec)) {
        for (const platform::Message& n : handOff.notices()) quiet.said.push_back(n);
        return failed("no telescope field can be shown there");
    }
    Spectrometer s(services, opts, handOff, {}, seed ? static_cast<std::uint32_t>(*seed) : 0);
    handOff.SetAcceptance(&s);
    s.Show();
    s.Activate();
    if (!s.display().goEnabled) return failed("the spectrometer cannot record here");
    // The sky alone never reaches the S/N stop: its S/N stays 0.
    if (s.readingSky() && !ticks) {
        ctx.err << "qnrtool: spectrum: the slit holds only sky here, whose S/N stays 0: give --ticks N\n";
        return tool::ExitUsage;
    }
    s.Go();
    const std::int64_t limit = ticks ? static_cast<std::int64_t>(*ticks) : std::int64_t{2000000000};
    // The ticks are drawn in batches (the counts of n ticks are one Poisson
    // draw of n times the mean): half the ticks the S/N stop still needs,
    // then the window's firings, so the stop falls where the window's would.
    Extended perTick = 0;
    for (Extended r : s.rates()) perTick += r * opts.spectrometerBaseCount;
    const Extended skyPerTick = s.skyRate() * opts.spectrometerBaseCount * Channels;
    // S/N = (N/600) / sqrt((N + S)/600) reaches the stop after
    // 1000^2 x 600 x (object + sky) / object^2 ticks (counts per tick).
    const Extended needed =
        perTick > 0 ? MaxSignalToNoise * MaxSignalToNoise * Channels * (perTick + skyPerTick) / (perTick * perTick) : 0;
    while (s.integrating() && s.ticks() < limit) {
        std::int64_t n = s.ticksPerFiring();
        if (perTick > 0) {
            const Extended half = (needed - static_cast<Extended>(s.ticks())) / 2;
            if (half > n) n = static_cast<std::int64_t>(std::min<Extended>(half, 1e8L));
        }
        s.Tick(static_cast<int>(std::min<std::int64_t>(n, limit - s.ticks())));
    }
    s.Stop();

    const std::string path = tool::AbsolutePath(*output, *services.files);
    if (const int code = services.files->writeFileAtomic(path, CspBytes(s.Wavelengths(), s.SavedValues())); code != 0)
        return failed("cannot write " + *output + ": " + IOErrorText(code));
    services.files->setModifiedSeconds(path, ObservationFileSeconds(jd));
    if (csv) {
        std::string text = "wavelength_a,counts\n";
        const std::vector<Extended> w = s.Wavelengths();
        for (int i = 0; i < Channels; ++i)
            text += FixedStr(w[static_cast<std::size_t>(i)], 2) + "," + std::to_string(s.counts()[static_cast<std::size_t>(i)]) + "\n";
        const std::string csvPath = tool::AbsolutePath(*csv, *services.files);
        if (const int code = services.files->writeFileAtomic(csvPath, platform::Bytes(text.begin(), text.end())); code != 0)
            return failed("cannot write " + *csv + ": " + IOErrorText(code));
    }

    auto& out = ctx.out;
    out << "telescope = " << scope << "\n";
    out << "object = " << (s.readingSky() ? std::string(SkyName) : tool::Latin1ToUtf8(s.target()->name)) << "\n";
    out << "kind = " << (s.readingSky() ? static_cast<int>(KindNone) : static_cast<int>(s.target()->kind)) << "\n";
    if (!s.readingSky()) {
        if (s.target()->kind == KindGalaxy || s.target()->kind == KindQuasar)
            out << "z = " << FixedStr(s.redshift(), 5) << "\n";
        else
            out << "sptype = " << SpTypeText(s.target()->spType) << "\n";
        out << "V = " << FixedStr(s.target()->V, 2) << "\n";
    }
    out << "min_a = " << FixedStr(s.grid().minimum, 1) << "\n";
    out << "max_a = " << FixedStr(s.grid().maximum, 1) << "\n";
    out << "channel_a = " << FixedStr(s.grid().dL, 4) << "\n";
    out << "ticks = " << s.ticks() << "\n";
    // At the timer wait of the options, the time the window takes.
    out << "integration_s = "
        << FixedStr(static_cast<Extended>(s.ticks()) * std::max(1, static_cast<int>(opts.spectrometerTimerWait)) / 1000, 1)
        << "\n";
    out << "object_counts = " << s.objectTotal() << "\n";
    out << "sky_counts = " << s.skyTotal() << "\n";
    out << "snr = " << FixedStr(s.signalToNoise(), 1) << "\n";
    out << "file = " << tool::Latin1ToUtf8(path) << "\n";
    return tool::ExitOk;
}

}  // namespace

void RegisterSpectrumCommand(tool::Registry& registry) {
    registry.add({"spectrum", "",
                  "--ra-hours A --dec-deg D [--date YYYY-MM-DD --time hh:mm:ss] --telescope 0|1|2 [--min-a L0 --max-a L1] "
                  "[--ticks N] [--seed S] [--whole-sky] -o FILE.CSP [--csv FILE]",
                  "the spectrometer's spectrum of the object in the slit, to S/N 1000 or N ticks", Spectrum});
    registry.describeGroup(
        "spectrum",
        "Records what the spectrometer window would at (A, D), J2000.0, on the given UT date and time (default\n"
        "2002-04-14 12:00:00), on the bundled data tree with the default options: the object in the slit (a star\n"
        "with its library spectrum, a galaxy or a quasar; the sky when the slit holds nothing) over 600 channels\n"
        "from L0 to L1 (default the options' range), until the signal-to-noise exceeds 1000 or after N ticks;\n"
        "the sky alone needs --ticks (its S/N stays 0). snr is per channel: mean object counts over the square\n"
        "root of the mean object and sky counts, as the window shows it.\n"
        "Writes FILE.CSP as the window's Save does (relative intensities) and, with --csv, the channels' counts\n"
        "(header wavelength_a,counts). Prints object, kind, sptype (stars) or z (galaxies, quasars), snr,\n"
        "ticks and integration_s, the seconds the ticks take at the options' timer wait. --seed fixes the noise.\n"
        "Ticks are drawn in batches (one Poisson draw of n times the mean stands for n ticks), as the window\n"
        "draws the ticks of one timer firing. --whole-sky opens any field, as the options' Whole Sky does.\n");
}

}  // namespace qnr::spectroscopy
