/*
 * Turns telescope controls into mount motion: direction buttons and keys, manual and programmed
 * slews, a clock drive, and the drift of an undriven mount. TelescopeMount holds the pointing as
 * right ascension, declination and hour angle; the host calls ClockTick, SlewTimerTick and
 * SlewTimer2Tick, and each updates this state and tells the host when the pointing changes.
 * UpdateControlsForDrive recomputes which controls are enabled after each change of drive or slew
 * state. The free functions handle direction buttons, horizon tests, slew steps, position texts
 * and the coordinate dialog, where B1950 input is precessed to J2000 and back. Sound effects
 * repeat through PlaySound and SoundEnded until StopSound.
 */
#include "observatory/Mount.h"

#include <cctype>
#include <cmath>

#include "astro/Coords.h"
#include "astro/MathStd.h"
#include "astro/StringUt.h"

namespace qnr::observatory {

namespace {

// Sidereal hours that pass in one hour of real time: the sky drifts at the
// sidereal rate, not at the rate of the clock.
constexpr Extended SiderealPerSolar = 1.00273790935L;


// For example, -1 h becomes -3600 s, which wraps to 82800 s and shows "23:00:00". 23.99999 h
// rounds to 86400 s and shows "00:00:00".
std::string Hms(Extended hours) {
    // Whole seconds, rounded; a value rounding to 24h shows as 00.
    long long s = static_cast<long long>(std::nearbyint(hours * 3600));
    s = ((s % 86400) + 86400) % 86400;
    return ZeroPadded(s / 3600, 2) + ":" + ZeroPadded(s / 60 % 60, 2) + ":" + ZeroPadded(s % 60, 2);
}

}  // namespace

// Any value other than the four directions gives an empty name.
const char* DirectionName(Direction d) {
    switch (d) {
    case Direction::North: return "North";
    case Direction::South: return "South";
    case Direction::East: return "East";
    case Direction::West: return "West";
    default: return "";
    }
}

// With the drive off, every button is disabled. During a slew only the held direction's button
// stays enabled. After crossing the pole the N and S captions swap, to match the inverted
// declination step in StepManualSlew.
void SetDirectionButtons(DirectionButtons& b, bool on, bool free, Direction held, bool poleFlip) {
    b.nEnabled = on && (free || held == Direction::North);
    b.sEnabled = on && (free || held == Direction::South);
    b.eEnabled = on && (free || held == Direction::East);
    b.wEnabled = on && (free || held == Direction::West);
    b.nCaption = poleFlip ? "S" : "N";
    b.sCaption = poleFlip ? "N" : "S";
}

bool DirectionEnabled(const DirectionButtons& b, Direction d) {
    return (d == Direction::North && b.nEnabled) || (d == Direction::South && b.sEnabled) ||
           (d == Direction::East && b.eEnabled) || (d == Direction::West && b.wEnabled);
}

// toupper lets lowercase letters work as well. On the keypad, 8 and 2 are north and south, and 4
// and 6 are east and west.
Direction DirectionForKey(int key, bool keypad) {
    const int k = std::toupper(key);
    if (keypad) {
        if (k == '4') return Direction::East;
        if (k == '8') return Direction::North;
        if (k == '2') return Direction::South;
        if (k == '6') return Direction::West;
    } else {
        if (k == 'E') return Direction::East;
        if (k == 'N') return Direction::North;
        if (k == 'S') return Direction::South;
        if (k == 'W') return Direction::West;
    }
    return Direction::None;
}

// Latitude and horizonLimit are in radians, and the declination and hour angle are converted to
// radians first. Uses sin(alt) = sin(dec)·sin(lat) + cos(dec)·cos(lat)·cos(H). At dec 90 the
// altitude equals the latitude at any hour angle, and 6 h of hour angle is π/2.
bool AboveHorizon(Extended latitude, Extended horizonLimit, Extended decDegrees, Extended hourAngleHours) {
    const Extended d = decDegrees * DegToRad;
    const Extended h = hourAngleHours * TwoPi / 24;
    const Extended alt =
        SafeArcSin(std::sin(d) * std::sin(latitude) + std::cos(d) * std::cos(latitude) * std::cos(h));
    return alt > horizonLimit;
}

// Works out one step without applying it, so the caller can run the horizon test before committing
// to it.
SlewStep StepManualSlew(Direction d, Extended step, Extended dec, Extended ra, Extended ha, bool poleFlip) {
    SlewStep s{dec, ra, ha, false};
    if (d == Direction::North || d == Direction::South) {
        s.dec = dec + (poleFlip ? -step : step);
        if (std::fabs(s.dec) > 90) {
            s.overPole = true;
            // Folds a declination past a pole back onto the sky and moves the other two
            // coordinates 12 h around. For example, 89.9 + 0.2 = 90.1 becomes 89.9 with right
            // ascension and hour angle +12; SetRightAscension wraps the right ascension later.
            s.dec = (s.dec > 0 ? 180 : -180) - s.dec;
            s.ra += 12;
            s.ha += 12;
        }
    } else if (d == Direction::East || d == Direction::West) {
        // Right ascension and hour angle move in opposite directions by the same amount, so their
        // sum, the local sidereal time, stays the same.
        s.ra = ra + step;
        s.ha = ha - step;
    }
    return s;
}

// Stops and pauses the timer while the question is open, so ticks do not move the mount. Answering
// No restarts the timer; answering Yes leaves it stopped for the caller.
bool AskTerminateSlew(platform::Dialogs& dialogs, bool& timerActive, bool& paused) {
    paused = true;
    timerActive = false;
    const platform::Answer a =
        dialogs.ask({"Terminate Current Slew?", "Slew Suspended", platform::Buttons::YesNo, platform::Icon::Question});
    paused = false;
    if (a == platform::Answer::Yes) return true;
    timerActive = true;
    return false;
}

PositionTexts FormatPosition(Extended raHours, Extended decDegrees) {
    PositionTexts t;
    // Counts in tenths of a second. 5.5 h gives 198000 tenths, shown as "05:30:00" and "0". The
    // modulo makes a value that rounds up to 24 h show as 00.
    long long tenths = static_cast<long long>(std::nearbyint(NormalizeHours(raHours) * 36000));
    tenths %= 24LL * 36000;
    long long seconds = tenths / 10;
    t.raClock = ZeroPadded(seconds / 3600, 2) + ":" + ZeroPadded(seconds / 60 % 60, 2) + ":" + ZeroPadded(seconds % 60, 2);
    t.raTenths = std::to_string(tenths % 10);
    // The sign is taken from the value before splitting, so -0.5 degrees shows "-" with "00"
    // degrees.
    t.sign = decDegrees >= 0 ? "+" : "-";
    AngleParts p = SplitAngleRounded(std::fabs(decDegrees), 0);
    t.decDegrees = ZeroPadded(p.whole, 2);
    t.decMinSec = ZeroPadded(p.minutes, 2) + ":" +
                  ZeroPadded(static_cast<long long>(std::nearbyint(p.seconds)) % 60, 2);
    return t;
}

SkyCoordsDialogModel CoordinatesDialogFor(Extended ra, Extended dec, InputEpoch epoch, bool epochEnabled) {
    SkyCoordsDialogModel dialog;
    AngleParts r = SplitAngleRounded(ra, 2);
    AngleParts d = SplitAngleRounded(dec, 1);
    dialog.raHr = std::to_string(r.whole);
    dialog.raMin = std::to_string(r.minutes);
    dialog.raSec = FixedStr(r.seconds, 2);
    // A declination between 0 and -1 degree keeps its sign as "-0".
    dialog.decDeg = (d.sign < 0 ? "-" : "") + std::to_string(d.whole);
    dialog.decMin = std::to_string(d.minutes);
    dialog.decSec = FixedStr(d.seconds, 1);
    dialog.epoch = epoch;
    dialog.epochEnabled = epochEnabled;
    return dialog;
}

// Targets are stored in J2000. With B1950 input selected, they are precessed back so the dialog
// shows them in the epoch the user types.
SkyCoordsDialogModel CoordinatesDialogForTarget(Extended ra, Extended dec, InputEpoch epoch) {
    if (epoch == InputEpoch::B1950) {
        SkyPosition p;
        SetEquatorial(p, KindMean, EpochJ2000, JD_J2000);
        p.first = ra * 15 * DegToRad;
        p.second = dec * DegToRad;
        PrecessEquatorial(p, EpochB1950, JD_B1950);
        ra = NormalizeHours(p.first * RadToDeg / 15);
        dec = p.second * RadToDeg;
    }
    return CoordinatesDialogFor(ra, dec, epoch, true);
}

// Reads the dialog in the order right ascension, then declination, and shows one message for the
// first failure. The result is always J2000.
std::optional<DialogTarget> ReadCoordinatesDialog(const SkyCoordsDialogModel& dialog, platform::Dialogs& dialogs) {
    // NextRealField takes one field from the text; any text left over rejects the field.
    auto number = [](const std::string& s) -> std::optional<Extended> {
        std::string t = s;
        auto v = NextRealField(t, ' ');
        if (!v || !t.empty()) return std::nullopt;
        return *v;
    };
    auto h = number(dialog.raHr), m = number(dialog.raMin), s = number(dialog.raSec);
    Extended ra = h && m && s ? *h + *m / 60 + *s / 3600 : -1;
    if (!h || !m || !s || ra < 0 || ra > 24) {
        dialogs.show("Right Ascension is Invalid!", "Input Error!", platform::Icon::Error);
        return std::nullopt;
    }
    auto dd = number(dialog.decDeg), dm = number(dialog.decMin), ds = number(dialog.decSec);
    // 100 is off the sky, so an unreadable field also fails the range test below.
    Extended dec = 100;
    if (dd && dm && ds) {
        // A nonzero degree value gives its own sign. For zero degrees, a '-' in the text makes
        // "-0" 30 0 read as -0.5.
        Extended sign = *dd != 0 ? SignOf(*dd) : (dialog.decDeg.find('-') != std::string::npos ? -1 : 1);
        dec = *dd + sign * *dm / 60 + sign * *ds / 3600;
    }
    if (!dd || !dm || !ds || dec < -90 || dec > 90) {
        dialogs.show("Declination is Invalid!", "Input Error!", platform::Icon::Error);
        return std::nullopt;
    }
    DialogTarget target{ra, dec, dialog.epoch};
    if (dialog.epoch == InputEpoch::B1950) {
        SkyPosition p;
        SetEquatorial(p, KindMean, EpochB1950, JD_B1950);
        p.first = ra * 15 * DegToRad;
        p.second = dec * DegToRad;
        PrecessEquatorial(p, EpochJ2000, JD_J2000);
        target.ra = NormalizeHours(p.first * RadToDeg / 15);
        target.dec = p.second * RadToDeg;
    }
    return target;
}

TelescopeMount::TelescopeMount(platform::Services& services, app::OptsRec& opts, ObsDateTime& clock,
                               std::function<void()> refreshClock, MountHost& host)
    : services_(services), opts_(opts), clock_(clock), refreshClock_(std::move(refreshClock)), host_(host) {
    rate_ = 4 * opts_.baseSlewRate;
}

// Only indexes 0 to 2 are accepted; any other index leaves everything unchanged. The telescope's
// site values are copied into the options.
void TelescopeMount::TakeTelescope(int index) {
    if (index < 0 || index > 2) return;
    telescope_ = index;
    const app::TelescopeEntry& t = opts_.telescopes[static_cast<std::size_t>(index)];
    baseMag_ = static_cast<Extended>(opts_.baseMagnitude) + t.scopeFactor;
    finderOffset_ = static_cast<int>(std::nearbyint(t.finderFactor));
    scopeOffset_ = static_cast<int>(std::nearbyint(t.scopeFactor));
    const auto& c = opts_.camera;
    auto field = [&](std::int32_t pixels, Single micron) {
        // Pixels × microns × 0.001 gives millimetres; divided by the focal length and multiplied
        // by 206264.8 that gives arcseconds, and /60 gives arcminutes. For example, 1000 px × 9 µm
        // over a 1000 mm focal length is about 30.9.
        return static_cast<Extended>(pixels) * micron * 0.001L * 206264.8L / (static_cast<Extended>(t.focalLength) * 60);
    };
    camWidth_ = field(c.imageWidth, c.pixelWidth);
    camHeight_ = field(c.imageHeight, c.pixelHeight);
    opts_.siteName = t.siteName;
    opts_.siteLongitude = t.longitude;
    opts_.siteLatitude = t.latitude;
    opts_.siteHorizonLimit = t.horizonLimit;
    opts_.siteAltitude = t.altitude;
    host_.ForgetField();
}

// 1 for the finder view or when no instrument field is set. For example, a finder field of 2 and
// an instrument field of 30 give 2·60/30 = 4.
Extended TelescopeMount::magnification() const {
    if (!telescopeView_ || opts_.instrumentField <= 0) return 1;
    return static_cast<Extended>(opts_.finderField) * 60 / opts_.instrumentField;
}

Extended TelescopeMount::LocalSidereal() const { return LocalSiderealTime(clock_, opts_.siteLongitude); }

// Points the mount at the meridian (right ascension equal to the local sidereal time, hour angle
// 0) at a declination equal to the latitude, that is the zenith, with drive, slews and pole flip
// all off.
void TelescopeMount::Reset() {
    telescopeView_ = false;
    tracking_ = false;
    manual_ = Direction::None;
    programmed_ = false;
    slewTimer_ = slewTimer2_ = slewTimer2Paused_ = false;
    poleFlip_ = false;
    StopSound();
    controls_ = MountControls{};
    SetRate(2);
    controls_.instrumentPosition = 2;
    controls_.viewPosition = 1;
    refreshClock_();
    lst_ = LocalSidereal();
    SetRightAscension(lst_);
    SetDeclination(opts_.siteLatitude * RadToDeg);
    ha_ = 0;
    ResetDriftReference();
    UpdateControlsForDrive();
}

void TelescopeMount::SetRightAscension(Extended hours) { ra_ = NormalizeHours(hours); }
void TelescopeMount::SetDeclination(Extended degrees) { dec_ = degrees; }

// With limitSlewing off, every position passes.
bool TelescopeMount::HorizonTest(Extended decDegrees, Extended hourAngleHours) const {
    if (!opts_.limitSlewing) return true;
    if (std::fabs(dec_) > 90) return false;
    return AboveHorizon(opts_.siteLatitude, opts_.siteHorizonLimit, decDegrees, hourAngleHours);
}

// The index is clamped to 0..4. The rate is the base rate × 2^index, so index 2 gives 4 × base,
// the same as the constructor.
void TelescopeMount::SetRate(int index) {
    if (index < 0) index = 0;
    if (index > 4) index = 4;
    controls_.rateIndex = index;
    rate_ = std::ldexp(static_cast<Extended>(opts_.baseSlewRate), index);
}

void TelescopeMount::SetTelescopeView(bool telescope) {
    telescopeView_ = telescope;
    controls_.viewPosition = telescope ? 0 : 1;
    UpdateControlsForDrive();
}

void TelescopeMount::SetInstrumentOpen(bool open) {
    instrumentOpen_ = open;
    UpdateControlsForDrive();
}

// Every control needs the drive on. Rates also need no slew in progress. The slew menu stays
// enabled during a programmed slew so that the slew can be stopped from there.
void TelescopeMount::UpdateControlsForDrive() {
    bool on = tracking_;
    bool free = manual_ == Direction::None && !programmed_;
    SetDirectionButtons(controls_, on, free, manual_, poleFlip_);
    controls_.rateEnabled = on && free;
    controls_.slewMenuEnabled = on && manual_ == Direction::None;
    controls_.viewEnabled = on && !instrumentOpen_;
    controls_.instrumentEnabled = on && !instrumentOpen_;
    controls_.readingEnabled = on && telescopeView_ && !instrumentOpen_;
    controls_.driveLit = on;
}

// Ignored while a direction is held. Turning the drive off starts the drift from the current
// moment and position.
void TelescopeMount::SetDrive(bool on) {
    if (manual_ != Direction::None) return;
    tracking_ = on;
    if (!on) ResetDriftReference();
    UpdateControlsForDrive();
}

// Drift measures elapsed time and right ascension from this point.
void TelescopeMount::ResetDriftReference() {
    refreshClock_();
    driftTime_ = clock_.value;
    driftRa_ = ra_;
}

void TelescopeMount::Activated() {
    justActivated_ = true;
    if (!everActivated_) {
        everActivated_ = true;
        firstDriftPending_ = true;
    }
}

// On the first activation the right ascension is set to the local sidereal time once. The tick
// right after any activation does not drift, so time spent inactive does not cause a jump.
void TelescopeMount::Drift() {
    if (firstDriftPending_) {
        firstDriftPending_ = false;
        SetRightAscension(lst_);
        ResetDriftReference();
    }
    if (justActivated_) {
        justActivated_ = false;
        return;
    }
    // The clock value is in days, hence ×24. One hour of clock time moves the right ascension by
    // about 1.0027 h, which keeps the hour angle fixed while the sky turns.
    Extended elapsedHours = (static_cast<Extended>(clock_.value) - driftTime_) * 24;
    SetRightAscension(driftRa_ + elapsedHours * SiderealPerSolar);
    host_.PointingChanged();
}

// The date and time texts are refreshed every tenth tick, or at once when they have never been
// set.
void TelescopeMount::ClockTick() {
    if (inMessage_) return;
    refreshClock_();
    lst_ = LocalSidereal();
    if (++tickCount_ >= 10 || clockTexts_.date.empty()) {
        tickCount_ = 0;
        clockTexts_.date = clock_.LongDateStr();
        clockTexts_.localTime = Hms(clock_.local.AsDayFraction() * 24);
        clockTexts_.julianDate = FixedStr(clock_.JulianDate(), 6);
        clockTexts_.sidereal = Hms(lst_);
        clockTexts_.universal = Hms(clock_.ut.AsDayFraction() * 24);
    }
    Extended candidate = lst_ - ra_;
    // Only the clock drive is checked against the horizon here; during a programmed slew the check
    // is skipped.
    if (tracking_ && !programmed_ && !HorizonTest(dec_, candidate)) {
        tracking_ = false;
        ResetDriftReference();
        UpdateControlsForDrive();
        // The message runs a nested event loop in which this timer goes on
        // ticking: the guard keeps the limit from being reported again.
        inMessage_ = true;
        services_.dialogs->show("The Scope Has Reached the Western Limit!\r\n\r\nThe Clock Drive Has Been Turned Off.",
                                "Horizon Limit Reached!", platform::Icon::Warning);
        inMessage_ = false;
    }
    bool slewing = manual_ != Direction::None || programmed_;
    // An undriven, idle mount keeps its hour angle and lets its right ascension drift. Otherwise
    // the right ascension is fixed and the hour angle follows the sidereal time.
    if (justActivated_ || (!tracking_ && !slewing))
        Drift();
    else
        ha_ = candidate;
}

// Ignored when a slew is already running or when the button is disabled.
void TelescopeMount::PressDirection(Direction d) {
    if (d == Direction::None || manual_ != Direction::None || programmed_) return;
    if (!DirectionEnabled(controls_, d)) return;
    Extended mag = magnification();
    decStep_ = raStep_ = 0;
    switch (d) {
    // The step per tick is rate_/3600 degrees, divided by the magnification. Right ascension is in
    // hours, so it is also divided by 15. For example, a rate of 60 at magnification 1 gives
    // 0.01667 degrees per tick.
    case Direction::North: decStep_ = rate_ / 3600 / mag; break;
    case Direction::South: decStep_ = -rate_ / 3600 / mag; break;
    case Direction::East: raStep_ = rate_ / 3600 / (mag * 15); break;
    case Direction::West: raStep_ = -rate_ / 3600 / (mag * 15); break;
    default: break;
    }
    PlaySound("servostart.wav");
    slewTimer_ = true;
    manual_ = d;
    UpdateControlsForDrive();
    controls_.nLit = d == Direction::North;
    controls_.sLit = d == Direction::South;
    controls_.eLit = d == Direction::East;
    controls_.wLit = d == Direction::West;
    // Also makes the host forget the object currently marked in the view.
    host_.ForgetMarkedObject();
}

void TelescopeMount::StopManualSlew() {
    StopSound();
    slewTimer_ = false;
    manual_ = Direction::None;
    controls_.nLit = controls_.sLit = controls_.eLit = controls_.wLit = false;
    UpdateControlsForDrive();
}

void TelescopeMount::ReleaseDirection() {
    if (manual_ != Direction::None) StopManualSlew();
}

// Stops a programmed slew and restores the rate it replaced, then stops any manual slew.
void TelescopeMount::StopSlews() {
    if (programmed_) {
        slewTimer2_ = false;
        programmed_ = false;
        slewFinished_ = false;
        SetRate(savedRateIndex_);
        if (!tracking_) ResetDriftReference();
    }
    StopManualSlew();
}

void TelescopeMount::SlewTimerTick() {
    if (manual_ == Direction::None) return;
    const bool northSouth = manual_ == Direction::North || manual_ == Direction::South;
    // The step size follows the held direction: the declination step for north and south, the
    // right ascension step for east and west.
    const SlewStep s = StepManualSlew(manual_, northSouth ? decStep_ : raStep_, dec_, ra_, ha_, poleFlip_);
    // The beep sounds whenever a step would cross the pole, even if the horizon test then refuses
    // it. The pole flip changes only when the step is taken.
    if (s.overPole) services_.dialogs->beep();
    if (HorizonTest(s.dec, s.ha)) {
        if (s.overPole) poleFlip_ = !poleFlip_;
        ha_ = s.ha;
        SetRightAscension(s.ra);
        SetDeclination(s.dec);
        UpdateControlsForDrive();
        host_.PointingChanged();
    } else {
        Direction d = manual_;
        StopManualSlew();
        services_.dialogs->show(std::string("The Scope Has Reached the ") + DirectionName(d) + " Horizon Limit!",
                                "Slew Limit Reached!", platform::Icon::Warning);
    }
}

// Returns whether a slew actually started; a disabled button makes PressDirection do nothing.
bool TelescopeMount::KeyPress(int key, bool keypad) {
    if (manual_ != Direction::None) return false;
    const Direction d = DirectionForKey(key, keypad);
    if (d == Direction::None) return false;
    PressDirection(d);
    return manual_ != Direction::None;
}

// Any key release stops a running manual slew, whichever key it was.
bool TelescopeMount::KeyRelease(int, bool) {
    if (manual_ == Direction::None) return false;
    StopManualSlew();
    return true;
}

void TelescopeMount::SetTarget(Extended raHours, Extended decDegrees) {
    targetRa_ = raHours;
    targetDec_ = decDegrees;
}

// During a programmed slew the dialog is not opened: the user is only asked whether to end the
// slew. A target of exactly 0,0 counts as unset and takes the current pointing.
bool TelescopeMount::BeginSetCoordinates(SkyCoordsDialogModel& dialog) {
    if (programmed_) {
        if (AskTerminateSlew(*services_.dialogs, slewTimer2_, slewTimer2Paused_)) EndProgrammedSlew();
        return false;
    }
    if (targetRa_ == 0 && targetDec_ == 0) {
        targetRa_ = ra_;
        targetDec_ = dec_;
    }
    dialog = CoordinatesDialogForTarget(targetRa_, targetDec_, inputEpoch_);
    return true;
}

// A rejected dialog keeps the old target and epoch; ReadCoordinatesDialog has already shown the
// message.
bool TelescopeMount::AcceptCoordinates(const SkyCoordsDialogModel& dialog) {
    const auto target = ReadCoordinatesDialog(dialog, *services_.dialogs);
    if (!target) return false;
    inputEpoch_ = target->epoch;
    targetRa_ = target->ra;
    targetDec_ = target->dec;
    return true;
}

std::string TelescopeMount::TargetTexts() const {
    return "RA:  " + SexaStr(targetRa_, 2, "h   ", "m   ", "s") + "\r\n" + "Dec: " +
           SexaStr(targetDec_, 1, "\xB0  ", "'   ", "\"");
}

// Test mode skips the checks and the confirmation. The current rate is saved so that
// EndProgrammedSlew can restore it.
void TelescopeMount::StartProgrammedSlew() {
    if (programmed_ || manual_ != Direction::None) return;
    refreshClock_();
    lst_ = LocalSidereal();
    targetHa_ = lst_ - targetRa_;
    if (!opts_.testMode) {
        if (targetRa_ == ra_ && targetDec_ == dec_) {
            services_.dialogs->show("Telescope is at Target Coordinates!", "No Slew Needed!",
                                    platform::Icon::Information);
            return;
        }
        if (!HorizonTest(targetDec_, targetHa_)) {
            services_.dialogs->show("Target Coordinates are Below the Horizon!\r\n\r\n" + TargetTexts(),
                                    "Cannot Perform Slew", platform::Icon::Warning);
            return;
        }
        std::string q = "Slew Telescope to Target Coordinates?\r\n\r\n" + TargetTexts();
        if (inputEpoch_ == InputEpoch::B1950) q += "\r\n\r\n(Input B1950.0 Coordinates Precessed to J2000.0.)";
        if (services_.dialogs->ask({q, "Confirm Slew", platform::Buttons::YesNo, platform::Icon::Question}) !=
            platform::Answer::Yes)
            return;
    }
    programmed_ = true;
    slewFinished_ = false;
    host_.ForgetMarkedObject();
    raReached_ = decReached_ = false;
    host_.Repaint();
    savedRateIndex_ = controls_.rateIndex;
    SetRate(opts_.slewSpeed);

    // In Edit Mode the mount jumps to the target at once and the slew ends within this call.
    if (opts_.editMode) {
        ha_ = targetHa_;
        SetRightAscension(targetRa_);
        SetDeclination(targetDec_);
        SetRate(savedRateIndex_);
        raReached_ = decReached_ = true;
        programmed_ = false;
        slewFinished_ = true;
        if (!tracking_) ResetDriftReference();
        UpdateControlsForDrive();
        host_.PointingChanged();
        host_.Repaint();
        return;
    }
    Extended mag = magnification();
    movingNorth_ = targetDec_ >= dec_;
    // Each step is ten times a manual step.
    progDecStep_ = rate_ * 10 / 3600 / mag * (movingNorth_ ? 1 : -1);
    Extended d = targetRa_ - ra_;
    // Only the sign of d is used. For a target of 20 h from 2 h, d = 18 becomes -18, so the mount
    // moves west through 0 h, 6 h in all, instead of 18 h east.
    if (std::fabs(d) > 12) d = -d;
    movingEast_ = d > 0;
    // A target within 0.00001 h of the current right ascension counts as already reached.
    raReached_ = std::fabs(d) <= 0.00001L;
    progRaStep_ = SignOf(d) * 10 * rate_ / 3600 / (mag * 15);
    PlaySound("Emotor.wav");
    slewTimer2_ = true;
    UpdateControlsForDrive();
}

void TelescopeMount::EndProgrammedSlew() {
    slewTimer2_ = false;
    slewFinished_ = true;
    programmed_ = false;
    SetRate(savedRateIndex_);
    StopSound();
    // The sky drifts on from where the slew left the mount.
    if (!tracking_) ResetDriftReference();
    UpdateControlsForDrive();
    host_.Repaint();
    host_.PointingChanged();
}

// Does nothing while paused by AskTerminateSlew. The slew ends on the tick after both axes have
// reached the target.
void TelescopeMount::SlewTimer2Tick() {
    if (!programmed_ || slewTimer2Paused_) return;
    if (raReached_ && decReached_) {
        EndProgrammedSlew();
        return;
    }
    Extended newDec = dec_;
    if (!decReached_) {
        newDec = dec_ + progDecStep_;
        // A step that would reach or pass the target declination is set to the target exactly.
        if (movingNorth_ ? !(targetDec_ > newDec) : targetDec_ >= newDec) {
            newDec = targetDec_;
            decReached_ = true;
        }
    }
    Extended newRa = ra_;
    if (!raReached_) {
        newRa = ra_ + progRaStep_;
        Extended diff = movingEast_ ? newRa - targetRa_ : targetRa_ - newRa;
        // A difference in [0, 12) means the step has reached or passed the target in the direction
        // of motion. For example, moving east toward 5 h, 5.01 gives 0.01 and the right ascension
        // is set to 5 h.
        if (diff >= 0 && diff < 12) {
            newRa = targetRa_;
            raReached_ = true;
        }
        // Moves the hour angle against the right ascension so that their sum, the sidereal time,
        // stays constant.
        ha_ -= newRa - ra_;
    }
    SetRightAscension(newRa);
    SetDeclination(newDec);
    host_.PointingChanged();
}

// No sound plays when effects are off or there is no sound service. playing_ records the name the
// end callback checks.
void TelescopeMount::PlaySound(const std::string& name) {
    if (!opts_.soundEffects || !services_.sound) return;
    playing_ = name;
    services_.sound->playFile(services_.files->resolve(opts_.programFolder + name),
                              [this, name] { SoundEnded(name); });
}

// Clears playing_ first, so the end callback of the stopped sound is ignored.
void TelescopeMount::StopSound() {
    if (playing_.empty()) return;
    playing_.clear();
    if (services_.sound) services_.sound->stop();
}

void TelescopeMount::SoundEnded(const std::string& name) {
    if (playing_ != name) return;  // stopped or replaced meanwhile
    // The motor sound repeats itself; any other sound, such as the servo start, is followed by the
    // continuing servo sound until StopSound.
    PlaySound(name == "Emotor.wav" ? "Emotor.wav" : "servocontin.wav");
}

}  // namespace qnr::observatory
