// The spectrometer's files: a stellar spectrum (.CSP), the spectrum index
// (.SPI) whose every entry is served the same .CSP, and the quasar composite
// (QSOSPECT.DAT), split from one input by MemFiles' separator.
#include "spectroscopy/SpectrumFiles.h"
#include "MemFiles.h"
#include "Target.h"

QNR_FUZZ_TARGET(spectra) {
    using namespace qnr;
    const auto parts = fuzz::SplitParts(data, size, 3);
    fuzz::MemFileSystem files;
    files.put("/prog/SPECTRA/A0V.CSP", parts[0]);
    files.put("/prog/SPECTRA/SPECTRA.SPI", parts[1]);
    files.put("/prog/QSOSPECT.DAT", parts[2]);

    const spectroscopy::SpectrumTable csp = spectroscopy::ReadCsp(files, "/prog/SPECTRA/A0V.CSP");
    spectroscopy::SpectrumFileErrorText(csp);
    for (Extended x : {3000.0L, 3700.0L, 4200.0L, 4700.0L, 9000.0L}) csp.Value(x);

    spectroscopy::StellarSpectraIndex index;
    if (index.Load(files, "/prog/SPECTRA/SPECTRA.SPI")) {
        for (std::size_t i = 0; i < index.count() && i < 8; ++i) {
            const spectroscopy::SpectrumIndexEntry* e = index.EntryAt(i);
            if (!e) continue;
            files.put(index.SpectrumPath(files, *e), parts[0]);
            index.ReadSpectrum(files, *e).Value(4000.0L);
        }
    }

    for (Extended z : {0.0L, 2.5L}) {
        spectroscopy::QsoSpectrum q;
        if (q.Create(files, "/prog/QSOSPECT.DAT", z, 3700.0L, 4700.0L))
            for (Extended x : {3700.0L, 4000.0L, 4700.0L}) q.Value(x);
    }
    return 0;
}
