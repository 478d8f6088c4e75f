// Spectrum tables and their files: interpolation, .CSP headers and rejected
// files, the index walk by spectral type, the quasar composite's rest range,
// bounded blackbodies, whole-name galaxy lookup and galaxy continuation.
#include <gtest/gtest.h>

#include <cmath>

#include "catalogs/ExtendedObjects.h"
#include "spectroscopy/SpectrumFiles.h"
#include "support/Fakes.h"

namespace qnr::spectroscopy {
namespace {

platform::Bytes B(const std::string& s) { return platform::Bytes(s.begin(), s.end()); }

struct Files : ::testing::Test {
    Files() { services = fakes.services(); }
    void Write(const std::string& name, const std::string& text) {
        services.files->writeFileAtomic(folder.file(name), B(text));
    }
    platform::FileSystem& fs() { return *services.files; }
    test::TempFolder folder;
    test::FakePlatform fakes;
    platform::Services services;
};

TEST(SpectrumTableTest, GridPointsAndThreePointInterpolation) {
    SpectrumTable t;
    t.Init(4000, 4040, 4);  // step 10
    t.values() = {1, 4, 9, 16, 25};  // (i + 1)^2 is exact for a parabola
    EXPECT_EQ(*t.Value(4020), 9);
    EXPECT_EQ(*t.Value(4020 + 5e-5L), 9);       // within 1e-5 of a step
    EXPECT_NEAR(*t.Value(4003), 1.69L, 1e-12);  // start + 0.3 steps through v0, v1, v2
    EXPECT_NEAR(*t.Value(4037), 22.09L, 1e-12); // end side through v2, v3, v4
    EXPECT_NEAR(*t.Value(4015), 6.25L, 1e-12);
    EXPECT_FALSE(t.Value(3999.9L));
    EXPECT_FALSE(t.Value(4040.1L));
    EXPECT_EQ(t.ValueOr0(5000), 0);
}

TEST_F(Files, CspHeaderAndNoHeader) {
    Write("a.csp", "'HD 1234' 8.5\r\n4000 0.5\r\n4010 0.6 extra\r\n4020 0.7\r\n");
    SpectrumTable a = ReadCsp(fs(), folder.file("a.csp"));
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.name, "HD 1234");
    EXPECT_EQ(a.number, 8.5L);
    EXPECT_EQ(a.intervals(), 2);
    EXPECT_EQ(a.start(), 4000);
    EXPECT_NEAR(*a.Value(4010), 0.6L, 1e-15);

    Write("b.csp", "4000 0.5\n4010 0.6\n4020 0.7\n\n");
    SpectrumTable b = ReadCsp(fs(), folder.file("b.csp"));
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.name, "");
    EXPECT_EQ(b.number, 99.0L);
    EXPECT_EQ(b.intervals(), 2);

    // Long names keep 15 characters.
    Write("c.csp", "  'A name that is far too long' 1\n1 1\n2 2\n3 3\n");
    EXPECT_EQ(ReadCsp(fs(), folder.file("c.csp")).name, "A name that is ");
}

TEST_F(Files, UnusableCspFilesAreRejectedWithAReason) {
    struct Case {
        const char* text;
        int io;
    } cases[] = {
        {"", IoShortSpectrum},
        {"'Only a header' 1\r\n", IoShortSpectrum},
        {"4000 1\r\n4010 2\r\n", IoShortSpectrum},  // one interval
        {"4000 1\r\nfour 2\r\n4020 3\r\n", IoInvalidSpectrum},
        {"4000 1\r\n4010\r\n4020 3\r\n", IoInvalidSpectrum},
        {"4020 1\r\n4010 2\r\n4000 3\r\n", IoInvalidSpectrum},
    };
    for (const Case& c : cases) {
        Write("bad.csp", c.text);
        const SpectrumTable t = ReadCsp(fs(), folder.file("bad.csp"));
        EXPECT_FALSE(t.ok) << c.text;
        EXPECT_EQ(t.ioResult, c.io) << c.text;
        EXPECT_FALSE(t.problem.empty()) << c.text;
        EXPECT_TRUE(t.empty());
    }
    const SpectrumTable missing = ReadCsp(fs(), folder.file("none.csp"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.ioResult, 2);
    EXPECT_EQ(SpectrumFileErrorText(missing), "File Not Found!");
    EXPECT_EQ(ReadCsp(fs(), "").ioResult, 2);
}

TEST_F(Files, SpectrometerFileReadsBackWithItsStep) {
    std::vector<Extended> w, v;
    for (int i = 0; i < 600; ++i) {
        w.push_back(3700 + i * (1000.0L / 600));
        v.push_back((i % 37) / 36.0L);
    }
    const platform::Bytes bytes = CspBytes(w, v);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 18), "3700.00 0.000000\r\n");
    services.files->writeFileAtomic(folder.file("s.csp"), bytes);
    const SpectrumTable t = ReadCsp(fs(), folder.file("s.csp"));
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.intervals(), 599);
    EXPECT_NEAR(t.step(), (4698.33L - 3700) / 599, 1e-9);
    EXPECT_EQ(t.values()[36], 1);
}

