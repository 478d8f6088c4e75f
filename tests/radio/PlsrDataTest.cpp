// The pulsar parameters view: its fields, derived values, browsing and search.
#include "radio/PlsrData.h"

#include <gtest/gtest.h>

#include "support/Fakes.h"

namespace qnr::radio {
namespace {

PulsarRecord Record(const std::string& j, const std::string& b, Extended dec) {
    PulsarRecord p;
    p.jName = j;
    p.bName = b;
    p.ra = 5.5L;
    p.dec = dec;
    p.period = 0.0333924123L;
    p.periodDerivative = 4.2e-13L;
    p.epoch = 2440000.5L;
    p.dm = 56.8f;
    p.w50 = 3;
    p.s400 = 550;
    p.s600 = 300;
    p.s1400 = 14;
    p.skyTemperature = 40;
    return p;
}

TEST(PulsarList, FieldsAndDerivedValues) {
    const PulsarRecord p = Record("0531+2159", "0531+21", -0.5L);
    PulsarFields f = FormatPulsar(p, p.epoch, 0.03L);
    // The declination -0.5 degrees splits into -0 degrees and 30 minutes, so the sign stays on the
    // degree field even when its whole part is zero.
    EXPECT_EQ(f.DecDeg, "-0");
    EXPECT_EQ(f.DecMin, "30");
    EXPECT_EQ(f.RAHr, "5");
    EXPECT_EQ(f.RAMin, "30");
    EXPECT_EQ(f.PrdEd, f.PEd);  // the date is the epoch
    EXPECT_EQ(f.PEd, "0.033392412300");
    // The distance is the dispersion measure over the density: 56.8 / 0.03 = 1893.3, shown as
    // 1893.
    EXPECT_EQ(f.DistEd, "1893");
    // The epoch is shown with 2400000 taken off the Julian date: 2440000.5 becomes 40000.5.
    EXPECT_EQ(f.PEpEd, "40000.5000");
    // A density of 0 has no distance, and nothing divides by it.
    f = FormatPulsar(p, p.epoch, 0);
    EXPECT_EQ(f.DistEd, "-");
    f = FormatPulsar(p, p.epoch + 1, 0.03L);
    EXPECT_EQ(f.PrdEd, "0.033392448588");  // + 86400 s x 4.2e-13
}

TEST(PulsarList, BrowseSearchAndUpdate) {
    test::FakeDialogs dialogs;
    const std::vector<PulsarRecord> catalog = {Record("0332+5434", "0329+54", 54), Record("0534+2200", "0531+21", 22),
                                               Record("1921+2153", "1919+21", 21)};
    PulsarListView view(catalog, dialogs);
    const PulsarRecord attached = Record("0534+2200", "", 22);
    // The attached record has no B name, but it still selects catalog entry 1, the one whose J
    // name matches.
    view.Activate(&attached, 2452379.0L);
    EXPECT_EQ(view.index(), 1);
    EXPECT_EQ(view.density(), DefaultElectronDensity);
    // Without an attached record the view starts at index 0, so the Prev below beeps.
    view.Activate(nullptr, 2452379.0L);
    view.Prev();  // the first record: a beep and nothing else
    EXPECT_EQ(view.index(), 0);
    EXPECT_EQ(dialogs.beeps, 1);
    // From index 0 two Nexts reach the last record, and the third only beeps.
    view.Next();
    view.Next();
    view.Next();
    EXPECT_EQ(view.index(), 2);
    EXPECT_EQ(dialogs.beeps, 2);

    EXPECT_TRUE(view.Find("0531", false));
    EXPECT_EQ(view.index(), 1);
    EXPECT_TRUE(view.Find("0332", true));
    EXPECT_EQ(view.index(), 0);
    // A failed search leaves the index where it was and posts a message.
    EXPECT_FALSE(view.Find("9999", true));
    EXPECT_EQ(view.index(), 0);
    EXPECT_EQ(dialogs.messages.back().text, "\"9999\" Not Found in List!");

    EXPECT_TRUE(view.Update("52000.5", "0.1"));
    EXPECT_EQ(view.date(), 2452000.5L);
    // 56.8 / 0.1 = 568.
    EXPECT_EQ(view.fields().DistEd, "568");
    // Text that is not a number is rejected, and the previous density of 0.1 stays.
    EXPECT_FALSE(view.Update("", "abc"));
    EXPECT_EQ(view.density(), 0.1L);
    EXPECT_TRUE(view.Update("", "0"));
    EXPECT_EQ(view.fields().DistEd, "-");
    view.Reset(2452379.0L);
    EXPECT_EQ(view.density(), DefaultElectronDensity);
}

}  // namespace
}  // namespace qnr::radio
