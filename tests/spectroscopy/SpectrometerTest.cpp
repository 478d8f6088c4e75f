// The spectrometer on a scripted telescope and a small library: the slit,
// counts that follow the object's spectrum, the stop at S/N 1000, saving
// with letter suffixes and safe names, the random library entry for a star
// without a type, the sky, the questions around unsaved spectra, galaxies
// and quasars, and the timer's effective interval.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "app/Options.h"
#include "astro/Random.h"
#include "astro/StringUt.h"
#include "catalogs/SkyCatalogs.h"
#include "journal/Journal.h"
#include "observatory/HandOff.h"
#include "spectroscopy/Spectrometer.h"
#include "support/Fakes.h"

namespace qnr::spectroscopy {
namespace {

using platform::Answer;

// A scripted telescope hand-off: each override returns a public field the test sets, so moving the
// object, the pointing or the centre brightness needs no real view. DisableDrive and
// InstrumentClosed only record that they were called, for the tests to check.
class Scope final : public observatory::TelescopeHandOff {
public:
    // Only a reference to the catalogs is kept, so the SkyCatalogs must outlive this Scope. Rig
    // builds the catalogs first for that reason.
    explicit Scope(SkyCatalogs& sky) : sky_(sky) {}
    // Tests assign or reset this to change what sits in the slit. An empty optional is how the
    // sky-only case is reached.
    std::optional<FieldObject> CurrentObject() override { return current; }
    // The default 255 lets a centred star take the full slit. The slit test sets it to 0 to show
    // that a star with nothing drawn at the centre takes no light.
    int CentreBrightness() override { return brightness; }
    const Raster* FieldPicture() override { return nullptr; }
    const Raster* GalaxyLayer() override { return nullptr; }
    Extended RightAscension() override { return ra; }
    Extended Declination() override { return dec; }
    int Telescope() override { return 1; }
    // Base magnitude 9 is the zero point in the worked rates below. A star of V 2 gives 50 ×
    // 10^((9 − 2)/2.5) ≈ 31,500 counts per tick and channel.
    Extended TelescopeBaseMagnitude() override { return zp; }
    Extended CameraFieldWidth() override { return 0; }
    Extended CameraFieldHeight() override { return 0; }
    // The fixed sky date is what observedJd reports and what the saved file's time is set from.
    // (2452379.75 − 2440587.5) × 86400 = 1018850400 Unix seconds.
    Extended JulianDate() override { return 2452379.75L; }
    SkyCatalogs& Catalogs() override { return sky_; }
    void SetPhotometerAperture(int) override {}
    void DisableDrive() override { driveDisabled = true; }
    void InstrumentClosed() override { ++closed; }

    std::optional<FieldObject> current;
    int brightness = 255;
    // The pointing is 12.5 h, +10°, so position tags read 123000+100000. Rig::Star copies these
    // values, which puts objects at zero offset.
    Extended ra = 12.5, dec = 10.0, zp = 9;
    bool driveDisabled = false;
    // Counts InstrumentClosed calls, so a test can tell that closing reached the telescope exactly
    // once.
    int closed = 0;

private:
    SkyCatalogs& sky_;
};

// A library of three types, each a flat continuum with one deep line.
std::string Library(int line) {
    // The header line comes first, then one sample every 10 Å from 3500 to 7400. That is 391
    // lines, all 1.0 except 0.2 at `line`; a value off that 10 Å step gives no dip at all.
    std::string s = "'X' 0.0\r\n";
    for (int w = 3500; w <= 7400; w += 10) s += std::to_string(w) + (w == line ? " 0.2\r\n" : " 1.0\r\n");
    return s;
}

// The group's journal, kept in memory.
struct KeptJournal final : journal::Journal {
    // Records are kept in arrival order, so records[0] is the first save's entry.
    void Append(const journal::Record& r) override { records.push_back(r); }
    std::vector<journal::Record> records;
};

// Assembles a temp folder, fake platform, options, catalogs, scope and spectrometer. Construction
// order matters: the catalogs come before the Scope that refers to them, and the Scope before the
// Spectrometer that receives it. The link lambdas capture this, so a Rig must stay where it was
// built.
struct Rig {
    test::TempFolder folder;
    KeptJournal journal;
    test::FakePlatform fake;
    platform::Services services = fake.services();
    app::OptsRec opts;
    std::unique_ptr<SkyCatalogs> sky;
    std::unique_ptr<Scope> scope;
    std::unique_ptr<Spectrometer> s;
    int allotment = 0;
    bool limited = false;
    std::vector<std::string> logged;

