// Project-level edits of the active project: data, requirements, own target, named
// versions, the background plan, and the generic room change.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Aislamiento/Exigencia.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"
#include "Dominio/Geometria/Edicion.h"
#include "Dominio/Json/LecturaJson.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/UnaLinea.h"
#include "Negocio/Estudio/LecturasDelPaquete.h"
#include "Negocio/Medicion/Deshacer.h"
#include "Nucleo/Archivos/ArchivoNombrado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

namespace {

// The largest background file read: far beyond any plan's scan.
constexpr qint64 kBytesMaximosDelFondo = qint64(64) << 20;

// Line breaks are kept: only blanks and tabs at either end go.
QString recortado(const QString& texto)
{
    // QString::trimmed would drop line breaks too, and the one-line check could not see them. A
    // text of a space, Sala and a line break keeps the break, while one made only of blanks comes
    // out empty.
    qsizetype inicio = 0, fin = texto.size();
    auto blanco = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (inicio < fin && blanco(texto[inicio]))
        ++inicio;
    while (fin > inicio && blanco(texto[fin - 1]))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

// A room that cannot be written out gives no snapshot instead of letting the exception escape, so
// guardarVersion can still record its entry.
std::optional<QString> instantaneaDe(const Recinto& recinto)
{
    try {
        return Archivo::textoDeRecinto(recinto);
    } catch (const Json::ErrorDeEscritura&) {
        return std::nullopt;
    }
}

} // namespace

// Returns true when the text can be stored on one line. Otherwise it shows the reason as an error
// notice and returns false, so callers only have to stop. The title is translated here, and
// callers pass it untranslated.
bool EstudioFacade::cabeEnUnaLinea(const QString& titulo, const QString& campo, const QString& texto)
{
    const std::optional<QString> motivo = Archivo::porQueNoCabe(campo, texto);
    if (!motivo)
        return true;
    Aviso aviso;
    aviso.tono = Aviso::Tono::mal;
    aviso.titulo = Idioma::traducir(titulo);
    aviso.cuerpo = *motivo;
    avisar(aviso, false);
    return false;
}

// Name of the room field for the notices, according to the kind of job. In the two jobs with a
// pair of rooms, index 0 is the emitting or upper one and any other index the second; elsewhere
// the index does not matter.
QString EstudioFacade::campoDelRecinto(Trabajo trabajo, size_t indice)
{
    if (trabajo == Trabajo::aislamientoAereo)
        return indice == 0 ? QStringLiteral("Emisor") : QStringLiteral("Receptor");
    if (trabajo == Trabajo::impacto)
        return indice == 0 ? QStringLiteral("Arriba") : QStringLiteral("Abajo");
    return QStringLiteral("Recinto");
}

QString EstudioFacade::campoDelElemento(Trabajo trabajo)
{
    return trabajo == Trabajo::impacto ? QStringLiteral("Nombre de la losa") : QStringLiteral("Nombre del elemento");
}

// Checks every text of the form before cambiarDatos touches the project, so the data are saved
// together or not at all. It stops at the first one that does not fit, which leaves a single
// notice on screen. Texts are trimmed as cambiarDatos trims them, so what is checked is what gets
// stored.
bool EstudioFacade::datosQueCaben(const QString& nombre, const QString& cliente, const std::vector<QString>& recintos,
                                  const QString& elemento)
{
    const Proyecto* p = proyecto();
    if (!p)
        return false;
    const QString titulo = QStringLiteral("No se guardaron los datos");
    if (!cabeEnUnaLinea(titulo, QStringLiteral("Nombre"), recortado(nombre))
        || !cabeEnUnaLinea(titulo, QStringLiteral("Cliente"), recortado(cliente)))
        return false;
    // Bounded by both lists: names beyond the project's rooms are ignored, here and when they are
    // stored.
    for (size_t i = 0; i < recintos.size() && i < p->recintos.size(); ++i)
        if (!cabeEnUnaLinea(titulo, campoDelRecinto(p->trabajo, i), recortado(recintos[i])))
            return false;
    // The element's name matters only if the project has an element; without one, whatever the
    // form holds is accepted.
    return !p->elemento || cabeEnUnaLinea(titulo, campoDelElemento(p->trabajo), recortado(elemento));
}

// Saves the data form in one edit and closes it. Returns false, with the project unchanged, when
// there is no active project, the name is blank or a text does not fit; only the last of these
// raises a notice. The client may be left empty.
bool EstudioFacade::cambiarDatos(const QString& nombre, const QString& cliente, UsoDelCuarto uso,
                                 const std::vector<QString>& recintos, const QString& elemento)
{
    if (!activo())
        return false;
    const QString limpio = recortado(nombre);
    if (limpio.isEmpty() || !datosQueCaben(nombre, cliente, recintos, elemento))
        return false;

    // A text left as stored keeps what it was (the program's, shown in the language in use);
    // any other is the person's and is shown as typed.
    const auto poner = [](QString& guardado, std::optional<bool>& delPrograma, const QString& escrito) {
        if (escrito == guardado)
            return;
        guardado = escrito;
        delPrograma = false;
    };
    editar([&](Proyecto& p) {
        poner(p.nombre, p.nombreDelPrograma, limpio);
        poner(p.cliente, p.clienteDelPrograma, recortado(cliente));
        // The use applies only to conditioning jobs. The own target was set for the previous use,
        // so a real change of use drops it, while saving the form with the same use keeps it.
        if (p.trabajo == Trabajo::acondicionamiento && uso != p.uso) {
            p.uso = uso;
            p.objetivoPropio.reset();
        }
        for (size_t i = 0; i < recintos.size() && i < p.recintos.size(); ++i) {
            Recinto& r = p.recintos[i];
            const QString texto = recortado(recintos[i]);
            // An emptied room name goes back to being unset, and its origin mark goes with it so
            // that no mark remains for a name that is not there.
            if (texto.isEmpty()) {
                r.nombre.reset();
                r.nombreDelPrograma.reset();
            } else if (r.nombre != texto) {
                r.nombre = texto;
                r.nombreDelPrograma = false;
            }
        }
        const QString nombreDelElemento = recortado(elemento);
        // Unlike a room, an element keeps its present name when the field is left empty.
        if (!nombreDelElemento.isEmpty() && p.elemento)
            poner(p.elemento->nombre, p.elemento->nombreDelPrograma, nombreDelElemento);

        EventoDelHistorial evento;
        evento.tipo = EventoDelHistorial::Tipo::cambio;
        evento.titulo = QStringLiteral("Datos del proyecto");
        evento.detalle = limpio;
        p.historial.push_back(evento);
    });
    ponerMostrandoDatos(false);

    Aviso aviso;
    aviso.titulo = Idioma::traducir(QStringLiteral("Datos guardados"));
    aviso.cuerpo = Idioma::traducir(QStringLiteral("Salen así en la portada del informe."));
    avisar(aviso, true);
    return true;
}

// Stores which requirement rows apply and the person's own requirement. If the own one's country
// text does not fit on a line, neither of the two is changed.
void EstudioFacade::cambiarRequisitos(const std::optional<std::vector<QString>>& requisitos,
                                      const std::optional<Exigencia>& propio)
{
    // Absent means every row applies. That is decided by the keys themselves: a list as
    // long as the table but with a repeated or unknown key does not cover every row.
    if (propio && !cabeEnUnaLinea(QStringLiteral("No se guardaron los datos"), QStringLiteral("Propio"), propio->pais))
        return;
    std::optional<std::vector<QString>> guardados = requisitos;
    if (requisitos) {
        // The set removes repeats, and the test runs from the table towards it. With rows A, B and
        // C, the list A, B, B has three entries but lacks C, so it is stored as given; A, B, C and
        // an unknown key covers the table and is stored as absent.
        const QSet<QString> elegidos(requisitos->begin(), requisitos->end());
        const auto& tabla = Exigencia::todas();
        const bool todas = std::all_of(tabla.begin(), tabla.end(),
                                       [&](const Exigencia& e) { return elegidos.contains(e.clave()); });
        if (todas)
            guardados.reset();
    }
    editar([&](Proyecto& p) {
        p.requisitos = guardados;
        p.requisitoPropio = propio;
    });
}

void EstudioFacade::quitarObjetivoPropio()
{
    editar([](Proyecto& p) { p.objetivoPropio.reset(); });
}

// Records the active room as a named version in the history. The room itself does not change; the
// entry carries its snapshot as text and the same title that the notice shows.
void EstudioFacade::guardarVersion(const QString& nombre)
{
    if (!activo() || !cabeEnUnaLinea(QStringLiteral("No se guardó la versión"), QStringLiteral("Nombre"), nombre))
        return;
    const QString titulo = Archivo::enUnaLinea(QStringLiteral("Versión guardada · «%@»"), {nombre});
    editar([&](Proyecto& p) {
        EventoDelHistorial evento;
        evento.tipo = EventoDelHistorial::Tipo::version;
        evento.titulo = titulo;
        evento.detalle = QStringLiteral("versión");
        // Absent when the room could not be written out; the entry is added all the same.
        evento.instantanea = instantaneaDe(p.recinto());
        // The snapshot is brought back only into the room it was taken from.
        evento.recinto = p.recintoActivo;
        p.historial.push_back(evento);
    });
    Aviso aviso;
    aviso.titulo = titulo;
    aviso.cuerpo = Idioma::traducir(QStringLiteral("Se vuelve a ella desde el **Historial**."));
    avisar(aviso, true);
}

// Returns the background image if its bytes are already in memory. Otherwise it starts reading the
// file in a worker and returns nothing; the fondoLeido signal then announces that it is worth
// asking again. The cache holds a single file, keyed by its path.
std::optional<QByteArray> EstudioFacade::imagenDeFondo()
{
    const auto tab = activo();
    if (!tab || !tab->archivo || !tab->proyecto.fondo || tab->proyecto.fondo->archivo.isEmpty())
        return std::nullopt;
    // The document names the file; only a plain path inside the package's "fondo" folder
    // is read, so a crafted document cannot make the program read any other file.
    const QString relativa = tab->proyecto.fondo->archivo;
    // With these conditions fondo/planta.png goes on to rutaDentro, while an absolute path,
    // planta.png or fondo/../planta.png gives no path at all. rutaDentro may still refuse what
    // passes here.
    const auto ruta = QDir::isAbsolutePath(relativa) || !relativa.startsWith(QLatin1String("fondo/"))
                              || relativa.split(u'/').contains(QStringLiteral(".."))
                          ? std::nullopt
                          : Archivo::rutaDentro(*tab->archivo, relativa);
    // Empty bytes: still being read, or refused.
    const QString clave = ruta.value_or(relativa);
    // A hit with empty bytes also ends here, so repeated calls during a read, or after a refusal,
    // neither start another read nor repeat the notice.
    if (cacheDeFondo_ && cacheDeFondo_->first == clave)
        return cacheDeFondo_->second.isEmpty() ? std::nullopt : std::optional(cacheDeFondo_->second);
    if (!ruta) {
        // Said once, as a refused file is.
        cacheDeFondo_ = std::make_pair(clave, QByteArray());
        Aviso aviso;
        aviso.tono = Aviso::Tono::cuidado;
        aviso.titulo = Idioma::traducir(QStringLiteral("No se muestra el plano de fondo"));
        aviso.cuerpo = Literal::enMarcas(Idioma::formato(
            QStringLiteral("«%@» no está dentro de la carpeta «fondo» del proyecto (o lleva fuera de él): no se abre."), {relativa}));
        avisar(aviso, false);
        return std::nullopt;
    }
    // The file may be anything the sender put there: it is read by a worker, once, and
    // only if it is a regular file of a size a plan image has.
    cacheDeFondo_ = std::make_pair(*ruta, QByteArray());
    // The worker receives copies and a QPointer that it only passes on; the facade may be gone
    // before the read ends.
    QThreadPool::globalInstance()->start([yo = QPointer<EstudioFacade>(this), ruta = *ruta, relativa] {
        auto leido = ArchivoNombrado::leer(ruta, kBytesMaximosDelFondo);
        // The result is handed to the application object's thread, where the facade's cache and
        // notices can be touched without locks.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [yo, ruta, relativa, leido = std::move(leido)] {
            // Dropped if the facade is gone or another background has taken the cache entry in the
            // meantime; otherwise a slow read would overwrite the newer image.
            if (!yo || !yo->cacheDeFondo_ || yo->cacheDeFondo_->first != ruta)
                return;
            const QByteArray* bytes = std::get_if<QByteArray>(&leido);
            if (bytes && !bytes->isEmpty()) {
                yo->cacheDeFondo_->second = *bytes;
            } else {
                // An empty file counts as a failure. The cache entry keeps its empty bytes, which
                // prevents another attempt for the same path.
                QString motivo = bytes ? Idioma::formato(QStringLiteral("«%@» está vacío."), {ruta}) : std::get<QString>(leido);
                Aviso aviso;
                aviso.tono = Aviso::Tono::cuidado;
                aviso.titulo = Idioma::traducir(QStringLiteral("No se muestra el plano de fondo"));
                // The package's own name for the file reads better than the whole path.
                aviso.cuerpo = Literal::enMarcas(motivo.replace(ruta, relativa));
                yo->avisar(aviso, false);
            }
            // Emitted on failure as well, since the wait is over in both cases.
            Q_EMIT LecturasDelPaquete::de(*yo).fondoLeido();
        }, Qt::QueuedConnection);
    });
    return std::nullopt;
}

