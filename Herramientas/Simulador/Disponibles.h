#pragma once
// Room acoustics, plan editing and the sample projects are written alongside this
// harness; until each is in the tree, the code that needs it is left out and the
// self-tests report its checks as failed.

#if __has_include("Dominio/Acustica/Absorcion.h") && __has_include("Dominio/Acustica/Modos.h") && \
    __has_include("Dominio/Bocinas/Bocinas.h")
#define QUILVANO_HAY_ACUSTICA 1
#else
#define QUILVANO_HAY_ACUSTICA 0
#endif

#if __has_include("Dominio/Geometria/Edicion.h") && __has_include("Dominio/Acustica/Posiciones.h")
#define QUILVANO_HAY_GEOMETRIA 1
#else
#define QUILVANO_HAY_GEOMETRIA 0
#endif

#if __has_include("Dominio/Pasos/Ejemplos.h")
#define QUILVANO_HAY_EJEMPLOS 1
#else
#define QUILVANO_HAY_EJEMPLOS 0
#endif
