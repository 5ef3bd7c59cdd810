// The national requirements of an insulation project, and the brand logo kept as a copy.

#include "Herramientas/Recorridos/PendientesFases.h"

#include "Dominio/Aislamiento/Exigencia.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QUuid>

#include <algorithm>
#include <variant>

namespace Recorridos::Pendientes {

namespace {

// Keeps order and duplicates, so comparing the result with a fixed list also checks the sequence
// and the count.
QStringList paises(const std::vector<Exigencia>& exigencias)
{
    QStringList lista;
    for (const Exigencia& e : exigencias)
        lista << e.pais;
    return lista;
}

// The order counts: the chosen national requirement comes first and the client's own one last.
const QStringList chileYCliente{QStringLiteral("Chile"), QStringLiteral("Cliente")};

// A requirement outside the national table. Its 52 is looked for again after the project has been
// saved and read back.
Exigencia requisitoDelCliente()
{
    Exigencia e;
    e.pais = QStringLiteral("Cliente");
    e.norma = QStringLiteral("Requisito del proyecto");
    e.familia = FamiliaDeNormas::iso;
    e.aereoMinimo = 52;
    return e;
}

// Saves the project into a package of its own in the temporary folder and reads it back;
// the reason when either step fails.
std::variant<Proyecto, QString> guardadoYLeido(const Proyecto& proyecto)
{
    // The random identifier gives each call its own path, so packages from other runs do not
    // collide with this one.
    const QString paquete = QDir(QDir::tempPath())
                                .filePath(QStringLiteral("req-") + QUuid::createUuid().toString(QUuid::WithoutBraces)
                                          + Archivo::extension);
    // A package is a folder, hence removeRecursively. It is removed on success and in each
    // handler, so a half-written one does not stay behind when saving or reading fails with one of
    // these errors.
    try {
        Archivo::guardar(proyecto, paquete, Archivo::Paquete::nuevo);
        Proyecto leido = Archivo::abrir(paquete);
        QDir(paquete).removeRecursively();
        return leido;
    } catch (const Archivo::Error& e) {
        QDir(paquete).removeRecursively();
        return e.motivo;
    } catch (const Json::ErrorDeEscritura& e) {
        QDir(paquete).removeRecursively();
        return e.motivo;
    } catch (const Json::ErrorDeLectura& e) {
        QDir(paquete).removeRecursively();
        return e.motivo;
    }
}

} // namespace

// Takes one project through no choice, one country plus the client's own requirement, a save and
// read, and finally every country. All of it happens on the same study model, so the saved file
// holds the choice made just before.
void requisitos(Corrida& corrida)
{
    const std::optional<Proyecto> aereo = EjemplosPro::de(QStringLiteral("aereo"));
    // Without the sample, all four checks are still listed as missing under their own names
    // instead of dropping out of the report.
    if (!aereo) {
        faltan(corrida,
               {"sin elegir, se compara contra todos", "elegir Chile y uno propio", "los requisitos se guardan en el archivo",
                "todos marcados vuelve a «todos»"},
               QStringLiteral("sin el ejemplo «aereo»"));
        return;
    }
    EstudioFacade s;
    s.abrir(*aereo, std::nullopt);
    const auto& tabla = Exigencia::todas();
    corrida.comprobar(QStringLiteral("sin elegir, se compara contra todos"),
                      s.proyecto() && Proyectos::exigencias(*s.proyecto()).size() == tabla.size());

    // Takes the first entry for that country. The end iterator is tested below before the entry is
    // used.
    const auto chile = std::find_if(tabla.begin(), tabla.end(), [](const Exigencia& e) { return e.pais == QStringLiteral("Chile"); });
    std::vector<QString> elegidas;
    if (chile != tabla.end())
        elegidas.push_back(chile->clave());
    s.cambiarRequisitos(elegidas, requisitoDelCliente());
    corrida.comprobar(QStringLiteral("elegir Chile y uno propio"),
                      s.proyecto() && paises(Proyectos::exigencias(*s.proyecto())) == chileYCliente);

    if (!s.proyecto()) {
        faltan(corrida, {"los requisitos se guardan en el archivo"}, QStringLiteral("sin proyecto activo"));
    } else {
        // Holds either the project or the text of the error; the get_if below tells which.
        const auto leido = guardadoYLeido(*s.proyecto());
        if (const QString* error = std::get_if<QString>(&leido)) {
            faltan(corrida, {"los requisitos se guardan en el archivo"}, *error);
        } else {
            // Refers into leido, which lives until the end of this block.
            const Proyecto& p = std::get<Proyecto>(leido);
            // The country names alone would still match if the threshold had been lost, so its
            // value is compared too.
            corrida.comprobar(QStringLiteral("los requisitos se guardan en el archivo"),
                              paises(Proyectos::exigencias(p)) == chileYCliente && p.requisitoPropio
                                  && p.requisitoPropio->aereoMinimo == 52);
        }
    }

    // Choosing every entry must be stored as no list at all, the same state as a project where
    // nobody chose, and not as a full list of keys.
    std::vector<QString> todas;
    for (const Exigencia& e : tabla)
        todas.push_back(e.clave());
    // The empty second argument also withdraws the client's requirement set earlier.
    s.cambiarRequisitos(todas, std::nullopt);
    // No project at all has no list either; that is no pass.
    corrida.comprobar(QStringLiteral("todos marcados vuelve a «todos»"), s.proyecto() && !s.proyecto()->requisitos);
}

// Stores a logo, deletes the source file, reads the copy and then removes it. The order matters:
// only with the original gone does reading the copy show that it stands on its own.
void logo(Corrida& corrida, AjustesFacade& ajustes)
{
    QImage imagen(8, 8, QImage::Format_ARGB32);
    imagen.fill(QColor(255, 0, 0));
    QByteArray png;
    // Writes straight into png, which is declared first and so outlives the buffer.
    QBuffer buffer(&png);
    // Evaluated left to right: the buffer must be open before the image is encoded into it.
    if (imagen.isNull() || !buffer.open(QIODevice::WriteOnly) || !imagen.save(&buffer, "PNG")) {
        faltan(corrida, {"el logo se guarda como copia", "y sigue ahí si se borra el original", "«Quitar» borra la copia"},
               QStringLiteral("no se pudo hacer la imagen"));
        return;
    }
    const QString original = QDir(QDir::tempPath()).filePath(QStringLiteral("logo-prueba.png"));
    // The file lives only as long as this if, so it is closed and its bytes are written out before
    // guardarLogotipo is given the path.
    if (QFile archivo(original); archivo.open(QIODevice::WriteOnly))
        archivo.write(png);

    ajustes.guardarLogotipo(original);
    // A copy of the path, still usable after quitarLogotipo has cleared the setting. No logo gives
    // an empty path, which every check below rejects.
    const QString copia = Ajustes::compartidos().d().marcaLogo.value_or(QString());
    corrida.comprobar(QStringLiteral("el logo se guarda como copia"),
                      !copia.isEmpty() && copia.startsWith(AjustesFacade::carpetaDeLaMarca()) && QFile::exists(copia), copia);
    QFile::remove(original);
    // Loads the image instead of asking whether the file exists, so an empty or damaged copy
    // fails.
    corrida.comprobar(QStringLiteral("y sigue ahí si se borra el original"), !copia.isEmpty() && !QImage(copia).isNull());
    ajustes.quitarLogotipo();
    // Without a copy there is nothing to remove: an empty path is no pass.
    corrida.comprobar(QStringLiteral("«Quitar» borra la copia"),
                      !copia.isEmpty() && !Ajustes::compartidos().d().marcaLogo && !QFile::exists(copia));
}

} // namespace Recorridos::Pendientes
