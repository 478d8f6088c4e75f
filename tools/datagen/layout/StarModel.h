#pragma once
// The star model is the catalogs' own (the observatory makes the faint stars
// of the whole sky with it); the layout uses it under its own namespace.
#include "catalogs/StarModel.h"

namespace qnr::datagen {
using namespace qnr::starmodel;
}  // namespace qnr::datagen
