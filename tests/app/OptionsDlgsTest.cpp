/*
 * Checks the view models behind the options, telescope, site and file-name dialogs, using a fake
 * platform that records every message box. Each model is built from an `OptsRec`, its string
 * fields are edited as a user would, and `Ok` is called to validate and commit. A refused `Ok`
 * must show exactly one message and leave the record's encoded form unchanged. An accepted `Ok`
 * must convert, clamp, round or cut the texts into the record. The file-name model is also driven
 * through `Browse` with a scripted file chooser and scripted dialog answers.
 */
#include "app/OptionsDlgs.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "astro/MathStd.h"
#include "support/Fakes.h"

namespace qnr::app {
namespace {

class OptionsDlgsTest : public ::testing::Test {
protected:
    // Every test starts from a freshly defaulted record whose identity points at the temporary
    // folder. Tests edit `rec` or copies of it.
    void SetUp() override {
        platform.identity.program = tmp.path();
        OptsObj o(services);
        o.InitIdentification(OptionsFileName, ProgramVersion);
        o.SetDefaults();
        rec = o.rec;
    }
    // Returns the recorded messages as `caption|text` strings, in the order they were shown.
    std::vector<std::string> Shown() { return platform.dialogs.shown(); }

    test::TempFolder tmp;
    test::FakePlatform platform;
    // This initialiser reads `platform`, so `platform` must stay declared above `services`;
    // members are constructed in declaration order.
    platform::Services services = platform.services();
    OptsRec rec;
};

// The one message shared by every field that fails to parse as a number, whichever field it is.
const std::string kNonNumeric =
    "Non-Numeric Value!|Numeric Conversion Error!\r\n\r\nVerify Values of Numeric Parameters.";

// ---------------------------------------------------------------------------
// Optical Simulation Options

struct OptionsCase {
    const char* name;
    std::function<void(OptionsDialogModel&)> edit;
    std::string message;  // "caption|text"; empty when accepted
};

// Each case edits one model over a fresh copy of the defaults. Refusals need the exact message,
// and accepted cases sit on the edges of each range.
TEST_F(OptionsDlgsTest, TheOptionsDialogRefusesEveryBadValueAndCommitsNothing) {
    const std::string range = "Value Out of Range!|";
    const OptionsCase cases[] = {
        {"letters in the base magnitude", [](auto& m) { m.baseMag = "9.x"; }, kNonNumeric},
        {"empty slew rate", [](auto& m) { m.slewRate = ""; }, kNonNumeric},
        {"fraction in the well depth", [](auto& m) { m.wellDepth = "1000.5"; }, kNonNumeric},
        {"zero image width", [](auto& m) { m.imageWidth = "0"; },
         range + "The image width must be a whole number from 16 to 4096 pixels."},
        {"negative image height", [](auto& m) { m.imageHeight = "-1024"; },
         range + "The image height must be a whole number from 16 to 4096 pixels."},
        {"huge image", [](auto& m) { m.imageWidth = "100000"; },
         range + "The image width must be a whole number from 16 to 4096 pixels."},
        {"zero pixel width", [](auto& m) { m.pixelWidth = "0"; },
         range + "The pixel width must lie from 1.0 to 100.0 microns."},
        {"negative pixel height", [](auto& m) { m.pixelHeight = "-24"; },
         range + "The pixel height must lie from 1.0 to 100.0 microns."},
        {"zero well depth", [](auto& m) { m.wellDepth = "0"; },
         range + "The well depth must be a whole number from 1000 to 10000000 electrons."},
        {"AD depth off the steps", [](auto& m) { m.adDepth = "10"; },
         range + "The AD depth must be 8, 12, 14 or 16 bits."},
        {"zero photometer wait", [](auto& m) { m.photometerTimer = "0"; },
         range + "The photometer timer wait must be a whole number from 1 to 10000 ms."},
        {"negative spectrometer wait", [](auto& m) { m.spectrometerTimer = "-5"; },
         range + "The spectrometer timer wait must be a whole number from 1 to 10000 ms."},
        {"zero slew rate", [](auto& m) { m.slewRate = "0"; },
         range + "The base slew rate must lie from 0.1 to 3600.0 arc seconds."},
        {"wavelengths reversed", [](auto& m) { m.minWavelength = "5000"; },
         range + "The minimum wavelength must be above 0 and below the maximum wavelength."},
        {"negative read noise", [](auto& m) { m.readNoise = "-1"; },
         range + "The read noise must be 0 electrons or more."},
        {"zero CCD exposure", [](auto& m) { m.cameraTime = "0"; },
         range + "The CCD base exposure must be a whole number from 1 to 2147483647 seconds."},
        {"horizon at the zenith", [](auto& m) { m.horizon = "90"; },
         range + "The horizon limit must lie between -90 and +90 degrees."},
        // Accepted: the smallest and largest of each range.
        {"smallest image", [](auto& m) { m.imageWidth = "16"; m.imageHeight = "16"; }, ""},
        {"largest image", [](auto& m) { m.imageWidth = "4096"; m.imageHeight = "4096"; }, ""},
        {"1 micron pixels", [](auto& m) { m.pixelWidth = "1"; m.pixelHeight = "100"; }, ""},
        {"1 ms waits", [](auto& m) { m.photometerTimer = "1"; m.spectrometerTimer = "10000"; }, ""},
        {"8 bit AD", [](auto& m) { m.adDepth = "8"; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.dialogs.clear();
        // A new copy for each case keeps a case that commits from changing the starting point of
        // the next one.
        OptsRec work = rec;
        OptionsDialogModel m(work);
        c.edit(m);
        // No case touches the password, so no confirmation callback is needed and null is passed.
        const bool ok = m.Ok(work, platform.dialogs, nullptr);
        if (c.message.empty()) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(Shown().empty());
        } else {
            EXPECT_FALSE(ok);
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0], c.message);
            // Comparing encoded forms checks every saved field at once, not only the one that was
            // edited.
            EXPECT_EQ(EncodeOptions(work), EncodeOptions(rec));  // nothing committed
        }
    }
}

TEST_F(OptionsDlgsTest, TheOptionsDialogStoresEveryPageOnOk) {
    // A horizon of 10 degrees, stored in radians, is shown back as `10.0`.
    rec.siteHorizonLimit = 10 * DegToRad;  // the telescope taken
    OptionsDialogModel m(rec);
    EXPECT_EQ(m.horizon, "10.0");
    EXPECT_EQ(m.adDepth, "16");
    EXPECT_TRUE(m.fastSlewing);
    m.SetEditMode(true);
    // While Edit Mode is ticked the slew box is disabled, and the value ticked here is dropped on
    // `Ok`; `rec.limitSlewing` ends false.
    m.limitSlewing = true;  // disabled while Edit Mode is ticked
    EXPECT_FALSE(m.slewBoxEnabled());
    m.fastSlewing = false;
    m.demoMode = true;
    m.horizon = "12.5";
    m.fieldFactor = "1";  // raised to 2
    m.baseCount = "1234.6";  // rounded
    m.imageWidth = "512";
    // Steps the AD depth down one step from the default 16, giving 14.
    m.StepAdDepth(false);
    m.cooling = 1;
    m.cameraName = std::string(50, 'c');
    m.labTable = "T12345";
    ASSERT_TRUE(m.Ok(rec, platform.dialogs, nullptr));
    EXPECT_TRUE(rec.editMode);
    EXPECT_FALSE(rec.limitSlewing);
    EXPECT_EQ(rec.slewSpeed, 3);
    EXPECT_FALSE(rec.loginRequired);
    // 12.5 degrees × π/180 ≈ 0.218166 radians.
    EXPECT_NEAR(static_cast<double>(rec.siteHorizonLimit), 0.218166, 1e-6);
    EXPECT_EQ(rec.fieldCreationFactor, 2);
    EXPECT_EQ(rec.photometerBaseCount, 1235);
    EXPECT_EQ(rec.camera.imageWidth, 512);
    // 16 stepped down once is 14.
    EXPECT_EQ(rec.camera.adDepth, 14);
    EXPECT_EQ(rec.camera.cooling, 1);
    // The 50-character name is cut to 40; the lab table `T12345` is cut to four characters,
    // `T123`.
    EXPECT_EQ(rec.camera.name, std::string(40, 'c'));
    EXPECT_EQ(rec.labTable, "T123");
    // A new model built from the committed record shows the horizon the same way it was typed.
    EXPECT_EQ(OptionsDialogModel(rec).horizon, "12.5");
    EXPECT_TRUE(Shown().empty());
}

// The depths run 8, 12, 14, 16, and stepping past either end stays at that end.
TEST_F(OptionsDlgsTest, TheAdSpinStepsThroughTheFourDepths) {
    EXPECT_EQ(NextAdDepth(8, true), 12);
    EXPECT_EQ(NextAdDepth(12, true), 14);
    EXPECT_EQ(NextAdDepth(14, true), 16);
    EXPECT_EQ(NextAdDepth(16, true), 16);
    EXPECT_EQ(NextAdDepth(16, false), 14);
    EXPECT_EQ(NextAdDepth(12, false), 8);
    EXPECT_EQ(NextAdDepth(8, false), 8);
}

// The confirmation callback runs only when the typed text differs from the stored password. It
// returns the retyped text, or nothing for Cancel. `Ok` returns true in every case, and the other
// edits are committed even when the password is refused.
TEST_F(OptionsDlgsTest, APasswordChangeIsConfirmedOnlyByTheSameText) {
    const std::string confirmed =
        "Password Confirmed|Password Change is Confirmed.\r\n\r\nYou Must Save QNR_OPTS.INI To Complete the Change.";
    const std::string refused =
        "Password Not Changed!|Password Change Not Confirmed!\r\n\r\nCurrent Password Will Be Retained.";
    struct Case {
        const char* typed;
        std::optional<std::string> again;
        std::string expected;  // password afterwards
        std::string message;
        int asked;
    };
    const Case cases[] = {
        {"MVRQ", std::nullopt, "MVRQ", "", 0},        // unchanged: not asked
        {"Secret", "Secret", "Secret", confirmed, 1},
        {"Secret", "secret", "MVRQ", refused, 1},     // case counts
        {"Secret", std::nullopt, "MVRQ", refused, 1},  // cancelled
        {"", "", "", confirmed, 1},                    // empty is a change
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        platform.dialogs.clear();
        OptsRec work = rec;
        OptionsDialogModel m(work);
        m.password = c.typed;
        m.baseMag = "8.5";
        int asked = 0;
        // Counts how often confirmation is asked, and returns the case's second typing or nullopt.
        ASSERT_TRUE(m.Ok(work, platform.dialogs, [&] {
            ++asked;
            return c.again;
        }));
        EXPECT_EQ(asked, c.asked);
        // The record holds the password in scrambled form, so it is unscrambled before comparing.
        EXPECT_EQ(UnscramblePassword(work.password), c.expected);
        EXPECT_FLOAT_EQ(work.baseMagnitude, 8.5f);  // the rest is taken either way
        if (c.message.empty()) {
            EXPECT_TRUE(Shown().empty());
        } else {
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0], c.message);
        }
    }
}

