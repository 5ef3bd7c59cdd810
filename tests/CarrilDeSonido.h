#pragma once
// Play-and-record tests run side by side, each through a test sound server of its own.
// CTest hands a test one "sonido" lane, a resource of the spec file the test command writes
// (scripts/pruebas.sh); the lane's server listens in the folder of that name under
// QUILVANO_CARRILES. A test run by hand, or by a plain `ctest`, has no such folder and keeps
// the PULSE_SERVER it was given.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace CarrilDeSonido {

// False when a lane was handed out whose server is missing: the test would otherwise
// share another lane's server and pass or fail for the wrong reason.
inline bool tomar()
{
    const char* carriles = std::getenv("QUILVANO_CARRILES");
    const char* asignado = std::getenv("CTEST_RESOURCE_GROUP_0_SONIDO"); // "id:<carril>,slots:1"
    if (!carriles || !*carriles || !asignado)
        return true;
    const char* id = std::strstr(asignado, "id:");
    if (!id)
        return true;
    id += 3;
    const std::string enchufe = std::string(carriles) + "/" + std::string(id, std::strcspn(id, ",")) + "/native";
    struct stat datos {};
    if (stat(enchufe.c_str(), &datos) != 0) {
        std::fprintf(stderr, "Sin servidor de sonido en el carril %s\n", enchufe.c_str());
        return false;
    }
    setenv("PULSE_SERVER", ("unix:" + enchufe).c_str(), 1);
    return true;
}

} // namespace CarrilDeSonido
