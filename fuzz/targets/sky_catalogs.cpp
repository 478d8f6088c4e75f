// The star and galaxy catalogs as a field query reads them: REGIONS.BIN, a
// region file (every region of the table is served the same bytes), the
// finder's region file, ZARN_GLX.DAT with its .NDX index, ZARN_QSO.DAT and
// the galaxy picture list, split from one input by MemFiles' separator.
#include "app/Options.h"
#include "catalogs/SkyCatalogs.h"
#include "MemFiles.h"
#include "Target.h"

namespace {

class RegionFiles final : public qnr::platform::FileSystem {
public:
    explicit RegionFiles(qnr::fuzz::MemFileSystem& mem) : mem_(mem) {}
    qnr::platform::Bytes instrument, finder;
    bool exists(const std::string& p) override { return region(p) != nullptr || mem_.exists(p); }
    bool isFolder(const std::string& p) override { return mem_.isFolder(p); }
    bool isReadOnly(const std::string& p) override { return mem_.isReadOnly(p); }
    std::optional<std::int64_t> modifiedSeconds(const std::string& p) override { return mem_.modifiedSeconds(p); }
    qnr::platform::ReadResult readFile(const std::string& p, std::size_t n) override {
        if (const auto* r = region(p)) return {0, *r};
        return mem_.readFile(p, n);
    }
    int writeFileAtomic(const std::string& p, const qnr::platform::Bytes& b) override { return mem_.writeFileAtomic(p, b); }
    int appendFile(const std::string& p, const qnr::platform::Bytes& b) override { return mem_.appendFile(p, b); }
    int copyFile(const std::string& a, const std::string& b) override { return mem_.copyFile(a, b); }
    int removeFile(const std::string& p) override { return mem_.removeFile(p); }
    int makeFolders(const std::string& p) override { return mem_.makeFolders(p); }
    std::vector<std::string> listFolder(const std::string& f) override { return mem_.listFolder(f); }
    std::string currentFolder() override { return "/"; }
    int setCurrentFolder(const std::string&) override { return 0; }
    std::vector<std::string> removableMediaRoots() override { return {}; }

private:
    const qnr::platform::Bytes* region(const std::string& p) const {
        if (p.find("/GSC/") == std::string::npos) return nullptr;
        return p.rfind("/CGSC/", 0) == 0 ? &instrument : &finder;
    }
    qnr::fuzz::MemFileSystem& mem_;
};

}  // namespace

QNR_FUZZ_TARGET(sky_catalogs) {
    using namespace qnr;
    const auto parts = fuzz::SplitParts(data, size, 7);
    fuzz::Platform p;
    RegionFiles files(p.files);
    files.instrument = parts[1];
    files.finder = parts[2];
    auto services = p.services();
    services.files = &files;
    p.files.put("/CGSC/TABLES/REGIONS.BIN", parts[0]);
    p.files.put("/FGSC/TABLES/REGIONS.BIN", parts[0]);
    p.files.put("/prog/ZARN_GLX.DAT", parts[3]);
    p.files.put("/prog/ZARN_GLX.NDX", parts[4]);
    p.files.put("/prog/ZARN_QSO.DAT", parts[5]);
    p.files.put("/prog/IMAGES/GALAXIES/GLIMAGES.LST", parts[6]);

    app::OptsRec opts;
    opts.programFolder = "/prog/";
    opts.dataFolder = "/prog/";
    opts.usersFolder = "/users/";
    opts.instrumentCatalogFolder = "/CGSC/";
    opts.finderCatalogFolder = "/FGSC/";
    opts.galaxyCatalog = "ZARN_GLX.DAT";
    opts.qsoCatalog = "ZARN_QSO.DAT";
    opts.galaxyImagesFolder = "/prog/IMAGES/GALAXIES/";
    opts.galaxyImagesList = "GLIMAGES.LST";
    opts.orbitFile = "";

    SkyCatalogs sky(services, opts);
    // A box on each side of RA 0 and one across it, then one near the pole.
    const FieldLimits boxes[] = {{0.05, 0.3, 2.0, 5.0, 20}, {23.9, 0.1, 3.0, 4.0, 20}, {0, 24, 85, 90, 20}};
    for (const FieldLimits& box : boxes) {
        sky.OpenField(FieldKind::Finder, box, 2452379.0L);
        sky.OpenField(FieldKind::Instrument, box, 2452379.0L);
    }
    return 0;
}
