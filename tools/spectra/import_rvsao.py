#!/usr/bin/env python3
"""Turns the real spectra of Debian's iraf-rvsao package into the seeds the
spectra generator lays out (run by hand; the build does not need the package).

    apt-get download iraf-rvsao && dpkg-deb -x iraf-rvsao_*.deb rvsao
    tools/spectra/import_rvsao.py rvsao/usr/lib/iraf/extern/rvsao/templates data/seed/spectra

Writes, without headers (the galaxy files are read from their first line):
  NGC221.CSP NGC4486B.CSP NGC7331.CSP NGC5548.CSP  the galaxy templates brought
      to rest by the velocity in their header (VELOCITY) and moved to observed
      wavelengths by each galaxy's catalog redshift (below), on
      an even 2 A grid, scaled to a largest value of 1;
The templates are not flux-calibrated (the blue falls off with the detector's
response, to a tenth at 4000 A), so their continuum is replaced: the spectrum
is divided by its running median over 300 A (the lines stay, relative to
their continuum) and multiplied by the Planck curve per unit frequency at the
galaxy's colour temperature 8540 / (B-V + 0.865) K, the curve the observatory
continues galaxy spectra with beyond their data.
  GLXYTMPL.CSP  the M32 template at rest, for every other galaxy;
  sdss_qso.txt  the median quasar composite, "rest-wavelength flux" per A;
  RVB3.CSP ... RVK4.CSP  the 16 stellar templates B3-K4 (3500-5420 A at rest,
      even 2 A grid, largest value 1), header "'B3 HD184171' 0.0": the type
      the package names them by and the star the header's comment names. Their
      continuum is still the instrument's; the generator replaces it.
Standard library only: the files are single-axis FITS images of 32-bit floats.
"""
import struct
import sys
from pathlib import Path

# Galaxy -> (template file, redshift). z of NGC 221, 4486B and 7331 as the
# bundled galaxy catalog has them; NGC 5548 (not in it) from its 5149 km/s.
# B-V from the catalog's B and V (NGC 5548: 0.70, a Seyfert's bluer light).
GALAXIES = {
    "NGC221": ("fm32temp.fits", -0.000664, 0.93),
    "NGC4486B": ("fn4486btemp.fits", 0.005080, 0.86),
    "NGC7331": ("fn7331temp.fits", 0.002732, 0.87),
    "NGC5548": ("fn5548temp.fits", 0.017175, 0.70),
}
TEMPLATE = ("fm32temp.fits", 0.93)
QSO = "sdss_qso.fits"
STEP = 2.0


def read_fits(path):
    data = Path(path).read_bytes()
    cards, pos = {}, 0
    while True:
        block = data[pos:pos + 2880]
        pos += 2880
        done = False
        for i in range(0, 2880, 80):
            card = block[i:i + 80].decode("ascii")
            key = card[:8].strip()
            if key == "END":
                done = True
                break
            if card[8:10] == "= ":
                cards[key] = card[10:].split("/")[0].strip().strip("'").strip()
        if done:
            break
    n = int(cards["NAXIS1"])
    assert int(cards["BITPIX"]) == -32
    values = struct.unpack(">%df" % n, data[pos:pos + 4 * n])
    crval, cdelt = float(cards["CRVAL1"]), float(cards.get("CDELT1", cards.get("CD1_1")))
    crpix = float(cards.get("CRPIX1", "1"))
    log = int(cards.get("DC-FLAG", "0")) == 1
    # The templates lie at the velocity of the object they were observed
    # in (VELOCITY, km/s): bring them to rest.
    doppler = 1 + float(cards.get("VELOCITY", "0")) / 299792.458
    waves = []
    for i in range(n):
        w = crval + (i + 1 - crpix) * cdelt
        waves.append((10 ** w if log else w) / doppler)
    return waves, list(values)


def resample(waves, values, start, end, step):
    out, j, x = [], 0, start
    while x <= end + 1e-9:
        while j + 1 < len(waves) and waves[j + 1] < x:
            j += 1
        x0, x1 = waves[j], waves[min(j + 1, len(waves) - 1)]
        y0, y1 = values[j], values[min(j + 1, len(values) - 1)]
        y = y0 if x1 == x0 else y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        out.append((x, max(y, 0.0)))
        x += step
    return out


def planck_nu(angstroms, kelvin):
    import math
    x = 1.4387769e8 / (angstroms * kelvin)
    return (1.0 / angstroms) ** 3 / math.expm1(x)


def recontinue(points, bv, half=150.0):
    import bisect
    waves = [w for w, _ in points]
    values = [v for _, v in points]
    kelvin = 8540.0 / (bv + 0.865)
    out = []
    for w, v in points:
        lo = bisect.bisect_left(waves, w - half)
        hi = bisect.bisect_right(waves, w + half)
        window = sorted(values[lo:hi])
        median = window[len(window) // 2]
        out.append((w, (v / median if median > 0 else 0.0) * planck_nu(w, kelvin)))
    return out


def write_csp(path, points):
    top = max(v for _, v in points)
    with open(path, "w", newline="") as f:
        for w, v in points:
            f.write("%.2f %.6f\r\n" % (w, v / top))


def galaxy(src, z):
    waves, values = read_fits(src)
    waves = [w * (1 + z) for w in waves]
    start = float(int(waves[0] / STEP) + 1) * STEP
    end = float(int(waves[-1] / STEP)) * STEP
    return resample(waves, values, start, end, STEP)


STARS = ["B3", "B7", "B9", "A1", "A4", "A7", "F2", "F4", "F6", "F8", "F9", "G2", "G6", "G9", "K1", "K4"]


def star_name(path):
    data = Path(path).read_bytes()[:2880 * 4].decode("ascii", "replace")
    for i in range(0, len(data), 80):
        card = data[i:i + 80]
        if card.startswith("COMMENT Object:"):
            return card[len("COMMENT Object:"):].strip()
    return ""


def main():
    src, dst = Path(sys.argv[1]), Path(sys.argv[2])
    dst.mkdir(parents=True, exist_ok=True)
    for name, (fits, z, bv) in GALAXIES.items():
        write_csp(dst / (name + ".CSP"), recontinue(galaxy(src / fits, z), bv))
    write_csp(dst / "GLXYTMPL.CSP", recontinue(galaxy(src / TEMPLATE[0], 0.0), TEMPLATE[1]))
    for star in STARS:
        waves, values = read_fits(src / (star + ".fits"))
        start = float(int(waves[0] / STEP) + 1) * STEP
        end = float(int(waves[-1] / STEP)) * STEP
        points = resample(waves, values, start, end, STEP)
        top = max(v for _, v in points)
        with open(dst / ("RV" + star + ".CSP"), "w", newline="") as f:
            f.write("'%s %s' 0.0\r\n" % (star, star_name(src / (star + ".fits"))))
            for w, v in points:
                f.write("%.2f %.6f\r\n" % (w, v / top))
    waves, values = read_fits(src / QSO)
    with open(dst / "sdss_qso.txt", "w") as f:
        f.write("# rest wavelength (A), median quasar composite flux (f-lambda, relative)\n")
        for w, v in zip(waves, values):
            f.write("%.1f %.5g\n" % (w, v))


if __name__ == "__main__":
    main()
