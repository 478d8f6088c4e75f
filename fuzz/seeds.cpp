// Writes the fuzz targets' generated seeds with the project's own writers and
// cuts the laid-out data tree's files down to seed size:
//   fuzz_seeds DATA_TREE_FOLDER CORPUS_FOLDER
// Its output is committed under fuzz/corpus/; run it again after a format changes.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Login.h"
#include "app/Options.h"
#include "catalogs/AstFlDlg.h"
#include "catalogs/ExtendedObjects.h"
#include "catalogs/Star_Cat.h"
#include "journal/Record.h"
#include "observatory/HotList.h"
#include "photometry/ObsResult.h"
#include "radio/RadiOpts.h"
#include "radio/RcvrData.h"
#include "reference/ClstrLst.h"
#include "spectroscopy/SpectrumFiles.h"
#include "spectroscopy/Nkd_Eye.h"
#include "support/Fakes.h"

using namespace qnr;
namespace fs = std::filesystem;

namespace {

std::string out;

Bytes Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
    fs::create_directories(out + "/" + target);
    std::ofstream(out + "/" + target + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void Write(const std::string& target, const std::string& name, const std::string& text) {
    Write(target, name, Bytes(text.begin(), text.end()));
}
Bytes Head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(n, b.size()))); }
Bytes Join(const std::vector<Bytes>& parts) {
    static const std::string sep = "\n--QNR-FILE--\n";
    Bytes all;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) all.insert(all.end(), sep.begin(), sep.end());
        all.insert(all.end(), parts[i].begin(), parts[i].end());
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds DATA_TREE_FOLDER CORPUS_FOLDER\n";
        return 2;
    }
    const fs::path tree = argv[1];
    out = argv[2];

    app::OptsRec opts;
    opts.programVersion = app::ProgramVersion;
    opts.fileVersion = app::ProgramVersion;
    Write("options", "defaults.ini", app::EncodeOptions(opts));
    opts.editMode = true;
    opts.usersFolder = "/home/student/Quenara/";
    Write("options", "edit.ini", app::EncodeOptions(opts));

    radio::RadioOptsRec radio;
    Write("radio_options", "defaults.ini", radio::EncodeRadioOptions(radio));

    Write("hotlist", "Quenara.HTL", Head(Read(tree / "Quenara.HTL"), 4096));

    // Two saved results of each form.
    for (bool magnitudes : {true, false}) {
        photometry::ObsResult a, b;
        a.objectId = "00285-00001";
        a.timeValue = 37000.25;
        a.values = {magnitudes ? 9.1L : 1234.5L, magnitudes ? 9.8L : 2345.5L, magnitudes ? 9.5L : 3456.5L, 0, 0};
        a.kind = magnitudes ? 1 : 0;
        a.remarks = "clear";
        b = a;
        b.objectId = "Sky";
        b.timeValue = 37000.26;
        const int nf = 2;
        std::string text = photometry::ResultsHeader(magnitudes, nf) + "\r\n" +
                           photometry::ResultsLine(a, nf, magnitudes) + "\r\n" +
                           photometry::ResultsLine(b, nf, magnitudes) + "\r\n";
        Write("results", magnitudes ? "text_magnitudes.txt" : "text_counts.txt", text);
        std::string comma = photometry::CommaHeader(nf) + "\r\n" + photometry::CommaLine(a, nf, magnitudes).value_or("") +
                            "\r\n" + photometry::CommaLine(b, nf, magnitudes).value_or("") + "\r\n";
        Write("results", magnitudes ? "comma_magnitudes.csv" : "comma_counts.csv", comma);
    }

    // The user log, written by the log's own writer.
    {
        test::TempFolder tmp;
        test::FakePlatform platform;
        platform::Services s = platform.services();
        bool on = true;
        app::LoginRecord a{{"Aaa Bbb", "Ddd Eee", "", ""}, "12", "ABbb"};
        app::LogFileObj log(s, on);
        log.Create("ZARN_QNR", tmp.file("ZARNLOG.LOG"), &a);
        log.WriteLogin();
        platform.clock.now += 0.02;
        log.WriteComponent("Exercise: The Durev for Quenara");
        platform.clock.now += 1.1;
        log.WriteLogout();
        Write("user_log", "ZARNLOG.LOG", Read(tmp.file("ZARNLOG.LOG")));
    }

    // A journal of each kind of record, its last line cut short.
    {
        journal::Record p;
        p.kind = journal::kind::Photometry;
        p.jd = 2452379.7083;
        p.telescope = "1.0m Telescope";
        p.pointed = true;
        p.raHours = 12.70611111;
        p.decDeg = -0.5525;
        p.instrument = "Photometer";
        p.Set("filter", "V");
        p.Set("integration_s", "10.0");
        p.object = "04967-03208";
        p.id = "Qnra-LAB";
        p.Value("V", 11.662);
        journal::Record s = p;
        s.kind = journal::kind::Spectrum;
        s.values.clear();
        s.file = "/home/student/ABbb/Qnra-LAB_a.CSP";
        journal::Record c;
        c.kind = journal::kind::Classification;
        c.Set("sp_type", "G2V");
        c.source = s.file;
        journal::Record m;
        m.kind = journal::kind::PulsarMeasurement;
        m.Set("start", "52379.25000000");
        m.object = "J0332+5434";
        std::string text = journal::EncodeRecord(p) + journal::EncodeRecord(s) + journal::EncodeRecord(c);
        const std::string last = journal::EncodeRecord(m);
        Write("journal", "Journal.jsonl", text + last.substr(0, last.size() / 2));
    }

    // The orbit file: its first few bodies.
    Write("orbits", "QNRA_MPC.CMO", Head(Read(tree / "ORBIT/QNRA_MPC.CMO"), 4 * OrbitRecordSize));

    Write("pulsars", "PULSARS.DAT", Head(Read(tree / "PULSARS.DAT"), 6 * 512));
    Write("naked_eye", "NkdEye.dat", Head(Read(tree / "NkdEye.dat"), 200 * NakedEyeRecordSize));

    // Help: each bundled list with its topic file.
    for (const char* pair : {"ObsrvHlp.LST|OBSRVHLP.HLP", "PULSRHLP.LST|PULSRHLP.HLP"}) {
        const std::string p = pair;
        const std::string lst = p.substr(0, p.find('|')), hlp = p.substr(p.find('|') + 1);
        Write("help", lst, Join({Read(tree / lst), Read(tree / hlp)}));
    }

    // The sky around RA 0: the table's first regions, two region files, the
    // galaxies and quasars of the first hours with a fresh index, the picture list.
    {
        const auto table = DecodeRegionTable(Read(tree / "CGSC/TABLES/REGIONS.BIN"));
        const std::vector<RegionRecord> head(table.begin(), table.begin() + std::min<std::size_t>(table.size(), 300));
        auto galaxies = DecodeGalaxyCatalog(Read(tree / "ZARN_GLX.DAT"));
        galaxies.resize(std::min<std::size_t>(galaxies.size(), 60));
        auto quasars = DecodeQuasarCatalog(Read(tree / "ZARN_QSO.DAT"));
        quasars.resize(std::min<std::size_t>(quasars.size(), 40));
        Write("sky_catalogs", "ra0.bin",
              Join({EncodeRegionTable(head), Head(Read(tree / "CGSC" / RegionFileName(285)), 40 * InstrumentStarSize),
                    Head(Read(tree / "FGSC" / RegionFileName(285)), 40 * FinderStarSize), EncodeGalaxyCatalog(galaxies),
                    EncodeGalaxyIndex(BuildGalaxyIndex(galaxies)), EncodeQuasarCatalog(quasars),
                    Head(Read(tree / "IMAGES/GALAXIES/GLIMAGES.LST"), 2000)}));
    }
    // The spectrometer's files, written by their own writers.
    {
        std::vector<Extended> w, v;
        for (int i = 0; i <= 40; ++i) {
            w.push_back(3500 + 30 * i);
            v.push_back(1 - 0.3 * std::exp(-(i - 20) * (i - 20) / 8.0));
        }
        std::vector<Single> qso;
        for (int i = 0; i < 2000; ++i) qso.push_back(static_cast<Single>(1 + (i % 700) / 700.0));
        const std::string spi = "1010 'A0V.CSP'\r\n2050 'A0V.CSP'\r\n";
        Write("spectra", "a0v.bin",
              Join({spectroscopy::CspBytes(w, v), Bytes(spi.begin(), spi.end()), spectroscopy::EncodeQsoSpectrum(qso)}));
    }

    // A receiver recording of three channels.
    {
        radio::RcvrDataObj rec;
        rec.name = "J0534+2200";
        rec.aperture = 26;
        rec.slaveCount = 2;
        rec.freq = {400, 600, 1400};
        rec.start = 52000.5L;
        rec.dt = 0.001L;
        for (int i = 0; i < 12; ++i) rec.Append({0.1 * i, 0.2 * i, 0.05 * i});
        const std::string text = rec.FileText();
        Write("plr", "J0534.PLR", text);
    }

    // Clusters and the quasars beside them.
    {
        std::vector<reference::ClusterEntry> clusters = {{"M 13 (NGC 6205)", 16.6948, 36.4613, 20.0f, "Hercules"},
                                                         {"M 44 (Praesepe)", 8.67, 19.67, 95.0f, "Beehive"}};
        auto quasars = DecodeQuasarCatalog(Read(tree / "ZARN_QSO.DAT"));
        quasars.resize(std::min<std::size_t>(quasars.size(), 30));
        Write("clusters", "two.bin", Join({reference::EncodeClusterList(clusters), EncodeQuasarCatalog(quasars)}));
    }
    // The spectral line lists as committed in the data tree.
    {
        Write("line_lists", "spectral_line_list.bin",
              Join({Head(Read(tree / "SPECLNS.LNL"), 6000), Read(tree / "ZOBJECTS.LST"),
                    Head(Read(tree / "ZQSOEMI.LNS"), 4000)}));
    }
    return 0;
}
