// After the treatment is installed: the sweep sets before and after the works, the
// promised reverberation, the verification band by band, closing the job and its act.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/EscrituraAtomica.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Medicion/Barridos.h"


#include <exception>

std::optional<Barrido> EstudioFacade::barridoAntes() const
{
    const Proyecto* p = proyecto();
    return p ? Tratamiento::barridoAntes(*p) : std::nullopt;
}

std::optional<Barrido> EstudioFacade::barridoDespues() const
{
    const Proyecto* p = proyecto();
    return p ? Tratamiento::barridoDespues(*p) : std::nullopt;
}

Tratamiento::PromesaDelTrabajo EstudioFacade::promesa() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return {};
    return Tratamiento::promesaDelTrabajo(*p, versionACotizar(), barridoEnAnalisis(),
                                          Ajustes::compartidos().d().noPrometerBajoSchroeder);
}

std::vector<double> EstudioFacade::prometido() const
{
    return promesa().prometido;
}

std::optional<Verificacion> EstudioFacade::verificacionActual() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return std::nullopt;
    return Tratamiento::verificacionActual(*p, prometido(), objetivoDelProyecto().tolerancia);
}

void EstudioFacade::marcarInstalado()
{
    editar([](Proyecto& p) {
        Medicion::marcarInstalado(p, Json::ahora());
        p.historial.push_back(evento(EventoDelHistorial::Tipo::cambio, QStringLiteral("Marcado como instalado"), QStringLiteral("obra")));
    });
}

void EstudioFacade::medirOtraVez()
{
    if (!activo())
        return;
    ponerVista(Vista::medicion);
    acomodarPaneles();
    asignar(posicionPedida_, std::optional<qint64>(), &EstudioFacade::posicionPedidaCambio);
    ponerPantallaDeToma(PantallaDeToma::antesDeMedir());
    asegurarEscucha();
}

void EstudioFacade::cerrarElTrabajo()
{
    std::optional<Verificacion> verificacion = verificacionActual();
    if (!verificacion)
        return;
    // A job whose after-installation takes hold no counted band is not verified: say what is
    // missing instead of closing it.
    const auto bandas = Cifras::bandasVerificadas(*this);
    if (!Tratamiento::algunaMedida(bandas)) {
        std::vector<int> faltan;
        for (const auto& b : bandas)
            faltan.push_back(b.banda);
        Aviso aviso;
        aviso.tono = Aviso::Tono::cuidado;
        aviso.titulo = Idioma::traducir(QStringLiteral("El trabajo sigue abierto"));
        aviso.cuerpo = Idioma::formato(QStringLiteral("Ninguna banda quedó medida después de instalar (falta %@). "
                                                      "Mide otra vez antes de cerrar."),
                                       {Bandas::lista(faltan)});
        avisar(aviso, false);
        return;
    }
    verificacion->cerrado = true;
    editar([&](Proyecto& p) {
        p.verificacion = verificacion;
        p.historial.push_back(evento(EventoDelHistorial::Tipo::version, QStringLiteral("Trabajo cerrado"), QStringLiteral("verificado")));
    });
    ponerMostrandoVerificacion(false);
    std::vector<int> fuera;
    for (const auto& b : bandas)
        if (!b.dentro)
            fuera.push_back(b.banda);
    Aviso aviso;
    if (fuera.empty()) {
        aviso.tono = Aviso::Tono::bien;
        aviso.titulo = Idioma::traducir(QStringLiteral("Trabajo cerrado · verificado"));
        aviso.cuerpo = Idioma::traducir(QStringLiteral("Queda en el historial con las dos curvas."));
    } else {
        // Closed short of the promise: the notice must not read as a success.
        aviso.tono = Aviso::Tono::cuidado;
        aviso.titulo = Idioma::formato(QStringLiteral("Trabajo cerrado · %lld de %lld bandas dentro de lo prometido"),
                                       {qint64(bandas.size() - fuera.size()), qint64(bandas.size())});
        aviso.cuerpo = Idioma::formato(QStringLiteral("Fuera de lo prometido: %@. Queda en el historial con las dos curvas."),
                                       {Bandas::lista(fuera)});
    }
    // Checked against what was promised, for a room that has changed since: it says so.
    if (const std::optional<QString> otro = Tratamiento::textoDeOtroRecinto(promesa()))
        aviso.cuerpo = Idioma::hecho(*otro + QLatin1Char(' ') + aviso.cuerpo);
    avisar(aviso, fuera.empty());
}

QString EstudioFacade::nombreDelActa() const
{
    const Proyecto* p = proyecto();
    return (p ? Idioma::traducir(p->nombre) : QString()) + QStringLiteral(" · acta de verificación.pdf");
}

void EstudioFacade::ponerRenderizadorDelActa(Renderizador renderizador)
{
    renderizadorDelActa_ = std::move(renderizador);
}

void EstudioFacade::exportarActa(const QString& ruta)
{
    const Proyecto* p = proyecto();
    if (!p)
        return;
    const QString prefijo = Idioma::traducir(QStringLiteral("No se pudo guardar el acta: "));
    // An act without the after curve and the signature is no act: nothing is written, and
    // that is said whatever the destination (none is asked for then).
    if (const std::optional<QString> motivo = Cifras::porQueNoHayActa(*this)) {
        ponerUltimoError(prefijo + *motivo);
        return;
    }
    if (ruta.isEmpty())
        return;
    QByteArray datos;
    try {
        if (renderizadorDelActa_)
            datos = renderizadorDelActa_(*p);
    } catch (const std::exception& e) {
        ponerUltimoError(prefijo + QString::fromUtf8(e.what()));
        return;
    }
    if (datos.isEmpty()) {
        ponerUltimoError(prefijo + Idioma::traducir(QStringLiteral("el acta salió vacía.")));
        return;
    }
    // Replaces a file already there only once the new one is whole.
    if (const QString motivo = escribirAtomico(ruta, datos); !motivo.isEmpty()) {
        ponerUltimoError(prefijo + motivo);
        return;
    }
    if (alAbrirInforme_)
        alAbrirInforme_(ruta);
}
