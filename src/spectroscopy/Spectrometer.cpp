/*
 * Simulates a slit spectrometer on the telescope. It decides how much of the pointed object's
 * light the slit takes: all or nothing for point objects by position, and an integrated Sersic
 * profile for galaxies. It loads the matching stellar, galaxy or QSO model spectrum scaled by
 * magnitude, and accumulates Poisson photon counts per channel, plus sky, on each tick. Control
 * runs Show, then Activate whenever the pointed object changes (Setup and LoadSource), then Go,
 * repeated Tick calls, Stop, and Save. Save writes a CSP file stamped with the observation time
 * and appends a journal record. saved_ guards the unsaved spectrum on a move, a range change or a
 * close. The file also holds the file-naming helpers and the range dialog.
 */
#include "spectroscopy/Spectrometer.h"

#include <algorithm>
#include <cmath>

#include "app/Options.h"
#include "astro/MathStd.h"
#include "astro/Random.h"
#include "astro/StringUt.h"
#include "catalogs/SkyCatalogs.h"
#include "journal/Journal.h"
#include "observatory/FieldView.h"
#include "observatory/HandOff.h"
#include "platform/FileSystem.h"

namespace qnr::spectroscopy {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

constexpr const char* AllotmentText = "You have used your allotment of observations on this telescope!";
constexpr const char* SnrText = "To Conserve Telescopic Resources,\r\nFurther Integration of This Spectrum\r\nIs Not Allowed!";
constexpr const char* ClearedText = "Current Spectrum Cleared!";
constexpr const char* RangeText = "You will lose the current spectrum if you change the spectral range now!";
constexpr const char* NoStarText = "\r\n\r\nYou Cannot Record A Spectrum of This Star!";
constexpr const char* NoObjectText = "\r\n\r\nYou Cannot Record A Spectrum of This Object!";

// A name beginning with '/' is taken as it stands; any other name is joined to the program folder.
std::string ProgramPath(const app::OptsRec& opts, const std::string& name) {
    return !name.empty() && name[0] == '/' ? name : opts.programFolder + name;
}

// The slit outline of the telescope view, in view pixels.
constexpr int SlitWidthPixels = 4;
constexpr int SlitLengthPixels = 20;
// B surface brightness of the catalog diameters' isophote, mag/arcsec^2.
constexpr Extended DiameterIsophoteB = 25;

// Sersic index by morphological type: concentrated ellipticals to flat disks.
Extended SersicIndex(int typeCode) {
    if (typeCode <= -4) return 4;   // E, cE, E/S0 (and the catalog's AGN code)
    if (typeCode <= 0) return 3;    // S0, S0/a
    if (typeCode <= 2) return 2.5L; // Sa, Sab
    if (typeCode <= 4) return 2;    // Sb, Sbc
    if (typeCode <= 6) return 1.5L; // Sc, Scd
    return 1;                       // Sd, Sm, Im, irregular, unclassified spirals
}

// The asymptotic series for b(n), which makes r_e enclose half the light. For n = 4 it gives about
// 7.669.
Extended SersicB(Extended n) { return 2 * n - 1.0L / 3 + 4 / (405 * n) + 46 / (25515 * n * n); }

// The light within the whole profile per unit surface brightness at r_e.
Extended SersicTotalPerIe(Extended n, Extended re, Extended q) {
    const Extended b = SersicB(n);
    // Closed form of the elliptical Sersic profile's total light divided by its intensity at r_e.
    return 2 * Pi * q * n * std::exp(b) * std::pow(b, -2 * n) * std::tgamma(2 * n) * re * re;
}

// Surface brightness (magnitudes) at major-axis radius r of a pure profile.
Extended SersicMu(Extended m, Extended n, Extended re, Extended q, Extended r) {
    // Since m = -2.5 log10(total) and muE = -2.5 log10(Ie), muE is m plus 2.5 log10(total / Ie).
    const Extended muE = m + 2.5L * std::log10(SersicTotalPerIe(n, re, q));
    // Magnitude form of I = Ie exp(-b((r/re)^(1/n) - 1)); the factor 2.5/ln 10 turns the natural
    // exponent into magnitudes.
    return muE + 2.5L / std::log(10.0L) * SersicB(n) * (std::pow(r / re, 1 / n) - 1);
}

}  // namespace

std::int64_t ObservationFileSeconds(Extended jd) {
    // Seconds since the Unix epoch's Julian date. Example: jd 2440588.5 gives 86400.
    return static_cast<std::int64_t>(std::llround((jd - 2440587.5L) * 86400));
}

SlitSize SpectrometerSlit(const app::OptsRec& opts) {
    // The view shows the instrument field across its ViewSize pixels.
    const Extended arcsecPerPixel = static_cast<Extended>(opts.instrumentField) * 60 / observatory::ViewSize;
    return {SlitWidthPixels * arcsecPerPixel, SlitLengthPixels * arcsecPerPixel};
}

