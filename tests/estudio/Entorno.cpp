/*
 * Builds the isolated surroundings and sample data that the tests start from. The set-up functions
 * stack, each running the previous one before adding its own settings, so a test calls just one of
 * them. The rest builds projects in memory, saves them as packages in the temporary folder, or
 * reads the model's state.
 */
#include "Entorno.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QSettings>

namespace Entorno {

void preparar(const QTemporaryDir& carpeta)
{
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
    // setPath affects only QSettings objects created later, so both formats are redirected before
    // the one cleared below is built.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
    QSettings().clear();
}

void prepararEnVivo(const QTemporaryDir& carpeta)
{
    preparar(carpeta);
    Ajustes& a = Ajustes::compartidos();
    a.asignar(&Ajustes::Datos::sonarAlTerminar, false);
    a.asignar(&Ajustes::Datos::avisarAlTerminar, false);
}

void prepararTomasCortas(const QTemporaryDir& carpeta)
{
    prepararEnVivo(carpeta);
    Ajustes& a = Ajustes::compartidos();
    a.asignar(&Ajustes::Datos::duracionDelBarrido, 2.0);
    a.asignar(&Ajustes::Datos::repetirSola, qint64(0));
}

QString paquete(const QTemporaryDir& carpeta, const Proyecto& proyecto, const QString& nombre)
{
    // A nombre of "x" gives "x.qlv" inside carpeta.
    const QString ruta = carpeta.filePath(nombre + QStringLiteral(".qlv"));
    Archivo::guardar(proyecto, ruta, Archivo::Paquete::nuevo);
    return ruta;
}

Proyecto proyecto(const QString& nombre, Trabajo trabajo)
{
    Proyecto p;
    p.nombre = nombre;
    p.trabajo = trabajo;
    // front() requires a new Proyecto to hold a recinto already; the corners make a 5 by 4 floor.
    p.recintos.front().vertices = {{0, 0}, {5, 0}, {5, 4}, {0, 4}};
    p.recintos.front().alto = 3;
    return p;
}

Proyecto conUnaBocina(const QString& nombre)
{
    Proyecto p = proyecto(nombre);
    Bocina a;
    a.letra = Bocina::Letra::a;
    a.x = 1;
    a.y = 1;
    p.recinto().bocinas = {a};
    Posicion uno;
    uno.numero = 1;
    uno.x = 3;
    uno.y = 2;
    p.plan.posiciones = {uno};
    return p;
}

bool salidaInterrumpida(const EstudioFacade& e)
{
    const auto& p = e.pantallaDeToma();
    // The empty case is ruled out before p is dereferenced; matching by prefix lets the message
    // continue with further detail.
    return p && p->caso == PantallaDeToma::Caso::falla && p->texto.startsWith(QStringLiteral("La salida se interrumpió"));
}

bool tomaTerminada(const EstudioFacade& e)
{
    return !e.tomaEnCurso() && !e.tareaDeToma();
}

Pieza panel(double posicion)
{
    Pieza p;
    p.tipo = Pieza::Tipo::panel;
    p.material = QStringLiteral("panel-100");
    p.cara = QStringLiteral("norte");
    p.posicion = posicion;
    p.ancho = 1.2;
    p.alto = 0.6;
    p.espesorMM = 100;
    p.camaraMM = 50;
    return p;
}

} // namespace Entorno
