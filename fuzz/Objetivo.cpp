// One libFuzzer target per door for outside bytes; QUILVANO_ENTRADA names the door
// (see Herramientas/Hostiles/Entradas.h).

#include "Herramientas/Hostiles/Entradas.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(datos), qsizetype(tamano));
    Entradas::QUILVANO_ENTRADA(bytes);
    return 0;
}
