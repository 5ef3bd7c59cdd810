#pragma once

#include <QString>

// Where a test program finds the fixtures beside its source and the program it starts.
// The paths live in a small source generated for each test area, so the tests' own
// objects do not depend on the folder the tree was cloned into and share compiler cache
// hits with other clones.
namespace RutasDePruebas {
QString fixturas();
QString binario();
}