    // Passing false writes no index or library files, which is how the missing-index case is
    // reached.
    explicit Rig(bool withLibrary = true) {
        opts.programFolder = folder.path();
        opts.usersFolder = folder.path() + "user/";
        services.files->makeFolders(opts.usersFolder);
        opts.spectraIndexFile = "SPECTRA/JSPEC2.SPI";
        opts.galaxySpectraFolder = "SPECTRA/";
        opts.qsoSpectrum = "QSOSPECT.DAT";
        opts.showObjectId = true;
        opts.showObjectMag = true;
        opts.spectrometerHelpList = "SpecHlp.LST";
        // The 4000–5000 Å range gives a 1000/600 ≈ 1.667 Å step. Channel 61 is therefore at 4000 +
        // 60 × 1.667 = 4100 Å, where the A0V library line lies.
        opts.currentMinWavelength = 4000;
        opts.currentMaxWavelength = 5000;
        if (withLibrary) {
            services.files->makeFolders(folder.path() + "SPECTRA");
            // Each index line pairs a numeric spectral-type code with a library file. Stars use
            // these codes, and a code missing from the index, such as 5000000, is refused.
            Write("SPECTRA/JSPEC2.SPI", "30005000 'A0V.CSP'\r\n60003000 'K0III.CSP'\r\n70505000 'M5V.CSP'\r\n");
            Write("SPECTRA/A0V.CSP", Library(4100));
            Write("SPECTRA/K0III.CSP", Library(4200));
            Write("SPECTRA/M5V.CSP", Library(4300));
        }
        sky = std::make_unique<SkyCatalogs>(services, opts);
        scope = std::make_unique<Scope>(*sky);
        SpectrometerLinks links;
        // Every component log lands in `logged`, so a test can check that opening logs
        // "Spectrometer" once and that a range change logs nothing more.
        links.logComponent = [this](const std::string& t) { logged.push_back(t); };
        links.exerciseId = [] { return std::string("LAB7"); };
        // This returns null while `limited` is false. Otherwise the spectrometer works on the
        // counter through the pointer: the range-change test sees 5 become 4, and a counter at 0
        // makes it ask to close.
        links.allotment = [this] { return limited ? &allotment : nullptr; };
        links.journal = &journal;
        // A fixed seed keeps the spectrometer's random counts the same from run to run.
        s = std::make_unique<Spectrometer>(services, opts, *scope, links, 4242u);
    }
    void Write(const std::string& name, const std::string& text) {
        // Names are relative to the temp folder and written whole with writeFileAtomic.
        services.files->writeFileAtomic(folder.path() + name, platform::Bytes(text.begin(), text.end()));
    }
    // The object is placed exactly at the pointing and made current. Callers that want an offset
    // or another kind must edit the returned copy and assign it back.
    FieldObject Star(const std::string& name, Single v, SpectralTypeCode code) {
        FieldObject o;
        o.name = name;
        o.ra = static_cast<double>(scope->ra);
        o.dec = static_cast<double>(scope->dec);
        o.V = v;
        o.spType = code;
        scope->current = o;
        return o;
    }
    void Open() {
        // Show must come before Activate. Tests that change options later repeat both calls to
        // pick up the change.
        s->Show();
        s->Activate();
    }
    // Ticks until the S/N stop (bounded).
    int RunToStop(int perTick = 20) {
        s->Go();
        int n = 0;
        // The 100,000-firing cap ends the loop even if the S/N stop never comes. The caller gets
        // back the number of Tick calls made.
        while (s->integrating() && n < 100000) {
            s->Tick(perTick);
            ++n;
        }
        return n;
    }
    test::FakeDialogs& dialogs() { return fake.dialogs; }
};

TEST(SpectrometerGrid, ChannelsSuffixesAndNames) {
    // The span's step is (L1 − L0)/600. For 3700–4700 that puts the 601st point at 4700.
    const ChannelGrid g = MakeChannelGrid(3700, 4700);
    EXPECT_EQ(g.L0, 3700);
    EXPECT_EQ(g.L1, 4700);
    EXPECT_EQ(g.nH, 10);
    EXPECT_NEAR(g.Wavelength(601), 4700, 1e-12);
    // Bounds round outward to whole hundreds: 3750 becomes 3700 and 4710 becomes 4800. The step
    // then covers the rounded span, 1100/600 ≈ 1.833 Å, while the first wavelength stays at the
    // requested 3750.
    const ChannelGrid h = MakeChannelGrid(3750, 4710);
    EXPECT_EQ(h.L0, 3700);
    EXPECT_EQ(h.L1, 4800);
    EXPECT_NEAR(h.Wavelength(1), 3750, 1e-12);
    EXPECT_NEAR(h.dL, 1100.0L / 600, 1e-12);

    // 1–26 map to one letter and 27–702 to two. For example, 53 − 27 = 26 is the second block of
    // 26, giving "ba". 0 and 703 give no suffix.
    const std::pair<int, const char*> suffixes[] = {{0, ""}, {1, "a"}, {26, "z"}, {27, "aa"}, {28, "ab"},
                                                    {52, "az"}, {53, "ba"}, {702, "zz"}, {703, ""}};
    for (const auto& [n, text] : suffixes) EXPECT_EQ(LetterSuffix(n), text) << n;

    // Path separators and reserved characters become '_', while dots are kept. Trailing blanks are
    // trimmed, and a stem that is blank or only ".." falls back to "Spectrum".
    const std::pair<const char*, const char*> names[] = {{"NGC 4472", "NGC 4472"}, {"../../etc/x", ".._.._etc_x"},
                                                         {"A:B*C?\"<>|", "A_B_C_____"}, {"  ", "Spectrum"},
                                                         {"..", "Spectrum"}, {"3C 273 ", "3C 273"}};
    for (const auto& [in, out] : names) EXPECT_EQ(SafeFileStem(in), out) << in;
}

TEST(SpectrometerSlit, AcceptanceByKindAndBrightness) {
    Rig r;
    FieldObject star = r.Star("STAR", 8, 30005000);
    r.Open();
    EXPECT_EQ(r.s->SlitAcceptance(KindStar, star), 1);
    r.scope->brightness = 0;  // nothing drawn at the centre
    EXPECT_EQ(r.s->SlitAcceptance(KindStar, star), 0);
    // A nonzero brightness here means the zeros below come from the offset alone.
    r.scope->brightness = 100;
    FieldObject off = star;
    // 0.0003 h of right ascension is about 16 arcsec at dec 10°. That is enough to take a star out
    // of the slit.
    off.ra += 0.0003;
    EXPECT_EQ(r.s->SlitAcceptance(KindStar, off), 0);
    off = star;
    off.dec -= 0.0065;
    EXPECT_EQ(r.s->SlitAcceptance(KindQuasar, off), 0);
    // A galaxy that is not in the field's list takes no light.
    EXPECT_EQ(r.s->SlitAcceptance(KindGalaxy, star), 0);
    EXPECT_EQ(r.s->SlitAcceptance(KindNone, star), 0);
}

// M87 as the bundled catalog has it.
GalaxyEntry M87(double ra, double dec) {
    GalaxyEntry g;
    g.name = "NGC 4486";
    g.ra = ra;
    g.dec = dec;
    g.magnitude = 8.6f;
    g.major = 7.2f;
    g.minor = 6.8f;
    g.positionAngle = 153;
    g.typeCode = -5;
    g.BV = 0.92f;
    g.spare = 0.004233f;
    return g;
}

TEST(SpectrometerSlit, GalaxyLightFollowsItsSurfaceBrightnessNotTheView) {
    // M87's central V surface brightness is about 16-17 mag per square arc second.
    const GalaxyEntry m87 = M87(12.5, 12.4);
    // A 1 × 1 arcsec slit gives the share of light in one square arcsecond. mu0 = m − 2.5
    // log10(share), so a share of 10^−3.2 gives 8.6 + 8.0 = 16.6 mag per square arcsec.
    const Extended centre = GalaxySlitShare(m87, 0, 0, {1, 1});
    const Extended mu0 = 8.6L - 2.5L * std::log10(centre);
    EXPECT_GT(mu0, 16.0L);
    EXPECT_LT(mu0, 17.0L);
    const GalaxyProfile p = GalaxySlitProfile(m87);
    EXPECT_EQ(p.n, 4);
    EXPECT_GT(p.effectiveRadius, 40);  // arc seconds; measured about 80-100
    EXPECT_LT(p.effectiveRadius, 120);
    // The default slit: 4 x 20 pixels of the 15' view.
    Rig r;
    // The view is 900 arcsec across 312 pixels, 2.885 arcsec per pixel. The slit is therefore
    // about 11.5 by 57.7 arcsec.
    const SlitSize slit = SpectrometerSlit(r.opts);
    EXPECT_NEAR(slit.widthArcsec, 4 * 900.0L / 312, 1e-12);
    EXPECT_NEAR(slit.lengthArcsec, 20 * 900.0L / 312, 1e-12);
    const Extended onCentre = GalaxySlitShare(m87, 0, 0, slit);
    EXPECT_GT(onCentre, 0.02L);
    EXPECT_LT(onCentre, 0.5L);
    // A minute of arc off the centre the slit takes much less; a compact
    // galaxy gives the slit most of its light.
    EXPECT_LT(GalaxySlitShare(m87, 60, 0, slit), onCentre / 3);
    // Shrinking the axes concentrates the light, so the share rises above 0.6 while never passing
    // 1.
    GalaxyEntry compact = m87;
    compact.major = 0.6f;
    compact.minor = 0.55f;
    compact.magnitude = 13.4f;
    EXPECT_GT(GalaxySlitShare(compact, 0, 0, slit), 0.6L);
    EXPECT_LE(GalaxySlitShare(compact, 0, 0, slit), 1);

    // In the spectrometer: the same share whatever the view drew at its centre.
    r.sky->instrument.galaxies.GoLast();
    r.sky->instrument.galaxies.InsertAfterCurrent(M87(static_cast<double>(r.scope->ra), static_cast<double>(r.scope->dec)));
    FieldObject o = r.Star("NGC 4486", 8.6f, 0);
    o.kind = KindGalaxy;
    r.scope->current = o;
    r.Open();
    // Unlike a star, a galaxy's share ignores the drawn centre brightness, even at 0.
    for (int b : {0, 79, 240, 400}) {
        r.scope->brightness = b;
        EXPECT_NEAR(r.s->SlitAcceptance(KindGalaxy, o), onCentre, 1e-12) << b;
    }
    // Moving the telescope one arcminute north leaves the galaxy 60 arcsec south of the slit,
    // which matches an offset of (0, −60).
    r.scope->dec += 1.0L / 60;
    EXPECT_NEAR(r.s->SlitAcceptance(KindGalaxy, o), GalaxySlitShare(m87, 0, -60, slit), 1e-6);
}

TEST(SpectrometerRecording, CountsFollowTheSpectrumAndStopAtSnr1000) {
    Rig r;
    r.Star("STAR", 2, 30005000);
    r.Open();
    // Opening the spectrometer disables the telescope drive and logs the component once.
    EXPECT_TRUE(r.scope->driveDisabled);
    EXPECT_EQ(r.logged, std::vector<std::string>{"Spectrometer"});
    // The name is right-aligned in 13 characters, and the magnitude is printed in 6 characters
    // with two decimals.
    EXPECT_EQ(r.s->display().idText, "         STAR");
    EXPECT_EQ(r.s->display().magText, "  2.00");
    ASSERT_TRUE(r.s->display().goEnabled);
    r.fake.clock.tick = 5000;
    const int firings = r.RunToStop();
    EXPECT_FALSE(r.s->integrating());
    EXPECT_GT(r.s->signalToNoise(), 1000);
    // A V = 2 star passes S/N 1000 in fewer than 100 firings of 20 ticks each.
    EXPECT_LT(firings, 100);
    ASSERT_EQ(r.dialogs().messages.size(), 1u);
    EXPECT_EQ(r.dialogs().messages[0].caption, "S/N Exceeds 1000!");
    EXPECT_EQ(r.dialogs().messages[0].text,
              "To Conserve Telescopic Resources,\r\nFurther Integration of This Spectrum\r\nIs Not Allowed!");
    EXPECT_TRUE(r.s->display().saveEnabled);
    // The line at 4100 A (channel 61) holds a fifth of its neighbours' object light.
    const auto& c = r.s->counts();
    const Extended sky = static_cast<Extended>(r.s->skyTotal()) / Channels;
    // Channel 61 (index 60) is at 4100 Å and channel 91 is at 4150 Å. With the mean sky per
    // channel taken off both, their ratio is the library's 0.2/1.0.
    EXPECT_NEAR((c[60] - sky) / (c[90] - sky), 0.2L, 0.01L);
    EXPECT_EQ(r.s->grandTotal(), r.s->objectTotal() + r.s->skyTotal());
    // The object's share: 50 x 10^(7/2.5) per tick and channel.
    const Extended perTick = 50 * std::pow(10.0L, 7 / 2.5L);
    // The second term is 50 × 10^−2.8 ≈ 0.08, far inside the 1% tolerance.
    EXPECT_NEAR(static_cast<Extended>(c[90]) / r.s->ticks(), perTick + 50 * std::pow(10.0L, -7 / 2.5L), perTick * 0.01L);
}

TEST(SpectrometerRecording, SignalToNoiseIsPerChannelAndCountsTheSky) {
    // A faint star: the sky is a good part of every channel's counts.
    Rig r;
    // V 15.9 gives 50 × 10^((9 − 15.9)/2.5) ≈ 0.087 counts per tick and channel. Over 50,000 ticks
    // that is about 4,350 per channel.
    r.Star("FAINT", 15.9f, 30005000);
    r.Open();
    r.s->Go();
    for (int i = 0; i < 50; ++i) r.s->Tick(1000);
    r.s->Stop();
    const Extended net = static_cast<Extended>(r.s->objectTotal()) / Channels;
    const Extended all = static_cast<Extended>(r.s->grandTotal()) / Channels;
    ASSERT_GT(r.s->skyTotal(), r.s->objectTotal() / 2);
    // S/N is the per-channel net object count over the square root of the per-channel total, sky
    // included.
    EXPECT_NEAR(r.s->signalToNoise(), net / std::sqrt(all), 1e-9);
    // With sky above half the object count, total > 1.5 × net. So S/N < sqrt(net)/sqrt(1.5) ≈ 0.82
    // sqrt(net), under the 0.9 bound.
    EXPECT_LT(r.s->signalToNoise(), std::sqrt(net) * 0.9L);  // the figure that ignored the sky
    EXPECT_EQ(r.s->display().snr, FixedStr(net / std::sqrt(all), 1));
    EXPECT_EQ(r.s->PrintTexts().right.back(), "Signal/Noise: " + FixedStr(net / std::sqrt(all), 1));
}

TEST(SpectrometerSetup, NoCountingWhileTheRangeDialogIsOpen) {
    // Its OK drops the spectrum: nothing may be recorded meanwhile.
    Rig r;
    r.opts.allowUserChange = true;
    r.Star("STAR", 5, 30005000);
    r.Open();
    // Nothing has been recorded yet, so the change is confirmed without a question.
    ASSERT_TRUE(r.s->ConfirmRangeChange());
    r.s->SetRangeDialogOpen(true);
    EXPECT_FALSE(r.s->goOffered());
    r.s->Go();
    EXPECT_FALSE(r.s->integrating());
    // With nothing recorded there is nothing unsaved, so saved() stays true.
    EXPECT_TRUE(r.s->saved());
    r.s->SetRangeDialogOpen(false);
    EXPECT_TRUE(r.s->goOffered());
}

TEST(SpectrometerRecording, GoStopGoKeepsRatesAndTime) {
    Rig r;
    r.Star("STAR", 6, 30005000);
    r.Open();
    // The fake clock is in milliseconds: the Go at 1000 and the Stop at 3500 show 2.5 s.
    r.fake.clock.tick = 1000;
    r.s->Go();
    const auto rates = r.s->rates();
    r.s->Tick(3);
    r.fake.clock.tick = 3500;
    r.s->Stop();
    EXPECT_EQ(r.s->display().seconds, "2.5");
    EXPECT_FALSE(r.s->saved());
    const std::int64_t before = r.s->grandTotal();
    // A second Go keeps the channel rates and adds to the elapsed time: 2.5 s plus 1 s from 3500
    // to 4500 gives 3.5. The ticks add up too, 3 + 1 = 4.
    r.s->Go();
    r.fake.clock.tick = 4500;
    r.s->Tick();
    EXPECT_EQ(r.s->display().seconds, "3.5");
    EXPECT_EQ(r.s->rates(), rates);
    EXPECT_GT(r.s->grandTotal(), before);
    EXPECT_EQ(r.s->ticks(), 4);
}

TEST(SpectrometerRecording, SkyIsFlatWithoutSignal) {
    Rig r;
    r.scope->current.reset();
    r.Open();
    EXPECT_TRUE(r.s->readingSky());
    EXPECT_EQ(r.s->display().idText, "Sky");
    // Show and Activate are repeated so the brighter sky magnitude is read.
    r.opts.spectrometerSkyMag = 4;  // a bright sky, for the statistics
    r.s->Show();
    r.s->Activate();
    r.s->Go();
    for (int i = 0; i < 10; ++i) r.s->Tick(10);
    EXPECT_EQ(r.s->objectTotal(), 0);
    EXPECT_EQ(r.s->display().snr, "0.0");
    const Extended mean = static_cast<Extended>(r.s->skyTotal()) / Channels;
    int outliers = 0;
    // An outlier is a channel more than 4 Poisson sigmas, 4√mean, from the mean. A flat sky should
    // have none.
    for (std::int32_t n : r.s->counts()) outliers += std::fabs(n - mean) > 4 * std::sqrt(mean);
    EXPECT_EQ(outliers, 0);
}

TEST(SpectrometerSaving, LettersAfterTheNameAndReadBack) {
    Rig r;
    r.Star("HD 1/2", 2, 60003000);
    r.Open();
    r.RunToStop();
    r.dialogs().clear();
    const std::string base = r.opts.usersFolder + "HD 1_2";
    // The single OK answers the "will be saved as" notice. The slash in the name has become '_'.
    r.dialogs().script({Answer::OK});
    ASSERT_TRUE(r.s->Save());
    EXPECT_EQ(r.s->lastSavedPath(), base + ".CSP");
    EXPECT_EQ(r.dialogs().messages[0].text, "Spectrum will be saved as \r\n\r\n" + base + ".CSP");
    EXPECT_TRUE(r.s->saved());
    // Not overwriting: the next letters.
    for (const char* letter : {"a", "b"}) {
        // Each round confirms, declines to overwrite the file already there, and confirms again.
        // The name moves on to the next letter: a, then b.
        r.dialogs().script({Answer::OK, Answer::No, Answer::OK});
        ASSERT_TRUE(r.s->Save());
        EXPECT_EQ(r.s->lastSavedPath(), base + letter + ".CSP");
    }
    // Cancel at the overwrite question writes nothing.
    r.dialogs().script({Answer::OK, Answer::Cancel});
    EXPECT_FALSE(r.s->Save());

    const SpectrumTable t = ReadCsp(*r.services.files, base + ".CSP");
    ASSERT_TRUE(t.ok);
    // 599 intervals means 600 values, starting at the range's 4000 Å.
    EXPECT_EQ(t.intervals(), 599);
    EXPECT_NEAR(t.start(), 4000, 1e-9);
    const std::vector<Extended> saved = r.s->SavedValues();
    Extended largest = 0;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_NEAR(t.values()[i], saved[i], 5e-7);
        largest = std::max(largest, t.values()[i]);
    }
    // The values are scaled to the largest, which is written as exactly "1.000000". That is why
    // the 5e-7 tolerance is half the last printed digit.
    EXPECT_EQ(largest, 1);  // "1.000000"

