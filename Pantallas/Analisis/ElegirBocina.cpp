#include "Pantallas/Analisis/ElegirBocina.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"

ElegirBocina::ElegirBocina(EstudioFacade& modelo, bool sinTodas, QWidget* padre)
    : TeclasDeGrafica(
          [this] {
              const auto todas = modelo_.opcionesDeBocina();
              QStringList nombres;
              for (const auto& c : opciones())
                  nombres << (c.todas ? (todas.size() == 3 ? QStringLiteral("Las dos") : QStringLiteral("Todas"))
                                      : Bocina::nombre(c.letra));
              return nombres;
          },
          [this] {
              EstudioFacade::CualBocina valor = modelo_.bocinaEnAnalisis();
              if (sinTodas_ && valor.todas) {
                  const auto todas = modelo_.opcionesDeBocina();
                  valor = {};
                  if (!todas.empty() && !todas.front().todas)
                      valor = todas.front();
              }
              const auto o = opciones();
              const auto donde = std::find(o.begin(), o.end(), valor);
              return donde == o.end() ? -1 : int(donde - o.begin());
          },
          [this](int i) {
              const auto o = opciones();
              if (i >= 0 && size_t(i) < o.size())
                  modelo_.ponerBocinaEnAnalisis(o[size_t(i)]);
          },
          padre),
      modelo_(modelo), sinTodas_(sinTodas)
{
}

std::vector<EstudioFacade::CualBocina> ElegirBocina::opciones() const
{
    auto o = modelo_.opcionesDeBocina();
    if (sinTodas_)
        std::erase_if(o, [](const EstudioFacade::CualBocina& c) { return c.todas; });
    return o;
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

QString hzDeBanda(int banda)
{
    QString rotulo = Bandas::rotulo(banda);
    if (rotulo.endsWith(QLatin1Char('k')))
        return rotulo.chopped(1) + Idioma::traducir(QStringLiteral(" kHz"));
    return rotulo + Idioma::traducir(QStringLiteral(" Hz"));
}

QString etiquetaDeBocina(const EstudioFacade& modelo)
{
    return Bocina::nombre(modelo.letraEnAnalisis());
}