// The opacity is held between 0.05 and 1, so asking for 0 still leaves the plan faintly visible.
// Non-finite values are ignored.
void EstudioFacade::cambiarOpacidadDelFondo(double opacidad)
{
    const auto tab = activo();
    if (!tab || !tab->proyecto.fondo || !std::isfinite(opacidad))
        return;
    editar([&](Proyecto& p) { p.fondo->opacidad = std::clamp(opacidad, 0.05, 1.0); });
}

// Clears the project's reference to the background; no file is deleted here. Without a background
// there is neither an edit nor a notice.
void EstudioFacade::quitarFondo()
{
    const auto tab = activo();
    if (!tab || !tab->proyecto.fondo)
        return;
    editar([](Proyecto& p) { p.fondo.reset(); });
    Aviso aviso;
    aviso.titulo = Idioma::traducir(QStringLiteral("Se quitó el plano de fondo"));
    avisar(aviso, true);
}

// Takes the active project off the newly created ones and selects the geometry. The signal goes
// out only if the project was really on that list, while the selection is set in either case.
void EstudioFacade::empezarPorLasMedidas()
{
    if (activoID_ && recienNacidos_.remove(*activoID_))
        emit recienNacidosCambio();
    ponerSeleccion(Seleccion::de(Seleccion::Caso::geometria));
}

