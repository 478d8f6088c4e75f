#pragma once
// The pulsar parameters view without its window: one catalog record at a
// time with browsing and a name search, and the period at a chosen date and
// the distance for a chosen electron density.
#include <string>
#include <vector>

#include "astro/Types.h"
#include "platform/Dialogs.h"
#include "radio/Pulsars.h"

namespace qnr::radio {

struct PulsarFields {
    std::string J00Ed, B50Ed, RAHr, RAMin, RASec, DecDeg, DecMin, DecSec;
    std::string PEd, PDtEd, PEpEd, BkgEd, DMEd, W50Ed, S400Ed, S600Ed, S1400Ed;
    std::string JDEd, PrdEd, DnstyEd, DistEd;
};

// The catalog values of a record and the derived ones. A density of 0 (or
// less) has no distance: the field shows "-".
PulsarFields FormatPulsar(const PulsarRecord& p, Extended jd, Extended density);

inline constexpr Extended DefaultElectronDensity = 0.03L;

class PulsarListView {
public:
    PulsarListView(const std::vector<PulsarRecord>& catalog, platform::Dialogs& dialogs)
        : catalog_(catalog), dialogs_(dialogs) {}

    // The first record whose J2000 name holds the attached pulsar's, else the first.
    void Activate(const PulsarRecord* attached, Extended skyJd);
    void Next();
    void Prev();
    // "&Update": empty texts keep their values; false after the message when
    // a text is not a number (the values taken before it stay).
    bool Update(const std::string& jdText, const std::string& densityText);
    void Reset(Extended skyJd);
    // In J2000 names (j2000) or B1950 names: the first record holding text.
    bool Find(const std::string& text, bool j2000);

    bool empty() const { return catalog_.empty(); }
    int index() const { return index_; }
    const PulsarRecord& current() const { return catalog_[static_cast<std::size_t>(index_)]; }
    Extended date() const { return jd_; }
    Extended density() const { return density_; }
    PulsarFields fields() const { return FormatPulsar(current(), jd_, density_); }

private:
    const std::vector<PulsarRecord>& catalog_;
    platform::Dialogs& dialogs_;
    int index_ = 0;
    Extended jd_ = 0;
    Extended density_ = DefaultElectronDensity;
};

}  // namespace qnr::radio