GalaxyProfile GalaxySlitProfile(const GalaxyEntry& g) {
    GalaxyProfile p;
    p.n = SersicIndex(g.typeCode);
    p.axisRatio = observatory::GalaxyAxisRatio(g);
    // A missing diameter is taken as 0.5. Half the diameter times 60 gives the radius in
    // arcseconds, hence the factor of 30.
    const Extended major = g.major > 0 ? static_cast<Extended>(g.major) : 0.5L;
    const Extended r25 = major * 30;  // arc seconds
    // A missing colour defaults to B-V of 0.8. Subtracting B-V turns the B isophote into the V
    // scale of the catalog magnitude.
    const Extended bv = g.BV < NoMagnitude ? static_cast<Extended>(g.BV) : 0.8L;
    const Extended mu25 = DiameterIsophoteB - bv;
    const Extended m = g.magnitude;
    // The smallest effective radius that puts the isophote at the catalog
    // radius (a second, diffuse solution exists far out); a galaxy too faint
    // for its size takes the radius that comes closest.
    Extended prev = 0.02L * r25, best = prev, bestMu = SersicMu(m, p.n, prev, p.axisRatio, r25);
    // Geometric search over r_e from 0.02 to 3 times r25 in 5% steps, about 103 steps. The first
    // step whose brightness at r25 reaches mu25 brackets the crossing.
    for (Extended re = prev; re < 3 * r25; prev = re, re *= 1.05L) {
        const Extended mu = SersicMu(m, p.n, re, p.axisRatio, r25);
        if (mu <= mu25) {
            Extended lo = prev, hi = re;
            // Sixty halvings keep hi on the side that meets the isophote, and hi is what is
            // returned.
            for (int i = 0; i < 60; ++i) {
                const Extended mid = (lo + hi) / 2;
                (SersicMu(m, p.n, mid, p.axisRatio, r25) <= mu25 ? hi : lo) = mid;
            }
            p.effectiveRadius = hi;
            return p;
        }
        if (mu < bestMu) {
            bestMu = mu;
            best = re;
        }
    }
    p.effectiveRadius = best;
    return p;
}

// Share of the galaxy's light that falls in a slit centred east and north of the galaxy, in
// arcsec. It is 0 for an empty slit or a zero radius, and it is capped at 1.
Extended GalaxySlitShare(const GalaxyEntry& g, Extended east, Extended north, const SlitSize& slit) {
    if (!(slit.widthArcsec > 0) || !(slit.lengthArcsec > 0)) return 0;
    const GalaxyProfile p = GalaxySlitProfile(g);
    const Extended re = p.effectiveRadius, q = p.axisRatio, n = p.n;
    if (!(re > 0)) return 0;
    // Radii are softened by a core of re/10, both in the total and in the slit cells, so the
    // profile's central cusp stays finite.
    const Extended b = SersicB(n), core = re / 10;
    // Intensity relative to that at r_e, at the core-softened radius s.
    auto shape = [&](Extended s) { return std::exp(-b * (std::pow(s / re, 1 / n) - 1)); };
    // The whole galaxy: 2 pi q times the integral of I(s) s ds from the core out.
    Extended total = 0;
    {
        // Trapezoid rule in t = ln s from the core to 200 r_e. In that variable, I(s) s ds becomes
        // I(s) s^2 dt.
        const Extended t0 = std::log(core), t1 = std::log(200 * re);
        const int steps = 4000;
        const Extended h = (t1 - t0) / steps;
        for (int i = 0; i <= steps; ++i) {
            const Extended s = std::exp(t0 + i * h);
            total += (i == 0 || i == steps ? 0.5L : 1) * shape(s) * s * s;
        }
        total *= 2 * Pi * q * h;
    }
    // The slit, cell by cell; the major axis at the catalog's position angle
    // (the view's drawing angle where the catalog has none).
    const Extended pa = observatory::GalaxyAngle(g) - Pi / 2;
    const Extended ue = std::sin(pa), un = std::cos(pa);
    // Cell size is half the core, clamped to 0.05 to 0.5 arcsec. Example: an 8 by 40 slit at 0.5
    // gives 16 by 80 cells.
    const Extended step = std::clamp(core / 2, 0.05L, 0.5L);
    const int nx = std::max(1, static_cast<int>(std::ceil(slit.widthArcsec / step)));
    const int ny = std::max(1, static_cast<int>(std::ceil(slit.lengthArcsec / step)));
    const Extended dx = slit.widthArcsec / nx, dy = slit.lengthArcsec / ny;
    Extended inSlit = 0;
    for (int i = 0; i < nx; ++i) {
        const Extended x = east - slit.widthArcsec / 2 + (i + 0.5L) * dx;
        for (int j = 0; j < ny; ++j) {
            const Extended y = north - slit.lengthArcsec / 2 + (j + 0.5L) * dy;
            // Rotates each cell onto the major axis. Dividing the across part by q stretches the
            // minor axis, so the elliptical radius is what shape sees.
            const Extended along = x * ue + y * un, across = (x * un - y * ue) / q;
            inSlit += shape(std::sqrt(along * along + across * across + core * core));
        }
    }
    inSlit *= dx * dy;
    return total > 0 ? std::min<Extended>(1, inSlit / total) : 0;
}