TEST_F(Files, IndexWalksBackToTheSameLuminosityClass) {
    Write("JSPEC2.SPI", "50503000 'G5III.CSP'\r\n50005000 'G0V.CSP'\r\n30005000 'A0V.CSP'\r\n");
    StellarSpectraIndex index;
    ASSERT_TRUE(index.Load(fs(), folder.file("jspec2.spi")));  // names resolve without regard to case
    ASSERT_EQ(index.count(), 3u);
    EXPECT_EQ(index.EntryAt(0)->file, "A0V.CSP");
    EXPECT_EQ(index.FindByCode(50005000)->file, "G0V.CSP");
    EXPECT_EQ(index.FindByCode(50205000)->file, "G0V.CSP");    // G2 V: back past G5 III
    EXPECT_EQ(index.FindByCode(50203000)->file, "G0V.CSP");    // G2 III: no giant before, the entry before G5 III
    EXPECT_EQ(index.FindByCode(10005000), nullptr);           // below the first entry, nothing before it
    EXPECT_EQ(index.FindByCode(5000000), nullptr);            // not a class code
    EXPECT_EQ(index.FindByCode(70005000), nullptr);           // above every entry
    EXPECT_EQ(index.EntryAt(3), nullptr);

    Write("bad.spi", "50503000 'G5III.CSP'\r\nG0 'G0V.CSP'\r\n");
    EXPECT_FALSE(index.Load(fs(), folder.file("bad.spi")));
    EXPECT_FALSE(index.problem.empty());
    EXPECT_EQ(index.FindByCode(50503000), nullptr);
    EXPECT_FALSE(index.Load(fs(), ""));
    EXPECT_EQ(index.ioResult, 2);
}

TEST_F(Files, QsoCompositeTakesItsRestRange) {
    std::vector<Single> flux;
    for (int w = QsoFirstWavelength; w <= QsoLastWavelength; ++w) flux.push_back(static_cast<Single>(w));
    services.files->writeFileAtomic(folder.file("QSOSPECT.DAT"), EncodeQsoSpectrum(flux));
    QsoSpectrum q;
    ASSERT_TRUE(q.Create(fs(), folder.file("QSOSPECT.DAT"), 3, 3500, 7400));
    EXPECT_EQ(q.table.start(), 875);
    EXPECT_EQ(q.table.end(), 1850);
    EXPECT_NEAR(q.Value(7400), 1, 1e-12);           // largest is 1
    EXPECT_NEAR(q.Value(4000), 1000.0L / 1850, 1e-6);  // rest 1000
    EXPECT_EQ(q.Value(3400), 0);

    // Far redshifts and blueshifts stay bounded: an empty table or the rest frame.
    ASSERT_TRUE(q.Create(fs(), folder.file("QSOSPECT.DAT"), 40, 3500, 7400));
    EXPECT_TRUE(q.table.empty());
    EXPECT_EQ(q.Value(5000), 0);
    ASSERT_TRUE(q.Create(fs(), folder.file("QSOSPECT.DAT"), -1.5L, 3500, 7400));
    EXPECT_EQ(q.factor, 1);
    EXPECT_FALSE(q.Create(fs(), folder.file("none.dat"), 1, 3500, 7400));
    EXPECT_EQ(q.ioResult, 2);
}

TEST(BlackbodyTest, PeakAndBounds) {
    BlackbodySpectrum b;
    ASSERT_TRUE(b.Create(5800, 3500, 7400));
    EXPECT_EQ(b.table.intervals(), 600);
    Extended largest = 0;
    for (Extended v : b.table.values()) largest = std::max(largest, v);
    EXPECT_EQ(largest, 1);
    // Per unit frequency a 5800 K body still rises to the red end here.
    EXPECT_LT(b.Value(4000), b.Value(7000));
    // Hot: falls to the red, a little slower than Rayleigh-Jeans nu^2.
    ASSERT_TRUE(b.Create(40000, 3500, 7400));
    EXPECT_NEAR(b.Value(7000) / b.Value(3500), PlanckNu(7000, 40000) / PlanckNu(3500, 40000), 1e-6);
    EXPECT_GT(b.Value(7000) / b.Value(3500), 0.25L);
    EXPECT_LT(b.Value(7000) / b.Value(3500), 0.4L);
    // B-V 30 ("no value") asks for 277 K: refused, and quickly.
    EXPECT_FALSE(b.Create(8540 / (30 + 0.865L), 3500, 7400));
    EXPECT_EQ(b.Value(5000), 0);
    EXPECT_FALSE(b.Create(5800, 7400, 3500));
    EXPECT_LT(PlanckNu(5000, 10), 1e-1000L);
    EXPECT_EQ(PlanckNu(5000, 0.1L), 0);
}