// ---------------------------------------------------------------------------
// Telescope Parameters

TEST_F(OptionsDlgsTest, TheTelescopeDialogChecksAllPagesBeforeWritingAny) {
    // Pages 0, 1 and 2 are named in the messages as the 0.4 m, 1.0 m and 4.0 m telescopes. Reapply
    // waits and allocations must fit 1 to 255.
    const std::string range = "Value Out of Range!|";
    struct Case {
        const char* name;
        std::function<void(ScopeDataDialogModel&)> edit;
        std::string message;
    };
    const Case cases[] = {
        {"letters in the 4.0 m seeing", [](auto& m) { m.pages[2].seeing = "good"; }, kNonNumeric},
        {"letters in an allocation", [](auto& m) { m.pages[1].minAllocation = "a dozen"; }, kNonNumeric},
        {"reapply wait above a byte", [](auto& m) { m.pages[1].reapplyWait = "256"; },
         range + "The reapply wait of the 1.0 m telescope must be a whole number from 1 to 255 minutes."},
        {"allocation above a byte", [](auto& m) { m.pages[2].maxAllocation = "300"; },
         range + "The maximum allocation of the 4.0 m telescope must be a whole number from 1 to 255 uses."},
        {"zero allocation", [](auto& m) { m.pages[2].minAllocation = "0"; },
         range + "The minimum allocation of the 4.0 m telescope must be a whole number from 1 to 255 uses."},
        {"minimum above maximum", [](auto& m) { m.pages[1].minAllocation = "30"; },
         range + "The minimum allocation of the 1.0 m telescope must not exceed its maximum allocation."},
        {"availability above 1", [](auto& m) { m.pages[1].availability = "1.5"; },
         range + "The availability of the 1.0 m telescope must lie from 0.0 to 1.0."},
        {"zero focal length", [](auto& m) { m.pages[0].focalLength = "0"; },
         range + "The focal length of the 0.4 m telescope must lie from 100.0 to 100000.0 mm."},
        {"negative aperture", [](auto& m) { m.pages[2].aperture = "-3810"; },
         range + "The aperture of the 4.0 m telescope must lie from 10.0 to 20000.0 mm."},
        {"zero seeing", [](auto& m) { m.pages[1].seeing = "0"; },
         range + "The seeing disk of the 1.0 m telescope must lie from 0.1 to 30.0 arc seconds."},
    };
    // The valid rename on page 0 must be thrown away when any later page fails, so all pages are
    // checked before any is written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.dialogs.clear();
        OptsRec work = rec;
        ScopeDataDialogModel m(work);
        // A good change on the first page must not survive a refusal on a later one.
        m.pages[0].name = "Changed";
        c.edit(m);
        EXPECT_FALSE(m.Ok(work, platform.dialogs));
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0], c.message);
        EXPECT_EQ(EncodeOptions(work), EncodeOptions(rec));
    }
}

