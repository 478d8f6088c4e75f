// Lays out the spectra of the program folder's data tree:
//   SPECTRA/JSPECT2/*.CSP and JSPEC2.SPI  the MK library, O5-M5 in classes
//       I, III and V, 3500-7400 A by 1 A, from the model of MkLibrary.h;
//   SPECTRA/GALAXIES/  the imported galaxy spectra, GLXYTMPL.CSP and the
//       list GLXYSP.LST (longer names first);
//   QSOSPECT.DAT  the median quasar composite, one record per A from 302 to
//       8552 A rest, continued below its 800 A by a power law.
// usage: qnr_make_spectra SEED_FOLDER PROGRAM_FOLDER
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/StringUt.h"
#include "spectroscopy/MkLibrary.h"
#include "spectroscopy/SpectrumFiles.h"

namespace fs = std::filesystem;
using namespace qnr;
using namespace qnr::spectroscopy;

namespace {

// f-lambda of the composite's blue continuum: lambda^-1.56.
constexpr double QsoBlueSlope = -1.56;

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool WriteBytes(const fs::path& path, const platform::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int Failure(const std::string& what) {
    std::cerr << "qnr_make_spectra: " << what << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Failure("usage: qnr_make_spectra SEED_FOLDER PROGRAM_FOLDER");
    const fs::path seeds = argv[1], program = argv[2];
    const fs::path library = program / "SPECTRA" / "JSPECT2", galaxies = program / "SPECTRA" / "GALAXIES";
    std::error_code ec;
    fs::create_directories(library, ec);
    fs::create_directories(galaxies, ec);

    // The stellar library and its index.
    std::string index;
    for (const MkType& type : LibraryGrid()) {
        const std::vector<Extended> values = ModelSpectrum(type);
        std::string text = "'" + type.Text() + "' 0.0\r\n";
        for (std::size_t i = 0; i < values.size(); ++i)
            text += FixedStr(LibraryFirstWavelength + static_cast<int>(i) * LibraryStep, 2) + " " +
                    FixedStr(values[i], 6) + "\r\n";
        if (!WriteText(library / type.FileName(), text)) return Failure("cannot write " + type.FileName());
        index += std::to_string(type.Code()) + " '" + type.FileName() + "'\r\n";
    }
    if (!WriteText(library / "JSPEC2.SPI", index)) return Failure("cannot write JSPEC2.SPI");

    // Galaxies: copied as imported; the list names longer names first.
    std::vector<std::string> names = {"NGC4486B.CSP", "NGC5548.CSP", "NGC7331.CSP", "NGC221.CSP"};
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::string list;
    for (const std::string& n : names) {
        fs::copy_file(seeds / n, galaxies / n, fs::copy_options::overwrite_existing, ec);
        if (ec) return Failure("cannot copy " + n + ": " + ec.message());
        list += n + "\r\n";
    }
    fs::copy_file(seeds / GalaxyTemplateName, galaxies / GalaxyTemplateName, fs::copy_options::overwrite_existing, ec);
    if (ec) return Failure(std::string("cannot copy ") + GalaxyTemplateName);
    if (!WriteText(galaxies / GalaxyListName, list)) return Failure("cannot write GLXYSP.LST");

    // The quasar composite, by whole Angstroms.
    std::ifstream in(seeds / "sdss_qso.txt");
    std::vector<double> w, f;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        double a = 0, b = 0;
        if (s >> a >> b) {
            w.push_back(a);
            f.push_back(b);
        }
    }
    if (w.size() < 100) return Failure("sdss_qso.txt holds no composite");
    // The power law meets the mean of the composite's first 20 A.
    double ref = 0;
    int nref = 0;
    for (std::size_t i = 0; i < w.size() && w[i] < w.front() + 20; ++i, ++nref) ref += f[i];
    ref /= std::max(nref, 1);
    const double refWave = w.front() + 10;
    std::vector<Single> fluxes;
    std::size_t j = 0;
    for (int lambda = QsoFirstWavelength; lambda <= QsoLastWavelength; ++lambda) {
        double v = 0;
        if (lambda < w.front()) {
            v = ref * std::pow(lambda / refWave, QsoBlueSlope);
        } else {
            while (j + 1 < w.size() && w[j + 1] < lambda) ++j;
            const std::size_t k = std::min(j + 1, w.size() - 1);
            v = w[k] == w[j] ? f[j] : f[j] + (f[k] - f[j]) * (lambda - w[j]) / (w[k] - w[j]);
        }
        fluxes.push_back(static_cast<Single>(std::max(v, 0.0)));
    }
    if (!WriteBytes(program / "QSOSPECT.DAT", EncodeQsoSpectrum(fluxes))) return Failure("cannot write QSOSPECT.DAT");
    return 0;
}
