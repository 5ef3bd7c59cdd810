#pragma once
// The walkthroughs. Each prints its own headings and checks through the run it is given.

#include "Dominio/Pasos/Plantilla.h"
#include "Herramientas/Recorridos/Corrida.h"

namespace Recorridos {

void acondicionamiento(Corrida& corrida, const Plantilla& plantilla);
void pro(Corrida& corrida, Trabajo trabajo);
void ejemplos(Corrida& corrida);
void etapas(Corrida& corrida);
void catalogo(Corrida& corrida);
void relaciones(Corrida& corrida);
void pendientes(Corrida& corrida);
void vacios(Corrida& corrida);
void ajustes(Corrida& corrida);
void audio(Corrida& corrida);

} // namespace Recorridos