TEST_F(OptionsDlgsTest, TheTelescopeDialogWritesThePagesAndTheirSites) {
    ScopeDataDialogModel m(rec);
    // Defaults are shown as text; the focal length is shown with one decimal.
    EXPECT_EQ(m.pages[1].reapplyWait, "10");
    EXPECT_EQ(m.pages[2].focalLength, "10287.0");
    m.pages[1].reapplyWait = "255";
    m.pages[1].minAllocation = "1";
    m.pages[2].availability = "0.75";
    m.pages[2].focalLength = "11430";
    // The 45-character name is cut to 40 on commit.
    m.pages[0].name = std::string(45, 'n');
    // Each page carries its own site, and it is written to that telescope's `siteName`.
    m.pages[1].site.name = "Elsewhere";
    ASSERT_TRUE(m.Ok(rec, platform.dialogs));
    EXPECT_EQ(rec.telescopes[1].reapplyWait, 255);
    EXPECT_EQ(rec.telescopes[1].minAllocation, 1);
    EXPECT_FLOAT_EQ(rec.telescopes[2].availability, 0.75f);
    EXPECT_FLOAT_EQ(rec.telescopes[2].focalLength, 11430.0f);
    EXPECT_EQ(rec.telescopes[0].name, std::string(40, 'n'));
    EXPECT_EQ(rec.telescopes[1].siteName, "Elsewhere");
    EXPECT_TRUE(Shown().empty());
}