    // A write error leaves the spectrum unsaved.
    r.opts.usersFolder = r.folder.path() + "missing/folder/";
    r.s->Go();
    r.s->Tick();
    r.s->Stop();
    r.dialogs().clear();
    r.dialogs().script({Answer::OK});
    EXPECT_FALSE(r.s->Save());
    EXPECT_FALSE(r.s->saved());
    EXPECT_EQ(r.dialogs().messages.back().caption, "Error Writing File");
}

TEST(SpectrometerSaving, WithoutObjectIdTheExerciseAndThePositionName) {
    // With names hidden a group can still tell its spectra apart: the
    // object's position follows the identifier, and is the tools' label.
    Rig r;
    r.opts.showObjectId = false;
    r.Star("STAR", 2, 60003000);
    r.Open();
    r.s->Go();
    r.s->Tick();
    r.s->Stop();
    r.dialogs().script({Answer::OK});
    ASSERT_TRUE(r.s->Save());
    // 12.5 h is 12h30m00s and +10° is +10°00'00", giving 123000+100000. The prefix and LAB7 come
    // from the exercise link.
    EXPECT_EQ(r.s->lastSavedPath(), r.opts.usersFolder + "Qnra-LAB7_123000+100000.CSP");
    // The journal names the star the file's name no longer tells.
    ASSERT_EQ(r.journal.records.size(), 1u);
    EXPECT_EQ(r.journal.records[0].kind, journal::kind::Spectrum);
    EXPECT_EQ(r.journal.records[0].object, "STAR");
    EXPECT_EQ(r.journal.records[0].file, r.s->lastSavedPath());
    EXPECT_EQ(r.journal.records[0].jd, static_cast<double>(r.s->observedJd()));
    // Tick was called once, so the journal records one tick.
    EXPECT_EQ(*r.journal.records[0].Setting("ticks"), "1");
    // Another star 8" south: another name.
    r.scope->dec -= 8.0L / 3600;
    r.Star("OTHER", 3, 60003000);
    r.s->Activate();
    r.s->Go();
    r.s->Tick();
    r.s->Stop();
    r.dialogs().script({Answer::OK});
    ASSERT_TRUE(r.s->Save());
    EXPECT_EQ(r.s->lastSavedPath(), r.opts.usersFolder + "Qnra-LAB7_123000+095952.CSP");
    EXPECT_EQ(PositionTag(0.5L, -0.25L), "003000-001500");
    // 23.9999999 h rounds to 24h00m00s and wraps to 000000.
    EXPECT_EQ(PositionTag(23.9999999L, 0), "000000+000000");
}

TEST(SpectrometerSaving, FileDateIsTheObservationAndOverwritingDefaultsToNo) {
    Rig r;
    r.Star("STAR", 2, 60003000);
    r.Open();
    r.s->Go();
    r.s->Tick();
    r.s->Stop();
    EXPECT_EQ(r.s->observedJd(), 2452379.75L);
    r.dialogs().script({Answer::OK});
    ASSERT_TRUE(r.s->Save());
    // 2002-04-15 06:00 UT, the sky clock at the Stop, not the computer's date.
    EXPECT_EQ(r.services.files->modifiedSeconds(r.s->lastSavedPath()), std::optional<std::int64_t>(1018850400));
    r.s->Go();
    r.s->Tick();
    r.s->Stop();
    r.dialogs().clear();
    // OK answers the notice and Yes the overwrite question. The overwrite question's default
    // answer is No.
    r.dialogs().script({Answer::OK, Answer::Yes});
    ASSERT_TRUE(r.s->Save());
    ASSERT_EQ(r.dialogs().messages.size(), 2u);
    EXPECT_EQ(r.dialogs().messages[1].caption, "Overwrite Existing File?");
    EXPECT_EQ(r.dialogs().messages[1].defaultAnswer, std::optional<Answer>(Answer::No));
}

TEST(SpectrometerSetup, StarWithoutTypeTakesAnyEntryTheLastIncluded) {
    Rig r;
    // Seeding the global generator makes the 40 draws repeatable. Type code 0 makes each Activate
    // pick an index entry at random.
    RandomGenerator::global().setSeed(99);
    std::set<SpectralTypeCode> picked;
    for (int i = 0; i < 40; ++i) {
        r.Star("UNTYPED " + std::to_string(i), 8, 0);
        r.s->Activate();
        ASSERT_TRUE(r.s->target());
        picked.insert(r.s->target()->spType);
    }
    EXPECT_EQ(picked, (std::set<SpectralTypeCode>{30005000, 60003000, 70505000}));
}

TEST(SpectrometerSetup, UnsavedQuestionAllotmentAndMissingFiles) {
    Rig r;
    r.Star("ONE", 5, 30005000);
    r.Open();
    r.s->Go();
    r.s->Tick();
    r.s->Stop();
    // Moving on: Cancel keeps the spectrum and disables Go.
    r.Star("TWO", 5, 30005000);
    // The Cancel to the unsaved question keeps ONE's spectrum and name and disables Go.
    r.dialogs().script({Answer::Cancel});
    r.s->Activate();
    EXPECT_EQ(r.s->currentName(), "ONE");
    EXPECT_FALSE(r.s->display().goEnabled);
    EXPECT_EQ(r.dialogs().messages[0].caption, "Telescope Moved - Data Not Saved!");
    EXPECT_EQ(r.dialogs().messages[0].text,
              "You have not saved the spectrum you have just recorded!  You cannot classify this spectrum without "
              "saving it.  If you do not save it now, you cannot access it later.\r\n\r\nSave the spectrum now?");
    // Back at ONE the kept spectrum goes on: Go is offered again.
    r.Star("ONE", 5, 30005000);
    r.s->Activate();
    EXPECT_TRUE(r.s->display().goEnabled);
    EXPECT_FALSE(r.s->display().stopEnabled);
    const std::int64_t kept = r.s->grandTotal();
    r.s->Go();
    r.s->Tick();
    r.s->Stop();
    EXPECT_GT(r.s->grandTotal(), kept);
    // No clears it.
    r.Star("TWO", 5, 30005000);
    r.dialogs().clear();
    r.dialogs().script({Answer::No});
    r.s->Activate();
    EXPECT_EQ(r.s->currentName(), "TWO");
    // shown() joins caption and text with '|'.
    EXPECT_EQ(r.dialogs().shown().back(), "Data Not Saved/Measured!|Current Spectrum Cleared!");
    EXPECT_EQ(r.s->grandTotal(), 0);

    // The allotment counts objects, not the sky.
    r.limited = true;
    r.allotment = 0;
    r.scope->current.reset();
    // With the slit on sky, an allotment of 0 asks nothing. Only the star in the next step
    // triggers the close request.
    r.s->Activate();
    EXPECT_FALSE(r.s->TakeCloseRequest());
    r.Star("THREE", 5, 30005000);
    r.s->Activate();
    EXPECT_TRUE(r.s->TakeCloseRequest());
    EXPECT_EQ(r.dialogs().messages.back().caption, "Spectrometer Will Close!");
    r.limited = false;

    // A code the index cannot serve.
    r.dialogs().clear();
    r.Star("FOUR", 5, 5000000);
    r.s->Activate();
    ASSERT_EQ(r.dialogs().messages.size(), 1u);
    EXPECT_EQ(r.dialogs().messages[0].caption, "No Spectrum");
    EXPECT_EQ(r.dialogs().messages[0].text,
              "Spectrum Index is Invalid!\r\nSpectrum Index: 5000000\r\n\r\nYou Cannot Record A Spectrum of This Star!");
    EXPECT_FALSE(r.s->display().goEnabled);

    // No index at all.
    Rig bare(false);
    bare.Star("ONE", 5, 30005000);
    bare.Open();
    EXPECT_FALSE(bare.s->display().goEnabled);
    EXPECT_EQ(bare.dialogs().messages[0].caption, "Spectrometer Disabled!");
    // rfind(…, 0) == 0 checks that the text starts with this prefix, followed by the file name.
    EXPECT_EQ(bare.dialogs().messages[0].text.rfind("Unable to access stellar spectra index file!\r\n\r\nFile Name: ", 0), 0u);
}

TEST(SpectrometerSetup, CloseRefusedWhileIntegratingAndAskedWhenUnsaved) {
    Rig r;
    r.Star("ONE", 5, 30005000);
    r.Open();
    r.s->Go();
    EXPECT_FALSE(r.s->CloseQuery());
    // Closing during integration is refused with one beep and no dialog.
    EXPECT_EQ(r.dialogs().beeps, 1);
    r.s->Stop();
    r.dialogs().script({Answer::Cancel});
    EXPECT_FALSE(r.s->CloseQuery());
    EXPECT_EQ(r.dialogs().messages.back().caption, "Data Not Saved!");
    r.dialogs().script({Answer::No});
    // No discards the spectrum and allows the close. Closed then notifies the telescope.
    EXPECT_TRUE(r.s->CloseQuery());
    r.s->Closed();
    EXPECT_EQ(r.scope->closed, 1);
}

// At the end of the exercise (or a released telescope) the question comes
// even while counting: Cancel keeps the integration running, Yes stops and
// saves, a save not made keeps the spectrum.
TEST(SpectrometerSetup, ReleaseAsksEvenWhileIntegrating) {
    Rig r;
    r.Star("ONE", 5, 30005000);
    r.Open();
    EXPECT_TRUE(r.s->ReleaseQuery());  // nothing recorded yet
    EXPECT_TRUE(r.dialogs().messages.empty());
    r.s->Go();
    r.s->Tick();
    r.dialogs().script({Answer::Cancel});
    EXPECT_FALSE(r.s->ReleaseQuery());
    EXPECT_EQ(r.dialogs().messages.back().caption, "Data Not Saved!");
    EXPECT_TRUE(r.s->integrating());
    EXPECT_EQ(r.dialogs().beeps, 0);
    // Yes stops the integration, but the Cancel at the save confirmation leaves it unsaved and
    // refuses the release.
    r.dialogs().script({Answer::Yes, Answer::Cancel});  // save, then not at "Confirm Save"
    EXPECT_FALSE(r.s->ReleaseQuery());
    EXPECT_FALSE(r.s->integrating());
    EXPECT_FALSE(r.s->saved());
    r.dialogs().script({Answer::Yes, Answer::OK});
    EXPECT_TRUE(r.s->ReleaseQuery());
    EXPECT_TRUE(r.s->saved());
    r.s->Go();
    r.dialogs().script({Answer::No});
    // No allows the release without stopping the integration.
    EXPECT_TRUE(r.s->ReleaseQuery());
    EXPECT_TRUE(r.s->integrating());  // the closing stops it
}

TEST(SpectrometerSources, QuasarShiftedByOnePlusZ) {
    Rig r;
    // A composite with one emission line at rest 1549 A (C IV).
    std::vector<Single> flux;
    for (int w = QsoFirstWavelength; w <= QsoLastWavelength; ++w)
        flux.push_back(std::abs(w - 1549) <= 2 ? 10.0f : 1.0f);
    r.services.files->writeFileAtomic(r.folder.path() + "QSOSPECT.DAT", EncodeQsoSpectrum(flux));
    FieldObject q = r.Star("QSO", 2, 0);
    q.kind = KindQuasar;
    q.Z = 1.8f;
    r.scope->current = q;
    r.Open();
    r.s->Go();
    // The centre of the line's channels.
    Extended sum = 0, weight = 0;
    for (int i = 1; i <= Channels; ++i) {
        const Extended rate = r.s->rates()[static_cast<std::size_t>(i - 1)];
        if (rate > 5 * r.s->rates()[0]) {
            sum += r.s->grid().Wavelength(i);
            weight += 1;
        }
    }
    ASSERT_GT(weight, 0);
    // At z = 1.8 the line sits at 1549 × 2.8 ≈ 4337 Å. The mean wavelength of channels above five
    // times channel 1's rate must fall within one channel width of it.
    EXPECT_NEAR(sum / weight, 1549 * (1 + static_cast<Extended>(1.8f)), r.s->grid().dL);
    EXPECT_NEAR(r.s->redshift(), 1.8L, 1e-6);
    r.s->Stop();

    // Without the file: its message, and Go stays off.
    r.services.files->removeFile(r.folder.path() + "QSOSPECT.DAT");
    q.name = "QSO 2";
    r.scope->current = q;
    r.dialogs().clear();
    // The No answers the unsaved-spectrum question if it comes, so setting up reaches the missing
    // file.
    r.dialogs().script({Answer::No});
    r.s->Activate();
    EXPECT_EQ(r.dialogs().messages.back().caption, "QSO Spectrum File Error!");
    EXPECT_FALSE(r.s->display().goEnabled);
}

TEST(SpectrometerSources, GalaxyFromTheCatalogList) {
    Rig r;
    r.Write("SPECTRA/GLXYSP.LST", "NGC4472.CSP\r\n");
    std::string own;
    // This is the galaxy's own spectrum, 3900–5100 Å, at 0.8 everywhere except 0.1 at 4500.
    for (int w = 3900; w <= 5100; w += 10) own += std::to_string(w) + (w == 4500 ? " 0.1\r\n" : " 0.8\r\n");
    r.Write("SPECTRA/NGC4472.CSP", own);
    GalaxyEntry g;
    g.name = "NGC 4472";
    g.ra = static_cast<double>(r.scope->ra);
    g.dec = static_cast<double>(r.scope->dec);
    g.magnitude = 9;
    g.major = 1;
    g.minor = 1;
    g.BV = 0.9f;
    g.spare = 0.003f;
    r.sky->instrument.galaxies.GoLast();
    r.sky->instrument.galaxies.InsertAfterCurrent(g);
    FieldObject o = r.Star("NGC 4472", 9, 0);
    o.kind = KindGalaxy;
    r.scope->current = o;
    r.Open();
    ASSERT_TRUE(r.s->display().goEnabled);
    EXPECT_NEAR(r.s->redshift(), 0.003L, 1e-6);
    // The whole galaxy's light times the share of it the slit takes.
    const Extended share = GalaxySlitShare(g, 0, 0, SpectrometerSlit(r.opts));
    EXPECT_GT(share, 0);
    // The galaxy's magnitude equals the base magnitude 9, so the scale factor is 10^0 = 1 times
    // the slit share.
    EXPECT_NEAR(r.s->objectScale(), std::pow(10.0L, (9 - 9) / -2.5L) * share, 1e-9);
    r.s->Go();
    // Channel 301 is at 4500 Å and channel 201 at about 4333 Å. Their ratio of 0.1/0.8 = 0.125
    // puts the dip at 4500 Å itself.
    EXPECT_NEAR(r.s->rates()[300] / r.s->rates()[200], 0.125L, 1e-9);  // 4500 A against 4333 A
}

TEST(SpectrometerSetup, RangeChangeSetsUpAnewOnTheNewGrid) {
    Rig r;
    r.Star("STAR", 5, 30005000);
    r.Open();
    r.s->Go();
    r.s->Tick();
    r.s->Stop();
    r.limited = true;
    r.allotment = 5;
    r.opts.currentMinWavelength = 5000;
    r.opts.currentMaxWavelength = 5300;
    r.s->RangeChanged();
    EXPECT_EQ(r.s->grid().L0, 5000);
    // The new step is (5300 − 5000)/600 = 0.5 Å.
    EXPECT_NEAR(r.s->grid().dL, 0.5L, 1e-12);
    EXPECT_EQ(r.s->grandTotal(), 0);
    EXPECT_TRUE(r.s->saved());
    EXPECT_EQ(r.allotment, 4);  // the object in the slit counts again
    EXPECT_EQ(r.logged.size(), 1u);  // logged once, at the opening
    EXPECT_TRUE(r.dialogs().messages.empty());
}

TEST(SpectrometerTimer, EffectiveIntervalKeepsTheTickRate) {
    Rig r;
    // The ticks per firing are 20/wait rounded up, at least 1, and the interval is wait × ticks.
    // For wait 3 that gives 7 ticks in 21 ms; for wait 50, 1 tick in 50 ms.
    const std::pair<int, std::pair<int, int>> cases[] = {{1, {20, 20}}, {3, {21, 7}}, {20, {20, 1}}, {50, {50, 1}}};
    for (const auto& [wait, expect] : cases) {
        r.opts.spectrometerTimerWait = wait;
        EXPECT_EQ(r.s->timerIntervalMs(), expect.first) << wait;
        EXPECT_EQ(r.s->ticksPerFiring(), expect.second) << wait;
    }
}

}  // namespace
}  // namespace qnr::spectroscopy

