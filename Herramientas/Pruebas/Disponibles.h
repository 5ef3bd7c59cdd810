#pragma once
// The sample projects are being written alongside this harness; until they are in the
// tree, the self-tests have no sample room and report every check that needs it as failed.

#if __has_include("Dominio/Pasos/Ejemplos.h")
#define QUILVANO_HAY_EJEMPLOS 1
#else
#define QUILVANO_HAY_EJEMPLOS 0
#endif