// ---------------------------------------------------------------------------
// Site Parameters

TEST_F(OptionsDlgsTest, TheSiteDialogShowsAndReadsSexagesimalAngles) {
    // The longitude 77.2405556 gives 77°, 0.2405556 × 60 = 14.4333′ gives 14′, and 0.4333 × 60 =
    // 26.00″. The latitude gives 39°, 50′ and 25.00″. A negative longitude shows as west.
    const SiteBlock site = SiteOf(rec.telescopes[0]);  // -77.2405556, 39.8402778
    StationDialogModel m(site);
    EXPECT_EQ(m.lonDeg, "77");
    EXPECT_EQ(m.lonMin, "14");
    EXPECT_EQ(m.lonSec, "26.00");
    EXPECT_FALSE(m.east);
    EXPECT_EQ(m.latDeg, "39");
    EXPECT_EQ(m.latMin, "50");
    EXPECT_EQ(m.latSec, "25.00");
    EXPECT_TRUE(m.north);
    EXPECT_EQ(m.utMinusLocal, "5.0");
    EXPECT_EQ(m.horizon, "10.0");

    SiteBlock out = site;
    // The hemisphere ticks carry the sign; the degree texts stay unsigned.
    m.east = true;
    m.north = false;
    m.lonDeg = "10";
    m.lonMin = "30";
    m.lonSec = "0";
    m.name = std::string(50, 's');
    ASSERT_TRUE(m.Ok(out, platform.dialogs));
    // 10° + 30′/60 = 10.5°, now east and positive.
    EXPECT_NEAR(static_cast<double>(out.longitude * RadToDeg), 10.5, 1e-12);
    // The seconds were shown to 2 decimals and read back.
    EXPECT_NEAR(static_cast<double>(out.latitude * RadToDeg), -39.8402778, 1e-7);
    EXPECT_EQ(out.name, std::string(40, 's'));
}

