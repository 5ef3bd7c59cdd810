/*
 * Builds a column of labelled rows that edit one opening and wires the controls to the study
 * model. The constructor reads the opening once, to fill the controls and work out their limits,
 * and keeps just its id for later. The signals of the editable rows end in one helper, which hands
 * the model a history title and a small function that changes a single field. Nothing here
 * refreshes a row after an edit, so a new width changes the limit of the corner distance only when
 * the widget is built again.
 */
#include "Pantallas/Tarjetas/EdicionDeAbertura.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Acustica/Extension.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Inspector/Secciones.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <limits>

namespace {

using Cambio = std::function<void(Abertura&)>;

QWidget* fila(const QString& rotulo, QWidget* control)
{
    auto* f = new QWidget;
    f->setFixedHeight(38);
    auto* h = new QHBoxLayout(f);
    h->setContentsMargins(13, 0, 13, 0);
    auto* texto = new Texto(rotulo, 12);
    texto->setColor(Fichas::texto2());
    h->addWidget(texto, 0, Qt::AlignVCenter);
    h->addStretch(1);
    h->addWidget(control, 0, Qt::AlignVCenter);
    return f;
}

} // namespace

// The name is translated first and then fitted for the middle of a sentence, because it fills the
// gap after "Cambió a".
QString EdicionDeAbertura::tituloDeTipo(Abertura::Tipo tipo)
{
    return Idioma::formato(QStringLiteral("Cambió a %@"), {Idioma::enMedioDeFrase(Idioma::traducir(Abertura::nombre(tipo)))});
}

// Takes the catalogue id, not the name on screen; the name is looked up here.
QString EdicionDeAbertura::tituloDeMaterial(const QString& material)
{
    return Idioma::formato(QStringLiteral("Material a %@"), {Idioma::enMedioDeFrase(Catalogo::nombre(material))});
}

