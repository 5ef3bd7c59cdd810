/*
 * Supplies the loudspeaker picker and the redraw wiring shared by the analysis graphs. The picker
 * keeps no choice of its own: its three callbacks read the names, read the current index and write
 * the choice, all against the study model. Each rebuilds the list with the same `sinTodas`, so an
 * index means the same loudspeaker in all three.
 */
#include "Pantallas/Analisis/ElegirBocina.h"

#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"

std::vector<EstudioFacade::CualBocina> opcionesDeBocina(const EstudioFacade& modelo, bool sinTodas)
{
    auto o = modelo.opcionesDeBocina();
    if (sinTodas)
        std::erase_if(o, [](const EstudioFacade::CualBocina& c) { return c.todas; });
    return o;
}

void GraficaDeAnalisis::agregarElegirBocina(bool sinTodas)
{
    teclasDeBocina_ = agregarTeclas(
        [this, sinTodas] {
            const auto todas = modelo_.opcionesDeBocina();
            QStringList nombres;
            // Three unfiltered options mean "all" plus two loudspeakers, hence the wording for a
            // pair.
            for (const auto& c : opcionesDeBocina(modelo_, sinTodas))
                nombres << (c.todas ? (todas.size() == 3 ? QStringLiteral("Las dos") : QStringLiteral("Todas"))
                                    : Idioma::traducir(Bocina::nombre(c.letra)));
            return nombres;
        },
        [this, sinTodas] {
            EstudioFacade::CualBocina valor = modelo_.bocinaEnAnalisis();
            // Without "all", the first loudspeaker stands in for it.
            if (sinTodas && valor.todas) {
                // The model's choice is left as it is; only the highlighted key changes. If the
                // list is empty or starts with "all", `valor` stays at its default, and a value
                // not on offer gives -1 below.
                const auto todas = modelo_.opcionesDeBocina();
                valor = {};
                if (!todas.empty() && !todas.front().todas)
                    valor = todas.front();
            }
            const auto o = opcionesDeBocina(modelo_, sinTodas);
            const auto donde = std::find(o.begin(), o.end(), valor);
            return donde == o.end() ? -1 : int(donde - o.begin());
        },
        [this, sinTodas](int i) {
            // The list is rebuilt at the click, so the index is checked against its present size.
            const auto o = opcionesDeBocina(modelo_, sinTodas);
            if (i >= 0 && size_t(i) < o.size())
                modelo_.ponerBocinaEnAnalisis(o[size_t(i)]);
        });
}

GraficaDeAnalisis::GraficaDeAnalisis(EstudioFacade& modelo, const QString& titulo, QWidget* padre)
    : Grafica(titulo, padre), modelo_(modelo), datos_(DatosDeGraficas::de(modelo))
{
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio,
                       &EstudioFacade::barridoAbiertoCambio, &EstudioFacade::opcionesDeAnalisisCambio,
                       &EstudioFacade::parametroDeClaridadCambio})
        connect(&modelo, senal, this, &Grafica::refrescar);
    connect(&datos_, &DatosDeGraficas::listo, this, &Grafica::refrescar);
}

QString etiquetaDeBocina(const EstudioFacade& modelo)
{
    return Idioma::traducir(Bocina::nombre(modelo.letraEnAnalisis()));
}