// Only the first failing check is reported. The altitude and time difference are checked first, so
// `both wrong` reports those and not the latitude.
TEST_F(OptionsDlgsTest, TheSiteDialogRefusesInItsOrder) {
    const std::string input = "Input Error!|";
    const std::string timeOrAltitude = input + "Error In Station Altitude or Local Time Difference!";
    struct Case {
        const char* name;
        std::function<void(StationDialogModel&)> edit;
        std::string message;
    };
    const Case cases[] = {
        {"letters in the altitude", [](auto& m) { m.altitude = "high"; }, timeOrAltitude},
        {"13 hours from UT", [](auto& m) { m.utMinusLocal = "-13"; }, timeOrAltitude},
        {"horizon at the zenith", [](auto& m) { m.horizon = "90"; },
         input + "The horizon altitude must lie between -90 and +90 degrees."},
        {"longitude beyond 180", [](auto& m) { m.lonDeg = "180"; m.lonMin = "1"; }, input + "Longitude is Invalid!"},
        {"negative longitude", [](auto& m) { m.lonDeg = "-5"; }, input + "Longitude is Invalid!"},
        {"letters in the longitude", [](auto& m) { m.lonSec = "x"; }, input + "Longitude is Invalid!"},
        {"latitude beyond 90", [](auto& m) { m.latDeg = "90"; m.latSec = "1"; }, input + "Latitude is Invalid!"},
        // The time difference is checked before the angles.
        {"both wrong", [](auto& m) { m.latDeg = "91"; m.utMinusLocal = "?"; }, timeOrAltitude},
        {"12 hours and 180 degrees", [](auto& m) { m.utMinusLocal = "-12"; m.lonDeg = "180"; m.lonMin = "0";
                                                  m.lonSec = "0"; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.dialogs.clear();
        const SiteBlock site = SiteOf(rec.telescopes[1]);
        SiteBlock out = site;
        StationDialogModel m(site);
        m.name = "Renamed";
        c.edit(m);
        const bool ok = m.Ok(out, platform.dialogs);
        if (c.message.empty()) {
            EXPECT_TRUE(ok);
            continue;
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0], c.message);
        EXPECT_EQ(out.name, site.name);  // nothing stored, not even the name
    }
}

// ---------------------------------------------------------------------------
// File Name Options

TEST_F(OptionsDlgsTest, TheFilesDialogCutsTextsAndRecomputesTheOrbitKind) {
    // `Text` maps an edit's identifier to its string, or to null for an unknown identifier.
    FileOptionsDialogModel m(rec);
    ASSERT_NE(m.Text("QnREd"), nullptr);
    EXPECT_EQ(*m.Text("QnREd"), "Quenara.HTL");
    EXPECT_EQ(m.Text("NoSuchEd"), nullptr);
    *m.Text("MnHlpEd") = std::string(80, 'h');
    *m.Text("CGSCPathEd") = std::string(300, 'p');
    *m.Text("OrbFlNmEd") = "/data/orbit/qnra_ast.cmo";
    // This `Ok` takes no dialogs and its result is not checked; it cuts each text to its field
    // size and recomputes the orbit file kind.
    m.Ok(rec);
    // 80 characters are cut to 71, and the 300-character path to 255.
    EXPECT_EQ(rec.mainHelpList, std::string(71, 'h'));
    EXPECT_EQ(rec.instrumentCatalogFolder, std::string(255, 'p'));
    // Kind 0 for this name, 1 for the `QNRA_MPC.CMO` name, and 2 for any other name.
    EXPECT_EQ(rec.orbitFileKind, 0);
    EXPECT_EQ(OrbitFileKindOf("x/QNRA_MPC.CMO"), 1);
    EXPECT_EQ(OrbitFileKindOf("mine.cmo"), 2);
    // Every field is in the table once, and every page has fields.
    int perPage[6] = {};
    // Counts fields per page index; the array assumes every page index is below 6.
    for (const auto& f : FileOptionFields()) ++perPage[f.page];
    EXPECT_EQ(perPage[1], 9);  // the nine help and reminder names
    EXPECT_EQ(perPage[3], 9);  // the nine data files
    for (int n : perPage) EXPECT_GT(n, 0);
}

// Records each open and folder request, returns the same scripted answer for both, and always
// cancels save.
class ScriptedChooser final : public platform::FileChooser {
public:
    std::optional<std::string> answer;
    std::vector<platform::FileChoice> opens;
    std::vector<std::string> folderStarts;
    std::optional<std::string> openFile(const platform::FileChoice& c) override {
        opens.push_back(c);
        return answer;
    }
    std::optional<std::string> saveFile(const platform::FileChoice&) override { return std::nullopt; }
    std::optional<std::string> chooseFolder(const std::string&, const std::string& start) override {
        folderStarts.push_back(start);
        return answer;
    }
};

// Browse returns true only when the edit's text was replaced.
TEST_F(OptionsDlgsTest, DoubleClickedEditsBrowseFromTheirFolder) {
    FileOptionsDialogModel m(rec);
    ScriptedChooser chooser;
    // A folder edit: empty starts at the program folder; the choice ends in "/".
    *m.Text("FGSCPathEd") = "";
    chooser.answer = "/media/cd/FGSC";
    // An empty folder edit starts at the program folder passed in, and the chosen folder gets a
    // trailing `/`.
    EXPECT_TRUE(m.Browse("FGSCPathEd", "/prog/", chooser, platform.dialogs));
    EXPECT_EQ(chooser.folderStarts.back(), "/prog/");
    EXPECT_EQ(*m.Text("FGSCPathEd"), "/media/cd/FGSC/");

    // The spectra index asks about the templates; Cancel keeps the old name.
    *m.Text("SpIndxPathEd") = "";
    chooser.answer = "/spectra/JSPEC2.SPI";
    // The template question is answered Cancel on the first browse and OK on the second.
    platform.dialogs.script({platform::Answer::Cancel, platform::Answer::OK});
    // Cancel on the question keeps the old text even though a file was chosen.
    EXPECT_FALSE(m.Browse("SpIndxPathEd", "/prog/", chooser, platform.dialogs));
    EXPECT_EQ(*m.Text("SpIndxPathEd"), "");
    // The index browse starts in `JSPECTRA/` under the program folder and suggests `JSPEC.SPI`.
    EXPECT_EQ(chooser.opens.back().startFolder, "/prog/JSPECTRA/");
    EXPECT_EQ(chooser.opens.back().defaultName, "JSPEC.SPI");
    EXPECT_TRUE(m.Browse("SpIndxPathEd", "/prog/", chooser, platform.dialogs));
    EXPECT_EQ(*m.Text("SpIndxPathEd"), "/spectra/JSPEC2.SPI");
    EXPECT_EQ(Shown().back(),
              "Spectrum Templates in Same Directory?|Spectrum template files referenced in the index must be in "
              "the same directory as the index file.");

    // A file edit with a name starts in its folder; a cancelled dialog changes nothing.
    chooser.answer.reset();
    // With no scripted answer the chooser cancels, so Browse returns false and the text is
    // unchanged.
    EXPECT_FALSE(m.Browse("OrbFlNmEd", "/prog/", chooser, platform.dialogs));
    // A file edit that already holds a name starts browsing in that name's folder.
    EXPECT_EQ(chooser.opens.back().startFolder, platform::FolderOf(rec.orbitFile));
    EXPECT_EQ(chooser.opens.back().filter.substr(0, 24), "Zarn Orbit Files (*.CMO)");
    EXPECT_EQ(*m.Text("OrbFlNmEd"), rec.orbitFile);
    // Plain name edits do not browse.
    EXPECT_FALSE(m.Browse("QnREd", "/prog/", chooser, platform.dialogs));
}

}  // namespace
}  // namespace qnr::app