// Generic edit of the active room: the change runs on a copy of the tab, which is put back only if
// the room came out different. A change with no effect therefore leaves no history entry, no
// unsaved mark and no scheduled save. Without a title, the change is stored but not written to the
// history.
void EstudioFacade::cambiarRecinto(const std::optional<QString>& titulo, const QString& detalle,
                                   const std::function<void(Recinto&)>& cambio)
{
    const Abierto* actual = activo();
    if (!actual)
        return;
    Abierto tab = *actual;
    Recinto& recinto = tab.proyecto.recinto();
    const Recinto antes = recinto;
    cambio(recinto);
    if (recinto == antes)
        return;
    // Built after the change, so the entry receives the room as it ends up.
    if (titulo)
        tab.proyecto.historial.push_back(Medicion::eventoDeCambio(recinto, tab.proyecto.recintoActivo, *titulo, detalle));
    tab.sucio = true;
    ponerActivo(tab);
    programarGuardado();
}

// Returns whether the height is acceptable, not whether something changed: a height equal to the
// present one gives true without an undo step. False means that there is no active project or that
// the height is not admitted.
bool EstudioFacade::cambiarAltoDelRecinto(double alto)
{
    const Abierto* actual = activo();
    if (!actual || !Geometria::altoAdmitido(alto))
        return false;
    if (actual->proyecto.recinto().alto == alto)
        return true;
    Abierto tab = *actual;
    // Taken before ponerAlto alters the room, because the undo step has to hold the earlier state.
    const Recinto antes = tab.proyecto.recinto();
    Medicion::BajoElTecho bajado = Medicion::ponerAlto(tab.proyecto, alto);
    Medicion::registrar(&tab.proyecto, pilas_, antes,
                        Idioma::traducir(QStringLiteral("Cambió el alto · ")) + Formato::m(alto, 2),
                        QStringLiteral("recinto"));
    // registrar must have run by now, since the last step of the stack is the one for this change.
    // What ponerAlto returned about pieces and positions is added to it, so that undoing can
    // restore them along with the room.
    Medicion::PasoDeDeshacer& paso = pilas_.deshacer.back();
    paso.piezas = std::move(bajado.piezas);
    paso.posiciones = std::move(bajado.posiciones);
    tab.sucio = true;
    ponerActivo(tab);
    emit pilasCambio();
    programarGuardado();
    return true;
}
