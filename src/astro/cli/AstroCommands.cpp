/*
 * Implements the astro and orbit command-line subcommands. Each handler builds a Reader over its
 * arguments, requests every option, and returns the usage exit code as soon as the Reader or a
 * range check fails. It then calls the astronomy routines and writes each result through Line as a
 * key = value line. Angles arrive in degrees or hours, are turned into radians before any library
 * call, and are turned back on output. RegisterCommands binds each handler, its usage string and a
 * one-line summary into the registry, and attaches the long help text to each group.
 */
#include "astro/cli/AstroCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "astro/Coords.h"
#include "astro/DateTime.h"
#include "astro/Maps.h"
#include "astro/MathStd.h"
#include "astro/Orbit_Pr.h"
#include "astro/Sun.h"
#include "tool/CommandArgs.h"
#include "tool/Registry.h"

namespace qnr::astro_cli {

namespace {

using tool::Line;
using tool::Number;
using tool::ParseDate;
using tool::ParseNumber;
using tool::ParseTime;
using tool::Reader;

// The epoch code that names a Julian Date, for the position header.
std::uint8_t CodeOf(Extended jd) {
    // Only an exact match to one of the two standard Julian Dates gets its own code; any other
    // value, even one a fraction of a day off, is tagged as of date.
    if (jd == JD_B1950) return EpochB1950;
    if (jd == JD_J2000) return EpochJ2000;
    return EpochOfDate;
}

// The checks run in the order date, time, zone, and only the first failure is reported; the zone
// in hours becomes a fraction of a day, so --zone-hours 6 gives zone 0.25.
int Jd(tool::Arguments& args, tool::Context& ctx) {
    Reader in(args, ctx, "astro jd");
    auto date = in.text("--date", true);
    auto time = in.text("--time", true);
    Extended zoneHours = in.numberOr("--zone-hours", 0);
    // Every option is requested before this single ok() check, so *date and *time are only
    // dereferenced once the Reader has accepted the required ones.
    if (!in.ok()) return tool::ExitUsage;
    int y = 0, m = 0, d = 0;
    if (!ParseDate(*date, y, m, d)) {
        in.fail("--date needs a valid date YYYY-MM-DD, got \"" + *date + "\"");
        return tool::ExitUsage;
    }
    auto seconds = ParseTime(*time);
    if (!seconds) {
        in.fail("--time needs hh:mm:ss[.fff], got \"" + *time + "\"");
        return tool::ExitUsage;
    }
    if (std::fabs(zoneHours) > 24) {
        in.fail("--zone-hours must lie within -24..24");
        return tool::ExitUsage;
    }
    ObsDateTime dt;
    dt.zone = zoneHours / 24;
    // The day number is the encoded date plus the time of day as a day fraction, summed in
    // Extended before narrowing to double; 18:00:00 adds 64800 / 86400 = 0.75.
    dt.SetDayNumber(static_cast<double>(static_cast<Extended>(EncodeDate(y, m, d)) + *seconds / 86400));
    Line(in.out(), "jd", dt.JulianDate());
    // dt.value is printed as day_number, which the help describes as days since 1899-12-30 00:00
    // local.
    Line(in.out(), "day_number", dt.value);
    return tool::ExitOk;
}

int Sidereal(tool::Arguments& args, tool::Context& ctx) {
    Reader in(args, ctx, "astro sidereal");
    auto jd = in.number("--jd", true);
    auto lon = in.number("--lon-deg", false);
    if (!in.ok()) return tool::ExitUsage;
    // The first argument picks mean (0) or apparent (1) sidereal time, printed as gmst and gast
    // respectively.
    Line(in.out(), "gmst_rad", GreenwichSiderealTime(0, *jd));
    Line(in.out(), "gast_rad", GreenwichSiderealTime(1, *jd));
    // Longitude is optional; east-positive degrees become radians before the call, and lst_hours
    // appears only when --lon-deg was given.
    if (lon) Line(in.out(), "lst_hours", LocalSiderealTime(*jd, *lon * DegToRad));
    return tool::ExitOk;
}

int Earth(tool::Arguments& args, tool::Context& ctx) {
    Reader in(args, ctx, "astro earth");
    auto jd = in.number("--jd", true);
    if (!in.ok()) return tool::ExitUsage;
    Line(in.out(), "obliquity_rad", Obliquity(*jd));
    Line(in.out(), "nutation_lon_rad", NutationLongitude(*jd));
    Line(in.out(), "nutation_obl_rad", NutationObliquity(*jd));
    Line(in.out(), "general_precession_rad", GeneralPrecession(*jd));
    return tool::ExitOk;
}

int Precess(tool::Arguments& args, tool::Context& ctx) {
    Reader in(args, ctx, "astro precess");
    auto ra = in.number("--ra-hours", true);
    auto dec = in.number("--dec-deg", true);
    auto from = in.number("--from-jd", true);
    auto to = in.number("--to-jd", true);
    if (!in.ok()) return tool::ExitUsage;
    SkyPosition p;
    // The header is set first from the source JD, then the coordinates are written; hours times 15
    // gives degrees, so 6 h becomes 90 deg, which is pi/2 rad.
    SetEquatorial(p, KindAstrometric, CodeOf(*from), *from);
    p.first = *ra * 15 * DegToRad;
    p.second = *dec * DegToRad;
    // PrecessEquatorial rewrites p in place for the target equinox, so the output reads the same
    // two fields back and converts them to hours and degrees.
    PrecessEquatorial(p, CodeOf(*to), *to);
    Line(in.out(), "ra_hours", p.first * RadToDeg / 15);
    Line(in.out(), "dec_deg", p.second * RadToDeg);
    return tool::ExitOk;
}

int PrecessEclipticCommand(tool::Arguments& args, tool::Context& ctx) {
    Reader in(args, ctx, "astro precess-ecliptic");
    auto lat = in.number("--lat-deg", true);
    auto lon = in.number("--lon-deg", true);
    auto from = in.number("--from-jd", true);
    auto to = in.number("--to-jd", true);
    if (!in.ok()) return tool::ExitUsage;
    SkyPosition p;
    // In this ecliptic form first holds latitude and second longitude, the same order the output
    // keys use below.
    SetEcliptic(p, KindMean, CodeOf(*from), *from);
    p.first = *lat * DegToRad;
    p.second = *lon * DegToRad;
    PrecessEcliptic(p, CodeOf(*to), *to);
    Line(in.out(), "lat_deg", p.first * RadToDeg);
    Line(in.out(), "lon_deg", p.second * RadToDeg);
    return tool::ExitOk;
}

int EclToEq(tool::Arguments& args, tool::Context& ctx) {
    Reader in(args, ctx, "astro ecl2eq");
    auto lat = in.number("--lat-deg", true);
    auto lon = in.number("--lon-deg", true);
    auto jd = in.number("--jd", true);
    bool apparent = in.flag("--apparent");
    if (!in.ok()) return tool::ExitUsage;
    SkyPosition src, dst;
    // Without --apparent the mean ecliptic of date is used; the epoch code still comes from
    // CodeOf, so the exact J2000.0 or B1950.0 dates get their standard codes.
    SetEcliptic(src, apparent ? KindApparent : KindMean, CodeOf(*jd), *jd);
    src.first = *lat * DegToRad;
    src.second = *lon * DegToRad;
    // src supplies both coordinates and header; dst receives the equatorial result, printed
    // without normalizing the right ascension.
    EclipticToEquatorial(dst, src);
    Line(in.out(), "ra_hours", dst.first * RadToDeg / 15);
    Line(in.out(), "dec_deg", dst.second * RadToDeg);
    return tool::ExitOk;
}

int Horizon(tool::Arguments& args, tool::Context& ctx) {
    Reader in(args, ctx, "astro horizon");
    auto ra = in.number("--ra-hours", true);
    auto dec = in.number("--dec-deg", true);
    auto lat = in.number("--lat-deg", true);
    auto lon = in.number("--lon-deg", true);
    auto jd = in.number("--jd", true);
    if (!in.ok()) return tool::ExitUsage;
    SkyPosition p;
    // The input is treated as apparent equatorial of date at the same JD used for the site's
    // sidereal time.
    SetEquatorial(p, KindApparent, EpochOfDate, *jd);
    p.first = *ra * 15 * DegToRad;
    p.second = *dec * DegToRad;
    // Site takes latitude then longitude, both in radians; the help says longitude counts east
    // positive.
    Horizontal h = HorizonPosition(Site{*lat * DegToRad, *lon * DegToRad}, p, *jd);
    Line(in.out(), "alt_deg", h.altitude * RadToDeg);
    Line(in.out(), "az_deg", h.azimuth * RadToDeg);
    return tool::ExitOk;
}

int SunCommand(tool::Arguments& args, tool::Context& ctx) {
    Reader in(args, ctx, "astro sun");
    auto jd = in.number("--jd", true);
    // The mode is read before ok(), so a bad --mode fails through the same usage exit; the help
    // lists 0 geometric, 1 apparent, 2 astrometric.
    std::uint8_t mode = in.mode();
    if (!in.ok()) return tool::ExitUsage;
    Sun sun;
    sun.mode = mode;
    SunPlace place = SunPosition(sun, *jd);
    // Only the longitude in second is printed; the latitude in first is not reported.
    Line(in.out(), "lon_rad", place.position.second);
    Line(in.out(), "distance_au", place.distance);
    return tool::ExitOk;
}

int Aitoff(tool::Arguments& args, tool::Context& ctx) {
    Reader in(args, ctx, "astro aitoff");
    auto dec = in.number("--dec-deg", true);
    auto ra = in.number("--ra-hours", true);
    auto center = in.number("--center-hours", true);
    if (!in.ok()) return tool::ExitUsage;
    // Only declination is range-checked; right ascension and centre need no check because their
    // difference is normalized below.
    if (std::fabs(*dec) > 90) {
        in.fail("--dec-deg must lie within -90..90");
        return tool::ExitUsage;
    }
    // The map's own centre is a whole hour; any value is accepted here.
    Extended lambda = TwoPi * NormalizeHours(*ra - *center) / 24;
    // The hour difference is scaled to radians and then moved into (-pi, pi]; ra 23 h with centre
    // 1 h gives 22 h, 22/24 * 2pi ≈ 5.76 rad, minus 2pi ≈ -0.52 rad.
    if (lambda > Pi) lambda -= TwoPi;
    // Declination uses 2pi/360, the same factor as degrees to radians; AitoffFactor(3, 2) gives
    // the 3:2 aspect the help describes.
    MapPoint m = AitoffProject(*dec * TwoPi / 360, lambda, AitoffFactor(3, 2));
    Line(in.out(), "x", m.x);
    Line(in.out(), "y", m.y);
    return tool::ExitOk;
}

int OrbitState(tool::Arguments& args, tool::Context& ctx) {
    Reader in(args, ctx, "orbit state");
    auto epoch = in.number("--epoch-jd", true);
    // Per the usage string each vector is given as a comma-separated X,Y,Z triple, in km and km/s.
    auto pos = in.vector("--pos");
    auto vel = in.vector("--vel");
    Extended gm = in.numberOr("--gm", GMSun);
    auto h = in.number("--h", false);
    auto g = in.number("--g", false);
    auto jd = in.number("--jd", true);
    std::uint8_t mode = in.mode();
    if (!in.ok()) return tool::ExitUsage;
    // H and G only make sense as a pair; with neither, magnitude keeps its default, and the help
    // says mag is then printed as 100.
    if (h.has_value() != g.has_value()) {
        in.fail("--h and --g go together");
        return tool::ExitUsage;
    }
    if (!(gm > 0)) {
        in.fail("--gm must be positive");
        return tool::ExitUsage;
    }
    // A zero position or a zero angular momentum r x v leaves no orbital plane, so both are
    // rejected before building the body; pos 1,0,0 with vel 2,0,0 has a zero cross product.
    if (VecLength(*pos) == 0 || VecLength(VecCross(*pos, *vel)) == 0) {
        in.fail("the position must not be zero nor parallel to the velocity");
        return tool::ExitUsage;
    }

    StateVector state;
    state.time = *epoch;
    state.position = *pos;
    state.velocity = *vel;
    // The state is fixed to the ecliptic and equinox J2000.0, and its kind is the chosen --mode.
    SetEcliptic(state.header, mode, EpochJ2000, JD_J2000);
    MagnitudeParameters magnitude;
    if (h) magnitude = {MagnitudeAsteroid, *h, *g};
    // MakeSolarBody derives the orbit from the state and GM; the dialogs service is handed over
    // for the messages it reports.
    SolarBody body = MakeSolarBody(state, gm, mode, magnitude, ctx.services.dialogs);
    const OrbitElements& el = body.orbit.elements;

    // The place is on the ecliptic of date with its distance; a false ok means Kepler's equation
    // was not solved, which the help maps to exit code 1.
    BodyPlace place = GeocentricPosition(body, *jd);
    if (!place.ok) return tool::ExitFailure;  // the solver's message went to standard error
    Extended mag = Magnitude(body, *jd);
    SkyPosition eq;
    EclipticToEquatorial(eq, place.position);

    std::ostream& out = in.out();
    // The elements come in km and radians; the angles are converted to degrees, while a and q stay
    // in km.
    Line(out, "a_km", el.a);
    Line(out, "q_km", el.q);
    Line(out, "e", el.e);
    Line(out, "i_deg", el.i * RadToDeg);
    Line(out, "node_deg", el.node * RadToDeg);
    Line(out, "peri_deg", el.peri * RadToDeg);
    Line(out, "m_deg", el.M * RadToDeg);
    // ClassifyOrbit depends only on e; the help lists 0 circular, 1 elliptic, 2 near-parabolic, 3
    // hyperbolic.
    out << "class = " << ClassifyOrbit(el.e) << "\n";
    // Unlike ecl2eq, this right ascension is normalized, and the help gives its range as [0, 24).
    Line(out, "ra_hours", NormalizeHours(eq.first * RadToDeg / 15));
    Line(out, "dec_deg", eq.second * RadToDeg);
    Line(out, "delta_au", place.distance);
    Line(out, "r_au", body.r);
    Line(out, "sun_au", body.R);
    Line(out, "mag", mag);
    return tool::ExitOk;
}

// The registry shows this text for the astro group; its key names and ranges describe what the
// handlers above print.
const char* const AstroHelp =
    "Every command prints \"key = value\" lines; numbers have 17 significant digits\n"
    "(the shorter of fixed and exponent form, like printf \"%.17Lg\"). Numbers on the\n"
    "command line are read in full 80-bit precision; Julian Dates are taken as UT.\n"
    "Angles in the key names: _rad radians, _deg degrees, _hours hours.\n"
    "\n"
    "  jd                date and local time (zone = UT minus local, hours, default 0)\n"
    "                    -> jd, day_number (days since 1899-12-30 00:00 local)\n"
    "  sidereal          -> gmst_rad (mean), gast_rad (apparent), both in [0, 2pi)\n"
    "                    plus the equation of the equinoxes; with --lon-deg (east\n"
    "                    positive) also lst_hours, the local mean sidereal time\n"
    "  earth             -> obliquity_rad (mean), nutation_lon_rad, nutation_obl_rad,\n"
    "                    general_precession_rad (in longitude since J2000.0)\n"
    "  precess           equatorial coordinates between equinoxes -> ra_hours in\n"
    "                    [0, 24), dec_deg\n"
    "  precess-ecliptic  ecliptic coordinates between equinoxes -> lat_deg, lon_deg\n"
    "  ecl2eq            ecliptic of date to equatorial -> ra_hours in (-12, 12],\n"
    "                    dec_deg; --apparent adds the nutation in obliquity\n"
    "  horizon           -> alt_deg, az_deg from north through east in (-180, 180],\n"
    "                    with the apparent sidereal time; --lon-deg east positive\n"
    "  sun               -> lon_rad (ecliptic of date, [0, 2pi)), distance_au;\n"
    "                    --mode 0 geometric (default), 1 apparent, 2 astrometric\n"
    "  aitoff            the unscaled sky-map projection, aspect 3:2, east to the\n"
    "                    left -> x, y\n"
    "\n"
    "Exit codes: 0 success, 2 bad or missing arguments.\n";

const char* const OrbitHelp =
    "  state  a heliocentric state vector (km, km/s, ecliptic and equinox J2000.0)\n"
    "         at --epoch-jd, GM in km^3/s^2 (default the Sun's, 132712440000)\n"
    "         -> the elements a_km, q_km, e, i_deg, node_deg, peri_deg, m_deg (mean\n"
    "         anomaly at the epoch) and class (0 circular, 1 elliptic, 2 near-\n"
    "         parabolic, 3 hyperbolic); then at --jd the geocentric place, light-time\n"
    "         corrected by --mode (0 geometric, the default; 1 apparent;\n"
    "         2 astrometric), converted from the ecliptic of date: ra_hours in\n"
    "         [0, 24), dec_deg; the distances delta_au (Earth), r_au (Sun) and\n"
    "         sun_au (Earth-Sun); and mag from --h and --g (the H-G system), 100\n"
    "         when they are not given.\n"
    "\n"
    "Numbers are printed with 17 significant digits (printf \"%.17Lg\").\n"
    "Exit codes: 0 success, 1 Kepler's equation not solved (the message is on\n"
    "standard error), 2 bad or missing arguments.\n";

}  // namespace

// Each add takes the group, command name, usage, summary and handler; describeGroup attaches the
// long help once that group's commands are added.
void RegisterCommands(tool::Registry& registry) {
    registry.add({"astro", "jd", "--date YYYY-MM-DD --time hh:mm:ss[.fff] [--zone-hours H]",
                  "Julian Date of a local date and time", Jd});
    registry.add({"astro", "sidereal", "--jd JD [--lon-deg L]", "Greenwich mean and apparent, local mean sidereal time",
                  Sidereal});
    registry.add({"astro", "earth", "--jd JD", "obliquity, nutation and general precession", Earth});
    registry.add({"astro", "precess", "--ra-hours A --dec-deg D --from-jd J0 --to-jd J1",
                  "precess equatorial coordinates", Precess});
    registry.add({"astro", "precess-ecliptic", "--lat-deg B --lon-deg L --from-jd J0 --to-jd J1",
                  "precess ecliptic coordinates", PrecessEclipticCommand});
    registry.add({"astro", "ecl2eq", "--lat-deg B --lon-deg L --jd J [--apparent]",
                  "ecliptic to equatorial coordinates", EclToEq});
    registry.add({"astro", "horizon", "--ra-hours A --dec-deg D --lat-deg P --lon-deg L --jd J",
                  "altitude and azimuth at a site", Horizon});
    registry.add({"astro", "sun", "--jd J [--mode 0|1|2]", "the Sun's ecliptic longitude and distance", SunCommand});
    registry.add({"astro", "aitoff", "--dec-deg D --ra-hours A --center-hours C", "the sky-map projection of a point",
                  Aitoff});
    registry.describeGroup("astro", AstroHelp);

    registry.add({"orbit", "state",
                  "--epoch-jd T --pos X,Y,Z --vel VX,VY,VZ [--gm GM] [--h H --g G] --jd J [--mode 0|1|2]",
                  "elements, geocentric place and magnitude from a state vector", OrbitState});
    registry.describeGroup("orbit", OrbitHelp);
}

}  // namespace qnr::astro_cli
