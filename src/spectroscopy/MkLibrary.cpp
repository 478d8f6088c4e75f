#include "spectroscopy/MkLibrary.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "astro/Random.h"
#include "spectroscopy/SpectrumFiles.h"

namespace qnr::spectroscopy {

namespace {

using Nodes = std::initializer_list<std::pair<int, Extended>>;

// Piecewise linear in the sequence number; flat beyond the end nodes.
Extended At(Nodes nodes, Extended t) {
    const auto* first = nodes.begin();
    const auto* last = nodes.end() - 1;
    if (t <= first->first) return first->second;
    if (t >= last->first) return last->second;
    for (const auto* p = first; p != last; ++p) {
        const auto* q = p + 1;
        if (t <= q->first) return p->second + (q->second - p->second) * (t - p->first) / (q->first - p->first);
    }
    return last->second;
}

// Piecewise linear in temperature; flat beyond the end nodes.
Extended AtKelvin(std::initializer_list<std::pair<Extended, Extended>> nodes, Extended T) {
    const auto* p = nodes.begin();
    if (T <= p->first) return p->second;
    for (; p + 1 != nodes.end(); ++p)
        if (T <= (p + 1)->first) return p->second + ((p + 1)->second - p->second) * (T - p->first) / ((p + 1)->first - p->first);
    return p->second;
}

// The three luminosity classes: supergiant, giant, dwarf.
Extended ByClass(int luminosity, Extended I, Extended III, Extended V) {
    return luminosity == LuminosityI ? I : luminosity == LuminosityIII ? III : V;
}

constexpr Extended Pi = 3.14159265358979323846L;
// Equivalent width per unit depth and FWHM of the two profile parts.
constexpr Extended LorentzArea = Pi / 2;
const Extended GaussArea = std::sqrt(Pi / std::log(2.0L)) / 2;

// The blue side of a band head falls off as a Gaussian of this sigma.
constexpr Extended HeadSoftening = 1.5L;

// A line of the given equivalent width: a natural width and a largest
// depth; a line too strong for that depth widens instead.
SpectralFeature MakeLine(std::string name, Extended wavelength, Extended ew, Extended fwhm, Extended eta,
                         Extended maxDepth) {
    SpectralFeature f;
    f.name = std::move(name);
    f.wavelength = wavelength;
    f.shape = FeatureShape::Line;
    f.equivalentWidth = ew;
    f.eta = eta;
    const Extended area = eta * LorentzArea + (1 - eta) * GaussArea;
    f.depth = ew / (fwhm * area);
    f.fwhm = fwhm;
    if (f.depth > maxDepth) {
        f.depth = maxDepth;
        f.fwhm = ew / (maxDepth * area);
    }
    return f;
}

SpectralFeature MakeBand(std::string name, Extended head, Extended depth, Extended length) {
    SpectralFeature f;
    f.name = std::move(name);
    f.wavelength = head;
    f.shape = FeatureShape::Band;
    f.depth = depth;
    f.length = length;
    // The band to the red and the half Gaussian of its softened head.
    f.equivalentWidth = depth * (length + HeadSoftening * std::sqrt(Pi / 2));
    return f;
}

// Temperatures by sequence number (O5 = 5 ... M5 = 65).
Extended DwarfTemperature(Extended t) {
    return At({{5, 42000}, {7, 37000}, {9, 33000}, {10, 30000}, {11, 25400}, {13, 18700}, {15, 15400},
               {18, 12500}, {20, 9600}, {22, 8900}, {25, 8200}, {27, 7800}, {30, 7300}, {32, 7000},
               {35, 6550}, {38, 6250}, {40, 5940}, {42, 5800}, {45, 5650}, {48, 5450}, {50, 5250},
               {52, 4900}, {55, 4350}, {57, 4060}, {60, 3850}, {62, 3580}, {64, 3200}, {65, 3050}},
              t);
}
Extended GiantTemperature(Extended t) {
    return At({{5, 40000}, {9, 32000}, {10, 29000}, {13, 17000}, {15, 15000}, {18, 12000}, {20, 9500},
               {25, 8000}, {30, 7150}, {35, 6400}, {40, 5600}, {45, 5000}, {48, 4800}, {50, 4660},
               {52, 4390}, {55, 4050}, {57, 3950}, {60, 3850}, {62, 3690}, {64, 3500}, {65, 3400}},
              t);
}
Extended SupergiantTemperature(Extended t) {
    return At({{5, 40000}, {9, 32000}, {10, 26000}, {13, 16000}, {15, 13500}, {18, 11100}, {20, 9700},
               {25, 8300}, {30, 7500}, {35, 6600}, {40, 5550}, {45, 4850}, {50, 4420}, {55, 3900},
               {60, 3650}, {62, 3450}, {65, 3200}},
              t);
}

}  // namespace

SpectralTypeCode MkType::Code() const {
    return MakeSpectralType({classCode, subclass * 10, luminosity, 0});
}

std::string MkType::Text() const {
    static const char* Letters = "OBAFGKM";
    const char letter = Letters[classCode / 10 - 1];
    const char* lum = luminosity == LuminosityI ? "I" : luminosity == LuminosityIII ? "III" : "V";
    return std::string(1, letter) + std::to_string(subclass) + " " + lum;
}

std::string MkType::FileName() const {
    std::string t = Text();
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    return t + ".CSP";
}

std::vector<MkType> LibraryGrid() {
    static const std::pair<int, int> Types[] = {
        {10, 5}, {10, 7}, {10, 9}, {20, 0}, {20, 1}, {20, 3}, {20, 5}, {20, 8}, {30, 0}, {30, 2},
        {30, 5}, {30, 7}, {40, 0}, {40, 2}, {40, 5}, {40, 8}, {50, 0}, {50, 2}, {50, 5}, {50, 8},
        {60, 0}, {60, 2}, {60, 5}, {60, 7}, {70, 0}, {70, 2}, {70, 4}, {70, 5}};
    std::vector<MkType> grid;
    for (int lum : {LuminosityI, LuminosityIII, LuminosityV})
        for (const auto& [c, s] : Types) grid.push_back({c, s, lum});
    return grid;
}

Extended EffectiveTemperature(const MkType& type) {
    const Extended t = type.Sequence();
    return ByClass(type.luminosity, SupergiantTemperature(t), GiantTemperature(t), DwarfTemperature(t));
}

Extended SpectralFeature::Absorption(Extended x) const {
    if (shape == FeatureShape::Band) {
        // A sharp head softened over 1.5 A to the blue, the band to the red.
        const Extended d = x - wavelength;
        if (d < -6 * HeadSoftening) return 0;
        if (d < 0) return depth * std::exp(-(d * d) / (2 * HeadSoftening * HeadSoftening));
        return depth * std::exp(-d / length);
    }
    const Extended u = (x - wavelength) / (fwhm / 2);
    const Extended lorentz = 1 / (1 + u * u);
    const Extended gauss = std::exp(-std::log(2.0L) * u * u);
    return depth * (eta * lorentz + (1 - eta) * gauss);
}

std::vector<SpectralFeature> SpectralFeatures(const MkType& type) {
    const Extended t = type.Sequence();
    const int L = type.luminosity;
    const bool early = t < 45;  // luminosity effects of the Balmer lines fade in G
    std::vector<SpectralFeature> out;
    auto line = [&](const std::string& name, Extended w, Extended ew, Extended fwhm, Extended eta, Extended maxDepth) {
        if (ew > 0.005L) out.push_back(MakeLine(name, w, ew, fwhm, eta, maxDepth));
    };

    // Helium: He II only in O, He I peaking near B2.
    const Extended heII = At({{5, 0.8L}, {7, 0.6L}, {9, 0.3L}, {10, 0.08L}, {11, 0}}, t);
    line("He II 4200", 4199.8L, heII * 0.85L, 2.5L, 0.1L, 0.5L);
    line("He II 4541", 4541.6L, heII, 2.5L, 0.1L, 0.5L);
    line("He II 4686", 4685.7L,
         At({{5, 0.9L}, {7, 0.8L}, {9, 0.5L}, {10, 0.2L}, {11, 0}}, t) * ByClass(L, 0.3L, 0.7L, 1), 2.5L, 0.1L, 0.5L);
    const Extended heI = At({{5, 0.2L}, {7, 0.5L}, {9, 0.8L}, {10, 1.0L}, {12, 1.3L}, {15, 1.0L}, {18, 0.5L},
                             {20, 0.15L}, {22, 0}},
                            t);
    line("He I 4026", 4026.2L, heI * 0.9L, 2.5L, 0.1L, 0.5L);
    line("He I 4471", 4471.5L, heI, 2.5L, 0.1L, 0.5L);
    line("Si IV 4089", 4088.9L, At({{7, 0}, {9, 0.3L}, {10, 0.4L}, {11, 0.2L}, {13, 0}}, t) * ByClass(L, 1.6L, 1.2L, 1),
         2.0L, 0.1L, 0.5L);
    line("Si II 4128", 4128.1L, At({{11, 0}, {13, 0.1L}, {15, 0.2L}, {18, 0.3L}, {20, 0.3L}, {25, 0.1L}, {30, 0}}, t) *
                                    ByClass(L, 1.8L, 1.3L, 1),
         2.0L, 0.1L, 0.6L);
    line("Mg II 4481", 4481.2L,
         At({{9, 0.05L}, {10, 0.1L}, {15, 0.25L}, {18, 0.35L}, {20, 0.45L}, {22, 0.5L}, {25, 0.45L}, {30, 0.4L},
             {35, 0.35L}, {40, 0.3L}},
            t),
         2.2L, 0.1L, 0.6L);

    // Balmer series: strongest at A0-A2, broad pressure wings in dwarfs,
    // narrow and weak in supergiants.
    const Extended balmer =
        At({{5, 2.5L}, {9, 3.0L}, {10, 3.5L}, {11, 4.5L}, {13, 6.0L}, {15, 7.5L}, {18, 11.0L}, {20, 15.0L},
            {22, 16.0L}, {25, 13.0L}, {27, 11.5L}, {30, 9.0L}, {32, 8.0L}, {35, 6.0L}, {38, 4.5L}, {40, 3.8L},
            {42, 3.4L}, {45, 2.8L}, {48, 2.5L}, {50, 2.2L}, {52, 1.8L}, {55, 1.3L}, {57, 1.0L}, {60, 0.8L},
            {62, 0.6L}, {64, 0.4L}, {65, 0.3L}},
           t) *
        (early ? ByClass(L, t < 20 ? 0.5L : 0.4L, t < 20 ? 0.85L : 0.8L, 1) : 1);
    const Extended bWidth = ByClass(L, 3.0L, 4.0L, 6.0L), bEta = ByClass(L, 0.2L, 0.5L, 0.8L);
    const struct {
        const char* name;
        Extended w, share;
    } series[] = {{"H-alpha", 6562.8L, 1.1L}, {"H-beta", 4861.3L, 1.0L}, {"H-gamma", 4340.5L, 1.0L},
                  {"H-delta", 4101.7L, 1.0L}, {"H-epsilon", 3970.1L, 0.9L}, {"H8", 3889.1L, 0.8L},
                  {"H9", 3835.4L, 0.65L},     {"H10", 3797.9L, 0.5L},     {"H11", 3770.6L, 0.4L},
                  {"H12", 3750.2L, 0.3L},     {"H13", 3734.4L, 0.24L},    {"H14", 3721.9L, 0.19L},
                  {"H15", 3712.0L, 0.15L},    {"H16", 3703.9L, 0.12L}};
    for (const auto& s : series) line(s.name, s.w, balmer * s.share, bWidth, bEta, 0.8L);

    // Calcium II K and H: from interstellar traces in O to the strongest lines of K.
    const Extended caK = At({{5, 0.05L}, {10, 0.1L}, {15, 0.2L}, {18, 0.4L}, {20, 0.7L}, {22, 1.3L}, {25, 3.0L},
                             {27, 4.5L}, {30, 6.0L}, {32, 8.0L}, {35, 10.0L}, {38, 13.0L}, {40, 15.0L}, {42, 16.0L},
                             {45, 17.0L}, {48, 18.0L}, {50, 19.0L}, {52, 20.0L}, {55, 20.0L}, {57, 19.0L},
                             {60, 18.0L}, {62, 16.0L}, {64, 14.0L}, {65, 13.0L}},
                            t) *
                         ByClass(L, 1.3L, 1.15L, 1);
    line("Ca II K", 3933.7L, caK, 3.0L, 0.6L, 0.85L);
    line("Ca II H", 3968.5L, caK * 0.75L, 3.0L, 0.6L, 0.85L);

    // Metals: the late-type criteria.
    const Extended lumMetal = ByClass(L, 1.3L, 1.15L, 1);
    line("Fe I 4045", 4045.8L,
         At({{22, 0}, {25, 0.15L}, {30, 0.3L}, {35, 0.5L}, {40, 0.7L}, {45, 0.85L}, {50, 1.0L}, {55, 1.2L},
             {60, 1.2L}, {65, 1.0L}},
            t) * lumMetal,
         2.0L, 0.1L, 0.85L);
    line("Fe I 4383", 4383.5L,
         At({{18, 0}, {20, 0.1L}, {25, 0.3L}, {30, 0.5L}, {35, 0.75L}, {40, 1.0L}, {45, 1.2L}, {50, 1.4L},
             {55, 1.6L}, {60, 1.6L}, {65, 1.4L}},
            t) * ByClass(L, 1.2L, 1.1L, 1),
         2.0L, 0.1L, 0.85L);
    // Strontium II: the luminosity criterion of F-K (far stronger in giants).
    const Extended srII = At({{18, 0}, {20, 0.1L}, {25, 0.2L}, {30, 0.35L}, {35, 0.45L}, {40, 0.5L}, {45, 0.55L},
                              {50, 0.6L}, {55, 0.6L}, {60, 0.55L}, {65, 0.4L}},
                             t) *
                          ByClass(L, 2.5L, 1.8L, 1);
    line("Sr II 4077", 4077.7L, srII, 2.0L, 0.1L, 0.85L);
    line("Sr II 4216", 4215.5L, srII * 0.8L, 2.0L, 0.1L, 0.85L);
    // Calcium I 4227: grows steadily through K and M, weaker in giants.
    line("Ca I 4227", 4226.7L,
         At({{22, 0}, {25, 0.1L}, {30, 0.2L}, {35, 0.5L}, {40, 1.0L}, {45, 1.6L}, {50, 2.4L}, {52, 3.2L},
             {55, 4.5L}, {57, 5.5L}, {60, 6.0L}, {62, 6.5L}, {65, 7.0L}},
            t) * ByClass(L, 0.7L, 0.8L, 1),
         2.5L, 0.3L, 0.85L);
    // The G band of CH, a blend some 15 A wide.
    line("G band", 4300.0L,
         At({{30, 0}, {32, 0.5L}, {35, 1.5L}, {38, 3.0L}, {40, 4.0L}, {42, 5.0L}, {45, 6.0L}, {48, 7.0L},
             {50, 7.5L}, {52, 7.5L}, {55, 6.5L}, {57, 5.0L}, {60, 4.0L}, {62, 3.0L}, {65, 2.0L}},
            t) * ByClass(L, 1.1L, 1.1L, 1),
         15.0L, 0.0L, 0.6L);
    // Magnesium b and sodium D: stronger in dwarfs (pressure).
    const Extended mgb = At({{18, 0}, {20, 0.3L}, {25, 0.6L}, {30, 1.0L}, {35, 1.5L}, {40, 2.5L}, {45, 3.5L},
                             {50, 4.5L}, {55, 7.0L}, {60, 8.0L}, {62, 8.0L}, {65, 7.0L}},
                            t) *
                         ByClass(L, 0.75L, 0.8L, 1);
    line("Mg b 5167", 5167.3L, mgb * 0.3L, 2.0L, 0.4L, 0.85L);
    line("Mg b 5173", 5172.7L, mgb * 0.33L, 2.0L, 0.4L, 0.85L);
    line("Mg b 5184", 5183.6L, mgb * 0.37L, 2.0L, 0.4L, 0.85L);
    const Extended naD = At({{18, 0}, {20, 0.2L}, {30, 0.5L}, {35, 0.8L}, {40, 1.2L}, {45, 1.6L}, {50, 2.2L},
                             {55, 4.0L}, {60, 6.0L}, {62, 7.0L}, {65, 8.0L}},
                            t) *
                         ByClass(L, 0.7L, 0.75L, 1);
    line("Na D2 5890", 5890.0L, naD * 0.55L, 2.0L, 0.5L, 0.85L);
    line("Na D1 5896", 5895.9L, naD * 0.45L, 2.0L, 0.5L, 0.85L);

    // Titanium oxide bands of K7-M: heads shaded to the red.
    const Extended tio = At({{53, 0}, {55, 0.02L}, {57, 0.06L}, {60, 0.14L}, {62, 0.3L}, {64, 0.5L}, {65, 0.6L}}, t) *
                         ByClass(L, 0.9L, 0.95L, 1);
    const struct {
        Extended head, share, length;
    } bands[] = {{4762, 0.5L, 60}, {4954, 0.8L, 60}, {5167, 0.9L, 70}, {5448, 0.8L, 70},
                 {5847, 0.6L, 80}, {6159, 1.0L, 100}, {6651, 0.6L, 80}, {7054, 1.0L, 100}};
    if (tio > 0.001L)
        for (const auto& b : bands)
            out.push_back(MakeBand("TiO " + std::to_string(static_cast<int>(b.head)), b.head, tio * b.share, b.length));
    return out;
}

Extended FeatureEquivalentWidth(const MkType& type, const std::string& name) {
    for (const SpectralFeature& f : SpectralFeatures(type))
        if (f.name == name) return f.equivalentWidth;
    return 0;
}

Extended ModelContinuum(const MkType& type, Extended x, bool blanketing) {
    const Extended T = EffectiveTemperature(type);
    // F-lambda from B-nu: B-lambda = B-nu c / lambda^2.
    Extended f = PlanckNu(x, T) / (x * x);
    // The Balmer jump D (dex): largest near A0, shallower in supergiants.
    const Extended dex = AtKelvin({{3000, 0.05L}, {4000, 0.1L}, {5000, 0.15L}, {6000, 0.2L}, {6500, 0.25L},
                                   {7300, 0.35L}, {8200, 0.45L}, {9600, 0.5L}, {11000, 0.45L}, {12500, 0.4L},
                                   {15400, 0.3L}, {18700, 0.25L}, {25000, 0.15L}, {30000, 0.1L}, {42000, 0.05L}},
                                  T) *
                         ByClass(type.luminosity, 0.6L, 0.85L, 1);
    const Extended jump = 1 - std::pow(10.0L, -dex);
    if (x < 3646) f *= 1 - jump;
    else if (x < 3700) f *= 1 - jump * (3700 - x) / 54;  // the crowded series runs into the edge
    if (!blanketing) return f;
    // Line blanketing of cool stars, growing to the blue.
    const Extended blanket = std::clamp((6500 - T) / 3500, static_cast<Extended>(0), static_cast<Extended>(0.7L));
    const Extended blue = std::clamp((5200 - x) / 1700, static_cast<Extended>(0), static_cast<Extended>(1));
    f *= 1 - blanket * blue;
    return f;
}

std::vector<Extended> ModelSpectrum(const MkType& type) {
    const std::vector<SpectralFeature> features = SpectralFeatures(type);
    std::vector<Extended> values;
    Extended vBand = 0;
    int vCount = 0;
    for (int w = LibraryFirstWavelength; w <= LibraryLastWavelength; w += LibraryStep) {
        const Extended x = w;
        Extended f = ModelContinuum(type, x);
        for (const SpectralFeature& feature : features) f *= 1 - feature.Absorption(x);
        values.push_back(f);
        if (w >= 5400 && w <= 5600) {
            vBand += f;
            ++vCount;
        }
    }
    const Extended scale = vCount > 0 && vBand > 0 ? vCount / vBand : 1;
    for (Extended& v : values) v *= scale;
    return values;
}

std::vector<PracticeUnknown> PracticeUnknowns() {
    // Dwarfs and giants across the sequence, in an order that follows neither.
    return {
        {"UNK01.CSP", {50, 2, LuminosityV}, 1101},   {"UNK02.CSP", {20, 5, LuminosityV}, 1102},
        {"UNK03.CSP", {60, 5, LuminosityIII}, 1103}, {"UNK04.CSP", {30, 0, LuminosityV}, 1104},
        {"UNK05.CSP", {40, 8, LuminosityIII}, 1105}, {"UNK06.CSP", {10, 9, LuminosityV}, 1106},
        {"UNK07.CSP", {40, 2, LuminosityV}, 1107},   {"UNK08.CSP", {70, 2, LuminosityIII}, 1108},
        {"UNK09.CSP", {30, 5, LuminosityV}, 1109},   {"UNK10.CSP", {20, 8, LuminosityIII}, 1110},
        {"UNK11.CSP", {50, 8, LuminosityV}, 1111},   {"UNK12.CSP", {30, 7, LuminosityIII}, 1112},
    };
}

void PracticeSpectrum(const PracticeUnknown& unknown, std::vector<Extended>& wavelengths,
                      std::vector<Extended>& values) {
    const std::vector<Extended> model = ModelSpectrum(unknown.type);
    SpectrumTable table;
    table.Init(LibraryFirstWavelength, LibraryLastWavelength, static_cast<int>(model.size()) - 1);
    table.values() = model;
    constexpr int channels = 600;
    const Extended step = static_cast<Extended>(PracticeMaximum - PracticeMinimum) / channels;
    wavelengths.clear();
    values.clear();
    Extended largest = 0;
    for (int i = 0; i < channels; ++i) {
        wavelengths.push_back(PracticeMinimum + i * step);
        const Extended v = table.ValueOr0(wavelengths.back());
        values.push_back(v);
        largest = std::max(largest, v);
    }
    // Counts to the peak, with their Poisson noise (normal at these counts).
    RandomGenerator random;
    random.setSeed(unknown.seed);
    Extended peak = 0;
    for (Extended& v : values) {
        const Extended mean = largest > 0 ? v / largest * PracticePeakCounts : 0;
        const Extended u1 = std::max(random.real(), 1e-12), u2 = random.real();
        const Extended normal = std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979323846L * u2);
        v = std::max<Extended>(0, std::nearbyint(mean + std::sqrt(mean) * normal));
        peak = std::max(peak, v);
    }
    for (Extended& v : values) v = peak > 0 ? v / peak : 0;
}

}  // namespace qnr::spectroscopy
