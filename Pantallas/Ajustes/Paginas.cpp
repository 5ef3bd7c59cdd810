/*
 * Maps each settings section to the function that builds its page, and holds the one set of file
 * choosers that pages reach through dialogos().
 */
#include "Pantallas/Ajustes/Paginas.h"

#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Comun/Pedidos.h"
#include "SistemaDeDiseno/BucleAnidado.h"

namespace Paginas {

Dialogos& dialogos()
{
    // Built on the first call and returned by reference, so a replaced member stays replaced for
    // later callers.
    static Dialogos d{
        [](const QString& inicio) -> std::optional<QString> {
            const QString r = BucleAnidado::carpetaExistente(nullptr, QString(),
                                                             inicio.isEmpty() ? Pedidos::carpetaDeInicio() : inicio);
            // An empty path means that nothing was chosen; it becomes nullopt, which callers test
            // before acting.
            return r.isEmpty() ? std::nullopt : std::optional(r);
        },
        [](const QString& mensaje, const QStringList& filtros) -> std::optional<QString> {
            // mensaje arrives untranslated and is translated here; the filters are joined with two
            // semicolons, the form Qt's file dialogs take.
            const QString r = BucleAnidado::archivoParaAbrir(nullptr, Idioma::traducir(mensaje), Pedidos::carpetaDeInicio(),
                                                             filtros.join(QStringLiteral(";;")));
            return r.isEmpty() ? std::nullopt : std::optional(r);
        },
        [](const QString& nombre) -> std::optional<QString> {
            const QString r = BucleAnidado::archivoParaGuardar(nullptr, QString(), Pedidos::enLaCarpetaDeInicio(nombre));
            return r.isEmpty() ? std::nullopt : std::optional(r);
        },
    };
    return d;
}

QWidget* crear(AjustesFacade::Seccion s, AjustesFacade& m)
{
    using S = AjustesFacade::Seccion;
    switch (s) {
    case S::general: return general(m);
    case S::apariencia: return apariencia(m);
    case S::proyectos: return proyectos(m);
    case S::audio: return audio(m);
    case S::microfono: return microfono(m);
    case S::medicion: return medicion(m);
    case S::objetivos: return objetivos(m);
    case S::normas: return normas(m);
    case S::catalogo: return catalogo(m);
    case S::cotizacion: return cotizacion(m);
    case S::informe: return informe(m);
    case S::marca: return marca(m);
    case S::atajos: return atajos(m);
    case S::datos: return datos(m);
    }
    // Reached by a value outside the enumeration. Without a default label above, compilers can
    // warn when a new section has no case.
    return general(m);
}

} // namespace Paginas