EdicionDeAbertura::EdicionDeAbertura(EstudioFacade& modelo, const Abertura& abertura, QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("edicionDeAbertura"));
    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(0, 6, 0, 0);
    pila->setSpacing(0);
    // Copied out because the lambdas below run after the constructor, when the `abertura`
    // reference may no longer hold.
    const QUuid id = abertura.id;
    const auto cambiar = [&modelo, id](const QString& titulo, Cambio cambio) { modelo.cambiarAbertura(id, titulo, cambio); };
    // Captures by reference, so it works only while the constructor runs. The separator test must
    // come before the label is added: `filas_` is still empty for the first row, which therefore
    // gets no line above it.
    const auto agregar = [&](const QString& rotulo, QWidget* control) {
        if (!filas_.isEmpty())
            pila->addWidget(new Filete);
        filas_ << rotulo;
        // The untranslated label, so the object name stays the same in every language.
        control->setObjectName(rotulo);
        // Called by the label a person reads beside it.
        Accesible::nombrar(control, Idioma::traducir(rotulo));
        pila->addWidget(fila(rotulo, control));
    };
    // A numeric row: the model hears only a typed value that differs from the stored one.
    const auto numero = [&](const QString& rotulo, double valor, const QString& prefijo, const QString& sufijo,
                            double Abertura::*campo, std::pair<double, double> rango, bool sobreCero) {
        auto* campoNumerico = new CampoNumerico(valor, QStringLiteral("m"), 2, 76);
        // A value already stored stays acceptable, even one an older edit left outside.
        campoNumerico->setRango(std::pair{rango.first, std::max(rango.second, valor)}, sobreCero);
        // The texts and the field pointer are captured by value since this call's parameters are
        // gone when the signal comes. With the model as context, the connection ends if the model
        // is destroyed first.
        connect(campoNumerico, &CampoNumerico::valorCambiado, &modelo, [cambiar, prefijo, sufijo, campo](double v) {
            cambiar(Idioma::traducir(prefijo) + Formato::m(v, 2) + (sufijo.isEmpty() ? QString() : Idioma::traducir(sufijo)),
                    [campo, v](Abertura& a) { a.*campo = v; });
        });
        agregar(rotulo, campoNumerico);
    };

    auto* muro = new Texto(Secciones::nombreDelMuro(abertura.cara), 12, QFont::Medium);
    muro->setColor(Fichas::texto());
    agregar(QStringLiteral("Muro"), muro);

    const std::vector<Abertura::Tipo> tipos{Abertura::Tipo::ventana, Abertura::Tipo::puerta, Abertura::Tipo::vano,
                                            Abertura::Tipo::domo};
    auto* tipo = new Desplegable(opcionesDeLista(tipos, [](Abertura::Tipo t) { return Abertura::nombre(t); }),
                                 QVariant::fromValue(abertura.tipo));
    connect(tipo, &Desplegable::elegida, &modelo, [cambiar](const QVariant& v) {
        const auto t = v.value<Abertura::Tipo>();
        cambiar(tituloDeTipo(t), [t](Abertura& a) { a.tipo = t; });
    });
    agregar(QStringLiteral("Tipo"), tipo);

    // The opening stays within its wall: along it from its corner, and under the ceiling.
    const Proyecto* p = modelo.proyecto();
    // Infinity survives the subtractions below, so a wall that can't be measured simply gives rows
    // with no upper limit.
    const double sinTope = std::numeric_limits<double>::infinity();
    const auto medida = p && !p->recintos.empty() ? Acustica::extension(p->recinto(), abertura.cara) : std::nullopt;
    const double largo = medida ? medida->largo : sinTope;
    const double techo = medida ? medida->alto : sinTope;
    // Only a window's sill takes height away; any value another kind carries in that field is
    // ignored. Under a 2.5 m ceiling, a window with a 0.9 m sill may be 1.6 m high and a door 2.5
    // m.
    const double alfeizar = abertura.tipo == Abertura::Tipo::ventana ? abertura.alfeizar : 0;
    // On a 4 m wall, an opening 1 m from the corner may be up to 3 m wide. If 3.5 m is already
    // stored, `numero` raises the limit to 3.5.
    numero(QStringLiteral("Ancho"), abertura.ancho, QStringLiteral("Ancho a "), {}, &Abertura::ancho,
           {0, largo - abertura.aLaEsquina}, true);
    numero(QStringLiteral("Alto"), abertura.alto, QStringLiteral("Alto a "), {}, &Abertura::alto, {0, techo - alfeizar}, true);

    QList<Opcion> materiales;
    for (const Material& m : Catalogo::fabrica())
        if (m.clase == Material::Clase::abertura)
            materiales.append(Opcion{m.id, Catalogo::nombre(m.id)});
    auto* material = new Desplegable(materiales, abertura.material);
    material->setValor(abertura.material, Catalogo::nombre(abertura.material));
    connect(material, &Desplegable::elegida, &modelo, [cambiar](const QVariant& v) {
        const QString m = v.toString();
        cambiar(tituloDeMaterial(m), [m](Abertura& a) { a.material = m; });
    });
    agregar(QStringLiteral("Material"), material);

    if (abertura.tipo == Abertura::Tipo::ventana)
        numero(QStringLiteral("Alféizar"), abertura.alfeizar, QStringLiteral("Alféizar a "), {}, &Abertura::alfeizar,
               {0, techo - abertura.alto}, true);
    // The mirror of the width limit: on a 4 m wall an opening 1.5 m wide may start up to 2.5 m
    // from the corner.
    numero(QStringLiteral("A la esquina"), abertura.aLaEsquina, QStringLiteral("La movió a "), QStringLiteral(" de la esquina"),
           &Abertura::aLaEsquina, {0, largo - abertura.ancho}, false);

    pila->addSpacing(6);
    auto* nota = new Nota(QStringLiteral("Arrástrala por el muro para moverla; con **Abertura (A)** pones otra."));
    pila->addWidget(nota);
    pila->addSpacing(10);
}