namespace qnr::spectroscopy {
namespace {

TEST(SpectralRange, BarsKeepTheirDistanceAndCancelRestores) {
    app::OptsRec opts;
    opts.currentMinWavelength = 4000;
    opts.currentMaxWavelength = 5000;
    SpectralRangeSetting r(opts);
    r.Show();
    // The bar position is (wavelength − 3500)/100, so 4000 is position 5 and 5000 is position 15.
    EXPECT_EQ(r.minPosition(), 5);
    EXPECT_EQ(r.maxPosition(), 15);
    // Moving the minimum bar to 20 (5500 Å) pushes the maximum to one step above it, 21 (5600 Å).
    r.MoveMin(20);  // pushes the maximum
    EXPECT_EQ(r.maxPosition(), 21);
    EXPECT_EQ(r.minimum(), 5500);
    EXPECT_EQ(r.maximum(), 5600);
    r.MoveMax(3);  // pushes the minimum
    EXPECT_EQ(r.minPosition(), 2);
    // Positions are clamped: 99 stops at 7400 Å and −5 stops at 3500 Å.
    r.MoveMax(99);
    EXPECT_EQ(r.maximum(), 7400);
    r.MoveMin(-5);
    EXPECT_EQ(r.minimum(), 3500);
    // Cancel leaves the options as they were.
    r.Cancel();
    EXPECT_EQ(opts.currentMinWavelength, 4000);
    r.Default();
    EXPECT_EQ(r.minimum(), 3700);
    EXPECT_EQ(r.maximum(), 4700);
    // Only Ok writes the bars' values into the options.
    r.Ok();
    EXPECT_EQ(opts.currentMinWavelength, 3700);
    EXPECT_EQ(opts.currentMaxWavelength, 4700);
}

}  // namespace
}  // namespace qnr::spectroscopy