ChannelGrid MakeChannelGrid(Extended minimum, Extended maximum) {
    ChannelGrid g;
    g.minimum = minimum;
    g.maximum = maximum;
    // L0 is the minimum truncated to hundreds, and L1 is the first hundred above L0 that reaches
    // the maximum. Example: 3850 and 7420 give 3800 and 7500, a span of 3700, and nH of 37.
    g.L0 = static_cast<int>(std::trunc(minimum / 100)) * 100;
    g.L1 = g.L0 + 100;
    while (g.L1 < maximum) g.L1 += 100;
    const int span = g.L1 - g.L0;
    g.dL = static_cast<Extended>(span) / Channels;
    g.nH = std::max(1, static_cast<int>(std::nearbyint(span / 100.0)));
    return g;
}

// Control bytes, DEL and the characters in the list become '_'. Outer spaces are trimmed, and a
// stem that ends up empty or all dots becomes "Spectrum". Example: "M 31/And" becomes "M 31_And".
std::string SafeFileStem(const std::string& name) {
    std::string s;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        const bool bad = u < 32 || u == 127 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        s += bad ? '_' : c;
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    // Dots alone would name a folder.
    if (s.find_first_not_of('.') == std::string::npos) s.clear();
    return s.empty() ? std::string("Spectrum") : s;
}