TEST(GalaxyNamesTest, WholeNamesOnly) {
    const std::vector<std::string> list = {"NGC4472.CSP", "NGC447.CSP", "M49.CSP", "  NGC221.CSP  "};
    EXPECT_EQ(ReducedGalaxyName("NGC 4472 (M 49)"), "M49");
    EXPECT_EQ(ReducedGalaxyName("NGC 447"), "NGC447");
    EXPECT_EQ(FindGalaxySpectrumFile(list, "NGC447"), "NGC447.CSP");
    EXPECT_EQ(FindGalaxySpectrumFile({"NGC4472.CSP"}, "NGC447"), std::nullopt);
    EXPECT_EQ(FindGalaxySpectrumFile(list, "ngc221"), "NGC221.CSP");
    EXPECT_EQ(FindGalaxySpectrumFile(list, "M49"), "M49.CSP");
    EXPECT_EQ(FindGalaxySpectrumFile(list, ""), std::nullopt);
}

TEST_F(Files, GalaxyFileTemplateAndContinuation) {
    Write("GLXYSP.LST", "NGC4472.CSP\r\n");
    // Rest-frame template 4000-5000 and an own file 4500-5500, flat at 0.5.
    std::string tmpl, own;
    for (int w = 4000; w <= 5000; w += 10) tmpl += std::to_string(w) + " 0.5\r\n";
    for (int w = 4500; w <= 5500; w += 10) own += std::to_string(w) + " 0.5\r\n";
    Write("GLXYTMPL.CSP", tmpl);
    Write("NGC4472.CSP", own);

    GalaxyEntry g;
    g.name = "NGC 4472";
    g.magnitude = 10;
    g.major = 2;
    g.minor = 1;
    g.BV = 0.9f;
    g.spare = 0.1f;
    GalaxySpecObj obj;
    GalaxySpecObj::Outcome o = obj.Create(fs(), folder.path(), g, 3500, 7400);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(obj.factor, 1);
    EXPECT_EQ(obj.firstObserved, 4500);
    EXPECT_NEAR(obj.surfaceBrightness, 10 + 2.5L * std::log10(3.14159265358979L * 2 / 4), 1e-9);
    EXPECT_NEAR(obj.Value(5000), 0.5L, 1e-12);
    // Continued by the scaled blackbody: within 8 % blue, 4 % red of the ratio.
    for (int k = 0; k < 20; ++k) {
        const Extended blue = obj.Value(4000) / (obj.blueRatio * obj.continuum.Value(4000));
        const Extended red = obj.Value(7000) / (obj.redRatio * obj.continuum.Value(7000));
        EXPECT_GE(blue, 0.92L);
        EXPECT_LT(blue, 1.08L);
        EXPECT_GE(red, 0.96L);
        EXPECT_LT(red, 1.04L);
    }

    // Not in the list: the template at (1 + z).
    g.name = "NGC 447";
    o = obj.Create(fs(), folder.path(), g, 3500, 7400);
    ASSERT_TRUE(o.ok);
    EXPECT_NEAR(obj.factor, 1.1L, 1e-6);
    EXPECT_NEAR(obj.firstObserved, 4400, 1e-3);
    EXPECT_NEAR(obj.lastObserved, 5500, 1e-3);

    // z >= 1 and B-V 30 leave a bounded object (no continuum), not a hang.
    g.name = "NGC 4472";
    g.spare = 1.5f;
    g.BV = 30;
    o = obj.Create(fs(), folder.path(), g, 3500, 7400);
    ASSERT_TRUE(o.ok);
    EXPECT_FALSE(obj.haveContinuum);
    EXPECT_NEAR(obj.Value(5000), 0.5L, 1e-12);
    EXPECT_EQ(obj.Value(7000), 0);
    g.BV = 0.9f;
    o = obj.Create(fs(), folder.path(), g, 3500, 7400);
    EXPECT_TRUE(o.ok);
    EXPECT_FALSE(obj.haveContinuum);  // the continuum of z 0.99 is far below 1000 K

    // A zero minor axis takes the view's axis ratio (never a flat galaxy).
    g.minor = 0;
    g.typeCode = -5;
    EXPECT_NEAR(GalaxySurfaceBrightness(g), 10 + 2.5L * std::log10(3.14159265358979L * 4 / 4), 1e-9);

    services.files->removeFile(folder.file("GLXYTMPL.CSP"));
    g.name = "NGC 447";
    o = obj.Create(fs(), folder.path(), g, 3500, 7400);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.ioResult, 2);
    services.files->removeFile(folder.file("GLXYSP.LST"));
    o = obj.Create(fs(), folder.path(), g, 3500, 7400);
    EXPECT_TRUE(o.listMissing);
}

}  // namespace
}  // namespace qnr::spectroscopy