std::string PositionTag(Extended raHours, Extended decDeg) {
    auto two = [](long v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    // RA is rounded to whole seconds of time and wrapped into one day, so a negative value is
    // brought back into range.
    long ra = std::lround(static_cast<double>(raHours * 3600)) % (24 * 3600);
    if (ra < 0) ra += 24 * 3600;
    const long dec = std::lround(static_cast<double>(std::fabs(decDeg) * 3600));
    // The minus sign is written only when the rounded declination is nonzero. Example: 5.5 h at
    // -12.5 degrees gives "053000-123000".
    return two(ra / 3600) + two(ra / 60 % 60) + two(ra % 60) + (decDeg < 0 && dec > 0 ? "-" : "+") + two(dec / 3600) +
           two(dec / 60 % 60) + two(dec % 60);
}

// 1 to 26 give a to z, and from 27 on two letters follow: 27 gives "aa", 52 gives "az", and 53
// gives "ba". Zero, negative values and values past MaxSuffixes give an empty suffix.
std::string LetterSuffix(int n) {
    if (n <= 0 || n > MaxSuffixes) return {};
    if (n <= 26) return std::string(1, static_cast<char>('a' + n - 1));
    const int k = n - 27;
    return std::string(1, static_cast<char>('a' + k / 26)) + static_cast<char>('a' + k % 26);
}

Spectrometer::Spectrometer(platform::Services& services, app::OptsRec& opts, observatory::TelescopeHandOff& handOff,
                           SpectrometerLinks links, std::uint32_t seed)
    : services_(services), opts_(opts), handOff_(handOff), links_(std::move(links)), poisson_(seed, services.clock) {
    grid_ = MakeChannelGrid(opts_.currentMinWavelength, opts_.currentMaxWavelength);
}

// ---- The slit.

Extended Spectrometer::ObjectValue(const FieldObject& r) {
    // Acceptance is all or nothing: 1 when the object sits within a fixed RA and Dec box of the
    // pointing, with RA differences wrapped past 12 h. It is 0 whenever the view's centre
    // brightness is not positive.
    if (handOff_.CentreBrightness() <= 0) return 0;
    Extended dRa = std::fabs(r.ra - handOff_.RightAscension());
    if (dRa > 12) dRa = 24 - dRa;
    return dRa < 0.00028L && std::fabs(r.dec - handOff_.Declination()) < 0.0064L ? 1 : 0;
}

Extended Spectrometer::GalaxyValue(const GalaxyEntry& g) {
    // The light that falls through the slit, from the galaxy's profile: the
    // same for the window and qnrtool, whatever the view drew.
    const Extended cosDec = std::cos(handOff_.Declination() * DegToRad);
    // The RA difference is wrapped into plus or minus 12 h, then turned into arcsec: times 15
    // times 3600, shortened by cos Dec. Example: 0.001 h at Dec 60 gives 27 arcsec east.
    Extended dRa = handOff_.RightAscension() - g.ra;
    if (dRa > 12) dRa -= 24;
    if (dRa < -12) dRa += 24;
    const Extended east = dRa * 15 * 3600 * cosDec;
    const Extended north = (handOff_.Declination() - g.dec) * 3600;
    return GalaxySlitShare(g, east, north, SpectrometerSlit(opts_));
}

// Without a target, or for a galaxy missing from the catalog, nothing passes the slit.
Extended Spectrometer::SlitAcceptance(int kind, const FieldObject& record) {
    if (!target_) return 0;
    switch (kind) {
    case KindStar:
    case KindAsteroid:
    case KindQuasar:
        return ObjectValue(record);
    case KindGalaxy: {
        const GalaxyEntry* g = FindGalaxy(record.name);
        return g ? GalaxyValue(*g) : 0;
    }
    default:
        return 0;
    }
}

// ---- Showing and activation.

void Spectrometer::Show(bool logged) {
    // Resets the display switches from the options and rebuilds the channel grid from the current
    // range. Forgetting the current name and kind makes the next Activate run a full Setup.
    handOff_.DisableDrive();
    if (links_.shown) links_.shown(true);
    display_.saveEnabled = display_.printEnabled = false;
    display_.idVisible = opts_.showObjectId;
    display_.magVisible = opts_.showObjectMag;
    display_.rangeEnabled = opts_.allowUserChange;
    display_.helpEnabled = !opts_.spectrometerHelpList.empty();
    saved_ = true;
    stopped_ = false;
    grid_ = MakeChannelGrid(opts_.currentMinWavelength, opts_.currentMaxWavelength);
    currentName_.clear();
    currentKind_ = KindNone;
    if (logged && links_.logComponent) links_.logComponent("Spectrometer");
}

// A zero acceptance means the sky is being read. Returning to the kept object, or to the sky,
// leaves its counts alone.
void Spectrometer::Activate() {
    target_ = handOff_.CurrentObject();
    acceptance_ = target_ ? SlitAcceptance(target_->kind, *target_) : 0;
    readingSky_ = acceptance_ == 0;
    const std::string name = readingSky_ ? SkyName : target_->name;
    const int kind = readingSky_ ? KindNone : target_->kind;
    if (name == currentName_ && kind == currentKind_) {
        // Back at the object whose spectrum was kept: it can go on.
        if (heldBack_) {
            heldBack_ = false;
            display_.goEnabled = runnable_;
            display_.stopEnabled = false;
        }
        return;
    }
    // Choosing Cancel keeps the unsaved spectrum. The run buttons stay off and heldBack_ lets a
    // return to that object re-enable them. currentName_ is unchanged, so that return is
    // recognised.
    if (!saved_) {
        bool keep = false;
        AskUnsaved("Telescope Moved - Data Not Saved!", keep);
        if (keep) {
            display_.goEnabled = display_.stopEnabled = false;
            heldBack_ = true;
            return;
        }
    }
    heldBack_ = false;
    if (!readingSky_) {
        if (int* allotment = links_.allotment ? links_.allotment() : nullptr) {
            // The allotment is decremented before the test, so an allotment of 2 allows two new
            // objects and the third request closes. Sky readings never consume it.
            if (--*allotment < 0) {
                services_.dialogs->show(AllotmentText, "Spectrometer Will Close!", Icon::Error);
                closeRequested_ = true;
                return;
            }
        }
    }
    saved_ = true;
    Setup();
}

std::string Spectrometer::UnsavedText() const {
    // Galaxy and quasar spectra are for measuring, and other kinds are for classifying; the
    // message wording follows that split.
    const bool measured = currentKind_ == KindGalaxy || currentKind_ == KindQuasar;
    return std::string("You have not saved the spectrum you have just recorded!  ") +
           (measured ? "You cannot analyze or measure this spectrum without saving it.  "
                     : "You cannot classify this spectrum without saving it.  ") +
           "If you do not save it now, you cannot access it later.\r\n\r\nSave the spectrum now?";
}

// Yes saves, No (or a save that did not happen) clears, Cancel keeps.
bool Spectrometer::AskUnsaved(const std::string& caption, bool& keep) {
    // Returns true only when the file was written. keep is set only for Cancel.
    keep = false;
    const Answer a = services_.dialogs->ask({UnsavedText(), caption, Buttons::YesNoCancel, Icon::Error});
    if (a == Answer::Cancel) {
        keep = true;
        return false;
    }
    const bool wrote = a == Answer::Yes && Save();
    // Shown for No and for a Yes whose save was cancelled or failed. The counts are actually
    // cleared later, by Setup.
    if (!wrote) services_.dialogs->show(ClearedText, "Data Not Saved/Measured!", Icon::Error);
    return wrote;
}

const GalaxyEntry* Spectrometer::FindGalaxy(const std::string& name) {
    // One-entry cache compared on the first FieldObjectNameLength characters. The returned pointer
    // addresses the cached copy, so it stays valid until another galaxy replaces it.
    if (cachedGalaxy_ && cachedGalaxy_->name.substr(0, FieldObjectNameLength) == name) return &*cachedGalaxy_;
    GalaxyList& galaxies = handOff_.Catalogs().instrument.galaxies;
    const GalaxyEntry* found = nullptr;
    // The shared list is reset before and after the scan, so its cursor is left at the start for
    // other users.
    galaxies.Reset();
    while (const GalaxyEntry* g = galaxies.Next())
        if (g->name.substr(0, FieldObjectNameLength) == name) {
            found = g;
            break;
        }
    galaxies.Reset();
    if (!found) return nullptr;
    cachedGalaxy_ = *found;
    return &*cachedGalaxy_;
}

void Spectrometer::DisableRun() { display_.goEnabled = display_.stopEnabled = false; }

// Only the source matching the target's kind is loaded, so SourceValue sees at most one. Scale
// factors are 10^(-(m - zp)/2.5). Example: m = zp + 5 gives 0.01.
bool Spectrometer::LoadSource() {
    star_.reset();
    galaxy_.reset();
    qso_.reset();
    redshift_ = 0;
    const Extended zp = handOff_.TelescopeBaseMagnitude();
    FieldObject& t = *target_;
    switch (t.kind) {
    case KindGalaxy: {
        const GalaxyEntry* g = FindGalaxy(t.name);
        auto obj = std::make_unique<GalaxySpecObj>();
        GalaxySpecObj::Outcome o;
        if (g) {
            o = obj->Create(*services_.files, ProgramPath(opts_, opts_.galaxySpectraFolder), *g, grid_.minimum,
                            grid_.maximum);
            if (o.listMissing)
                services_.dialogs->show("Unable to Open Galaxy Spectra File List\r\n" + o.listPath + "\r\n\r\n" +
                                            IOErrorText(o.listIoResult),
                                        "File Error!", Icon::Error);
        } else {
            // A galaxy missing from the catalog is reported through the file-error path with I/O
            // code 2 and its name.
            o.path = t.name;
            o.ioResult = 2;
        }
        if (!o.ok) {
            const std::string why = o.problem.empty() ? IOErrorText(o.ioResult) : o.problem;
            services_.dialogs->show("Unable to Open Galaxy Spectrum File!\r\n\r\nFile Name: " + o.path + "\r\n" + why +
                                        NoObjectText,
                                    "Galaxy Spectrum File Error!", Icon::Error);
            return false;
        }
        redshift_ = g->spare;
        // The galaxy's whole light times the share the slit takes.
        objectScale_ = std::pow(10.0L, (static_cast<Extended>(g->magnitude) - zp) / -2.5L) * acceptance_;
        galaxy_ = std::move(obj);
        return true;
    }
    case KindQuasar: {
        auto q = std::make_unique<QsoSpectrum>();
        const std::string path = ProgramPath(opts_, opts_.qsoSpectrum);
        if (!q->Create(*services_.files, path, t.Z, grid_.minimum, grid_.maximum)) {
            services_.dialogs->show("Unable to Open QSO Spectrum File!\r\n\r\nFile Name: " + path + "\r\n" +
                                        IOErrorText(q->ioResult) + NoObjectText,
                                    "QSO Spectrum File Error!", Icon::Error);
            return false;
        }
        redshift_ = t.Z;
        objectScale_ = std::pow(10.0L, (static_cast<Extended>(t.V) - zp) / -2.5L);
        qso_ = std::move(q);
        return true;
    }
    case KindStar:
    case KindAsteroid: {
        // Spectral type 0 draws a random library entry and writes it back to the target. Later
        // loads of the same object then keep that type.
        if (t.spType == 0 && index_.count() > 0) {
            // Any entry of the library, the last one included.
            const auto pick = RandomInt(static_cast<std::uint32_t>(index_.count()));
            t.spType = index_.EntryAt(pick)->code;
        }
        const SpectrumIndexEntry* e = index_.FindByCode(t.spType);
        std::string problem;
        if (!e) {
            problem = "Spectrum Index is Invalid!\r\nSpectrum Index: " + std::to_string(t.spType);
        } else {
            auto table = std::make_unique<SpectrumTable>(index_.ReadSpectrum(*services_.files, *e));
            if (!table->ok) {
                problem = "Cannot Access Spectrum File.\r\n\r\nFile Name: " + index_.SpectrumPath(*services_.files, *e) +
                          "\r\n" + (table->problem.empty() ? "IOResult = " + std::to_string(table->ioResult) : table->problem);
            } else {
                star_ = std::move(table);
            }
        }
        if (!star_) {
            services_.dialogs->show(problem + NoStarText, "No Spectrum", Icon::Error);
            return false;
        }
        objectScale_ = std::pow(10.0L, (static_cast<Extended>(t.V) - zp) / -2.5L);
        return true;
    }
    default:
        // Other kinds load nothing and still count as success, so SourceValue returns 0 for them.
        return true;
    }
}

void Spectrometer::Setup() {
    if (opts_.showObjectId) display_.idText = readingSky_ ? std::string(SkyName) : PadLeft(target_->name, 13);
    if (opts_.showObjectMag) display_.magText = readingSky_ ? std::string() : PadLeft(FixedStr(target_->V, 2), 6);
    const std::string indexPath = ProgramPath(opts_, opts_.spectraIndexFile);
    // The index is reloaded on every Setup, and the Go button follows whether it loaded.
    const bool loaded = index_.Load(*services_.files, indexPath);
    if (!loaded) {
        services_.dialogs->show("Unable to access stellar spectra index file!\r\n\r\nFile Name: " + indexPath +
                                    "\r\nIOResult = " + std::to_string(index_.ioResult) +
                                    (index_.problem.empty() ? "" : "\r\n" + index_.problem),
                                "Spectrometer Disabled!", Icon::Error);
    }
    display_.goEnabled = loaded;
    display_.stopEnabled = false;
    star_.reset();
    galaxy_.reset();
    qso_.reset();
    // Where the spectrum is taken: the object's catalog place, or the pointing.
    spectrumRa_ = readingSky_ ? handOff_.RightAscension() : static_cast<Extended>(target_->ra);
    spectrumDec_ = readingSky_ ? handOff_.Declination() : static_cast<Extended>(target_->dec);
    if (readingSky_) {
        objectScale_ = 0;
        redshift_ = 0;
        currentName_ = SkyName;
        currentKind_ = KindNone;
    } else {
        // A failed source load leaves the name and kind recorded, so re-activating the same object
        // does not retry the load.
        if (!LoadSource()) DisableRun();
        currentName_ = target_->name;
        currentKind_ = target_->kind;
    }
    // The sky rate uses the same magnitude-to-rate conversion against the telescope's base
    // magnitude.
    skyRate_ = std::pow(10.0L, (static_cast<Extended>(opts_.spectrometerSkyMag) - handOff_.TelescopeBaseMagnitude()) / -2.5L);
    // Remembered so that Activate can restore Go after a held-back move.
    runnable_ = display_.goEnabled;
    ClearChannels();
}

void Spectrometer::ClearChannels() {
    rates_.fill(0);
    counts_.fill(0);
    objectTotal_ = skyTotal_ = ticks_ = 0;
    // largest_ starts at 1, which keeps SavedValues' divisor at least 1.
    largest_ = 1;
    accumulatedMs_ = 0;
    UpdateDisplay();
}

// ---- Recording.

Extended Spectrometer::SourceValue(Extended w) const {
    if (star_) return star_->ValueOr0(w);
    if (galaxy_) return galaxy_->Value(w);
    if (qso_) return qso_->Value(w);
    return 0;
}

int Spectrometer::timerIntervalMs() const {
    const int wait = std::max(1, static_cast<int>(opts_.spectrometerTimerWait));
    // A wait below the minimum is raised to the smallest multiple of it that reaches the minimum.
    // Example: a wait of 15 with a minimum of 50 gives 60, and ticksPerFiring then returns 4.
    return wait >= MinTimerIntervalMs ? wait : (MinTimerIntervalMs + wait - 1) / wait * wait;
}

int Spectrometer::ticksPerFiring() const {
    return timerIntervalMs() / std::max(1, static_cast<int>(opts_.spectrometerTimerWait));
}

void Spectrometer::Go() {
    if (!goOffered()) return;
    display_.goEnabled = false;
    display_.stopEnabled = true;
    display_.exitEnabled = false;
    display_.integrating = true;
    saved_ = false;
    stopped_ = false;
    // Rates are computed only for a fresh integration, so resuming after Stop keeps them. For sky
    // readings the rates stay zero.
    if (!readingSky_ && accumulatedMs_ == 0 && ticks_ == 0)
        for (int i = 1; i <= Channels; ++i)
            rates_[static_cast<std::size_t>(i - 1)] = SourceValue(grid_.Wavelength(i)) * objectScale_;
    goTick_ = services_.clock->tickMs();
}

void Spectrometer::Tick(int ticks) {
    if (!display_.integrating || ticks < 1) return;
    // Each call simulates several base ticks at once. Example: a base count of 100 over 4 ticks
    // with a rate of 0.5 draws from a mean of 200.
    const Extended b = static_cast<Extended>(opts_.spectrometerBaseCount) * ticks;
    std::int32_t largest = 1;
    for (std::size_t i = 0; i < Channels; ++i) {
        std::int64_t c = counts_[i];
        if (!readingSky_) {
            const auto n = static_cast<std::int64_t>(std::nearbyint(poisson_.Next(b * rates_[i])));
            c += n;
            objectTotal_ += n;
        }
        const auto s = static_cast<std::int64_t>(std::nearbyint(poisson_.Next(b * skyRate_)));
        c += s;
        skyTotal_ += s;
        // Counts saturate at INT32_MAX. The totals are 64-bit and keep the full sums.
        counts_[i] = static_cast<std::int32_t>(std::min<std::int64_t>(c, INT32_MAX));
        largest = std::max(largest, counts_[i]);
    }
    largest_ = largest;
    ticks_ += ticks;
    UpdateDisplay();
    // Ends the integration once the per-channel signal-to-noise passes MaxSignalToNoise.
    if (signalToNoise() > MaxSignalToNoise) {
        Stop();
        services_.dialogs->show(SnrText, "S/N Exceeds 1000!", Icon::Error);
    }
}

void Spectrometer::Stop() {
    if (!display_.integrating) return;
    display_.integrating = false;
    display_.goEnabled = true;
    display_.stopEnabled = false;
    display_.exitEnabled = true;
    // Elapsed wall time since Go is added, so integration time sums over several Go/Stop pairs.
    accumulatedMs_ += static_cast<std::uint32_t>(services_.clock->tickMs() - goTick_);
    // The sky clock at the end of the integration: the spectrum's observation time.
    observedJd_ = handOff_.JulianDate();
    display_.saveEnabled = display_.printEnabled = true;
    stopped_ = true;
    UpdateDisplay();
}

Extended Spectrometer::signalToNoise() const {
    // Per channel, as the photometer's: the object's mean counts over the
    // noise of everything the channel counted, object and sky.
    if (objectTotal_ < 1) return 0;
    // Example: 400 object counts and 500 sky counts per channel give 400 / sqrt(900), about 13.3.
    const Extended net = static_cast<Extended>(objectTotal_) / Channels;
    const Extended all = static_cast<Extended>(objectTotal_ + skyTotal_) / Channels;
    return net / std::sqrt(all);
}

Extended Spectrometer::Seconds() const {
    std::uint64_t ms = accumulatedMs_;
    // While integrating, the running interval since Go is included.
    if (display_.integrating) ms += static_cast<std::uint32_t>(services_.clock->tickMs() - goTick_);
    return static_cast<Extended>(ms) / 1000;
}

void Spectrometer::UpdateDisplay() {
    display_.counts = std::to_string(grandTotal());
    display_.seconds = FixedStr(Seconds(), 1);
    display_.average = std::to_string(std::llround(static_cast<double>(grandTotal()) / Channels));
    display_.snr = FixedStr(signalToNoise(), 1);
}

// ---- Saving.

std::vector<Extended> Spectrometer::Wavelengths() const {
    std::vector<Extended> w;
    for (int i = 1; i <= Channels; ++i) w.push_back(grid_.Wavelength(i));
    return w;
}

std::vector<Extended> Spectrometer::SavedValues() const {
    // Counts are scaled so the highest channel saves as 1; all-zero counts save as zeros.
    const auto m = static_cast<Extended>(std::max(largest_, 1));
    std::vector<Extended> v;
    for (std::int32_t c : counts_) v.push_back(c / m);
    return v;
}

// Suffix 0 adds no letter. Example: exercise id "7" at 5.5 h, -12.5 degrees gives
// "Qnra-7_053000-123000.CSP" in the users folder.
std::string Spectrometer::ProposedPath(int suffix) const {
    std::string stem;
    if (opts_.showObjectId) {
        stem = currentName_.empty() || currentKind_ == KindNone ? std::string(SkyName) : currentName_;
    } else {
        const std::string id = links_.exerciseId ? links_.exerciseId() : std::string("UNKNOWN");
        stem = id == "UNKNOWN" || id.empty() ? std::string("UNKNOWN") : "Qnra-" + id;
        // With names hidden every spectrum would share the identifier: the
        // object's position tells them apart, and after the "_" it is the
        // label the classification and measuring tools give the spectrum.
        stem += "_" + PositionTag(spectrumRa_, spectrumDec_);
    }
    return platform::WithTrailingSlash(opts_.usersFolder) + SafeFileStem(stem) + LetterSuffix(suffix) + ".CSP";
}

bool Spectrometer::Save() {
    int suffix = 0;
    std::string path = ProposedPath(0);
    // Each proposed name is confirmed. If it exists, Yes overwrites it, Cancel gives up, and No
    // moves on to the next free letter and asks again.
    for (;;) {
        if (services_.dialogs->ask({"Spectrum will be saved as \r\n\r\n" + path, "Confirm Save", Buttons::OKCancel,
                                    Icon::Information}) != Answer::OK)
            return false;
        if (!services_.files->exists(path)) break;
        const Answer a = services_.dialogs->ask(platform::OverwriteQuestion(
            path + " already exists.  Overwrite it?", "Overwrite Existing File?", Buttons::YesNoCancel, Icon::Error));
        if (a == Answer::Cancel) return false;
        if (a == Answer::Yes) break;
        // The next free letter.
        do {
            ++suffix;
            path = ProposedPath(suffix);
        } while (suffix <= MaxSuffixes && services_.files->exists(path));
        if (suffix > MaxSuffixes) {
            services_.dialogs->show(ProposedPath(0) + "\r\n\r\nEvery name from a to zz is taken.\r\n\r\nSpectrum not saved.",
                                    "Error Writing File", Icon::Error);
            return false;
        }
    }
    const int code = services_.files->writeFileAtomic(path, CspBytes(Wavelengths(), SavedValues()));
    if (code != 0) {
        services_.dialogs->show(path + "\r\n\r\n" + IOErrorText(code) + "\r\n\r\nSpectrum not saved.",
                                "Error Writing File", Icon::Error);
        return false;
    }
    // The file's date is the observation's, which the classification and
    // measuring tools stamp their results with.
    services_.files->setModifiedSeconds(path, ObservationFileSeconds(observedJd_));
    saved_ = true;
    lastSaved_ = path;
    // The journal gets a record only after the file is written and stamped.
    if (links_.journal) links_.journal->Append(JournalRecord(path));
    return true;
}

journal::Record Spectrometer::JournalRecord(const std::string& path) const {
    journal::Record r;
    r.kind = journal::kind::Spectrum;
    r.jd = static_cast<double>(observedJd_);
    const int scope = handOff_.Telescope();
    // The telescope name is filled only for an index within the options' list. The raw index is
    // recorded either way.
    if (scope >= 0 && scope < static_cast<int>(opts_.telescopes.size()))
        r.telescope = opts_.telescopes[static_cast<std::size_t>(scope)].name;
    r.pointed = true;
    r.raHours = static_cast<double>(spectrumRa_);
    r.decDeg = static_cast<double>(spectrumDec_);
    r.instrument = "Spectrometer";
    r.Set("telescope_index", std::to_string(scope));
    // The recorded range is the grid's rounded hundreds, not the requested limits.
    r.Set("range_A", std::to_string(grid_.L0) + "-" + std::to_string(grid_.L1));
    r.Set("ticks", std::to_string(ticks_));
    r.Set("reading", readingSky_ ? "sky" : "object");
    r.object = readingSky_ ? std::string() : currentName_;
    r.Value("snr", static_cast<double>(signalToNoise()));
    r.Value("object_counts", static_cast<double>(objectTotal_));
    r.Value("sky_counts", static_cast<double>(skyTotal_));
    r.file = path;
    return r;
}

// ---- Range, closing, printing.

bool Spectrometer::ConfirmRangeChange() {
    // Refused outright when the options forbid changes. There is no question when nothing would be
    // lost.
    if (!opts_.allowUserChange) return false;
    if (saved_) return true;
    return services_.dialogs->ask({RangeText, "Spectrometer Will Clear!", Buttons::OKCancel, Icon::Error}) == Answer::OK;
}

void Spectrometer::RangeChanged() {
    // Show forgets the current object, so Activate runs Setup on the new grid. saved_ is set, so
    // the loss already confirmed is not asked about again.
    if (display_.integrating) Stop();
    Show(false);
    saved_ = true;
    Activate();
}

bool Spectrometer::CloseQuery() {
    // Closing is refused with a beep while an integration runs, and when the unsaved-data question
    // declines.
    if (display_.integrating) {
        services_.dialogs->beep();
        return false;
    }
    const bool close = ReleaseQuery();
    if (!close) services_.dialogs->beep();
    return close;
}

bool Spectrometer::ReleaseQuery() {
    // Yes stops and saves, and closing then depends on the save succeeding. No discards the
    // spectrum.
    if (saved_) return true;
    const Answer a = services_.dialogs->ask({UnsavedText(), "Data Not Saved!", Buttons::YesNoCancel, Icon::Error});
    if (a == Answer::Cancel) return false;
    if (a == Answer::No) return true;
    Stop();
    return Save();
}

void Spectrometer::Closed() {
    if (links_.shown) links_.shown(false);
    index_.Release();
    star_.reset();
    galaxy_.reset();
    qso_.reset();
    handOff_.InstrumentClosed();
}

SpectrumPrintTexts Spectrometer::PrintTexts() const {
    SpectrumPrintTexts t;
    if (readingSky_ || !target_) {
        t.left.push_back("Reading Sky");
    } else {
        if (opts_.showObjectId) t.left.push_back("Object: " + target_->name);
        if (opts_.showObjectMag) t.left.push_back("Apparent Magnitude (V): " + FixedStr(target_->V, 2));
    }
    // The position printed is the current pointing, not the stored spectrum position.
    t.left.push_back("Right Ascension: " + SexaStr(handOff_.RightAscension(), 2, "h ", "m ", "s"));
    t.left.push_back("Declination: " + SexaStr(handOff_.Declination(), 1, "\xB0 ", "' ", "\""));
    t.right.push_back("Integration (Seconds): " + FixedStr(Seconds(), 1));
    t.right.push_back("Photon Count: " + std::to_string(grandTotal()));
    t.right.push_back("Avg. per Channel: " + FixedStr(static_cast<Extended>(grandTotal()) / Channels, 0));
    t.right.push_back("Signal/Noise: " + FixedStr(signalToNoise(), 1));
    return t;
}

// ---- The range dialog.

namespace {
// Slider position: the wavelength in 100 A steps above RangeFloor, rounded.
int Position(Single wavelength) {
    return static_cast<int>(std::nearbyint((static_cast<Extended>(wavelength) - RangeFloor) / 100));
}
}  // namespace

void SpectralRangeSetting::Show() {
    rememberedMin_ = opts_.currentMinWavelength;
    rememberedMax_ = opts_.currentMaxWavelength;
    // Positions run 0 to 39. The minimum stops at 38 and the maximum stays at least one step above
    // it, so the range is never empty. The opening values are kept for Cancel.
    min_ = std::clamp(Position(rememberedMin_), 0, 38);
    max_ = std::clamp(Position(rememberedMax_), min_ + 1, 39);
}

void SpectralRangeSetting::MoveMin(int position) {
    min_ = std::clamp(position, 0, 38);
    // Moving one end past the other pushes the other along, keeping a one-step gap.
    if (max_ < min_ + 1) max_ = min_ + 1;
}

void SpectralRangeSetting::MoveMax(int position) {
    max_ = std::clamp(position, 1, 39);
    if (min_ > max_ - 1) min_ = max_ - 1;
}

void SpectralRangeSetting::Default() {
    MoveMin(Position(opts_.defaultMinWavelength));
    MoveMax(Position(opts_.defaultMaxWavelength));
}

void SpectralRangeSetting::Apply() {
    opts_.currentMinWavelength = static_cast<Single>(minimum());
    opts_.currentMaxWavelength = static_cast<Single>(maximum());
}

void SpectralRangeSetting::Ok() { Apply(); }

void SpectralRangeSetting::Cancel() {
    // Restores the values from Show, undoing any Apply made since.
    opts_.currentMinWavelength = rememberedMin_;
    opts_.currentMaxWavelength = rememberedMax_;
}

}  // namespace qnr::spectroscopy
