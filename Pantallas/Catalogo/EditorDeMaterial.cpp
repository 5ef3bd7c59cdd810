/*
 * The card works on its own copy of the material, `m_`. The controls write what is entered into
 * it, and `refrescar` brings the dependent controls, summary and buttons back in line with it. The
 * copy reaches the catalogue only when the save button hands it to the facade; cancelling just
 * clears the open material. Removal and the return to the factory price bypass the copy and act at
 * once. `construirCuerpo` must run before the first `refrescar`, which uses the controls without
 * testing that they exist.
 */
#include "Pantallas/Catalogo/EditorDeMaterial.h"

#include "Dominio/Comun/Escrito.h"
#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Datos.h"
#include "Pantallas/Catalogo/Chispa.h"
#include "Pantallas/Catalogo/Cifras.h"
#include "Pantallas/Catalogo/Piezas.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

using PiezasDeCatalogo::campo;

namespace {

// Both the label and the value of the list's first option. It is not stored in the material:
// choosing it leaves the supplier empty.
const QString sinProveedor = QStringLiteral("Sin proveedor");

// A new material gets the same text as one of the person's own, since both have an editable α.
QString subtitulo(const Material& m)
{
    return EditorDeMaterial::tipoDe(m) == EditorDeMaterial::Tipo::fabrica
               ? QStringLiteral("De fábrica: su α viene de tablas publicadas y no se toca. Su precio, en qué se "
                                "cobra y su proveedor, sí.")
               : QStringLiteral("Tu material: su α por banda es lo que usa la predicción. Cópialo de la ficha del "
                                "fabricante (ISO 354).");
}

QString titulo(const Material& m)
{
    return m.id.isEmpty() ? Idioma::traducir(QStringLiteral("Material nuevo")) : m.nombre;
}

// Locked controls of a factory material: disabled and at half opacity.
void bloquear(QWidget* w, bool si)
{
    // Disabling a widget disables its children too, so one call on a container locks a whole
    // group.
    w->setEnabled(!si);
    if (si) {
        // The widget takes ownership of the effect.
        auto* efecto = new QGraphicsOpacityEffect(w);
        efecto->setOpacity(0.5);
        w->setGraphicsEffect(efecto);
    }
}

QHBoxLayout* filaDeCampos(QVBoxLayout* columna, Qt::Alignment alineacion = Qt::AlignVCenter)
{
    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    fila->setAlignment(alineacion);
    columna->addLayout(fila);
    return fila;
}

} // namespace

// The id alone decides: empty means not yet in the catalogue, and otherwise the factory list is
// consulted. What gets locked and which buttons exist follow from this.
EditorDeMaterial::Tipo EditorDeMaterial::tipoDe(const Material& m)
{
    if (m.id.isEmpty())
        return Tipo::nuevo;
    return Catalogo::esDeFabrica(m.id) ? Tipo::fabrica : Tipo::propio;
}

double EditorDeMaterial::banda(double x)
{
    // A NaN counts as below 0.
    return std::min(x >= 0 ? x : 0.0, 1.3);
}

// The gap in whole millimetres from 0 to 500, with decimals cut: 120.7 gives 120. The upper limit
// is tested before the conversion because a double too large for `qint64` makes it undefined. A
// NaN fails the first comparison and ends up as 500.
qint64 EditorDeMaterial::camara(double x)
{
    return x < 500 ? qint64(x >= 0 ? x : 0.0) : 500;
}

// Whole millimetres from 1 to 600, built like `camara`: 0.4 gives 1, 45.9 gives 45, and a NaN
// gives 600.
qint64 EditorDeMaterial::espesor(double x)
{
    return x < 600 ? qint64(std::max(x, 1.0)) : 600;
}

EditorDeMaterial::EditorDeMaterial(AjustesFacade& facade, const Material& material, QWidget* padre)
    : TarjetaDeCatalogo(Icono::grid, titulo(material), subtitulo(material), 640, padre), facade(facade), m_(material)
{
    // The editor reads eight bands; a shorter list is shown (and kept) padded with zeros.
    if (m_.alfa.size() != 8)
        m_.alfa.resize(8, 0.0);
    // Closing the card clears the open material, just as "Cancelar" does, and drops the edits in
    // `m_`. The lambda refers to the facade itself, which must therefore outlive the card.
    alCerrar = [&facade] { facade.fijarMaterialAbierto(std::nullopt); };
    construirCuerpo();

    const Tipo t = tipo();
    // Only the person's own materials can be removed; for the others `quitar_` stays unset and
    // `refrescar` tests for it.
    if (t == Tipo::propio) {
        quitar_ = new Inicio::Boton(QStringLiteral("Quitar del catálogo"), Inicio::Boton::Estilo::fantasma,
                                    Inicio::Boton::Talla::m, std::nullopt, pie());
        // At the leading end of the footer, apart from the other two.
        if (auto* fila = qobject_cast<QHBoxLayout*>(pie()->layout())) {
            fila->insertWidget(0, quitar_);
            // The stretch after the button takes up the free width and pushes the remaining
            // buttons to the far end.
            fila->insertStretch(1, 1);
        }
        // The same button makes the request and confirms it. The facade remembers which material
        // is awaiting confirmation, and `refrescar` changes the button's title accordingly.
        connect(quitar_, &::Boton::pulsado, this, [this] { this->facade.quitarMaterial(m_.id); });
    }
    connect(agregarBoton(QStringLiteral("Cancelar"), Inicio::Boton::Estilo::normal), &::Boton::pulsado, this,
            [&facade] { facade.fijarMaterialAbierto(std::nullopt); });
    guardar_ = agregarBoton(t == Tipo::nuevo ? QStringLiteral("Agregar al catálogo") : QStringLiteral("Guardar"),
                            Inicio::Boton::Estilo::acento, true);
    // The name is tested again here, besides disabling the button in `refrescar`, so a blank one
    // is not saved by any route through this signal. Trimming serves only the test; `m_` is passed
    // on as typed.
    connect(guardar_, &::Boton::pulsado, this, [this] {
        if (!Escrito::recortar(m_.nombre).isEmpty())
            this->facade.guardarMaterial(m_);
    });

    // A removal awaiting confirmation shows through the facade's notice and state, and `volver_`
    // depends on the settings, so the card refreshes on changes to any of them and not only on its
    // own edits.
    connect(&facade, &AjustesFacade::avisoCambio, this, &EditorDeMaterial::refrescar);
    connect(&facade, &AjustesFacade::overlaysCambio, this, &EditorDeMaterial::refrescar);
    connect(&facade.ajustes(), &Ajustes::cambio, this, &EditorDeMaterial::refrescar);
    // Gives the first values to what was built empty: the NRC, the price date, the warning and
    // whether saving is allowed.
    refrescar();
}

// Builds the rows from top to bottom, each control starting from `m_` and connected to write back
// into it. It reads `m_.alfa` from 0 to 7, so the constructor must have brought the list to eight
// values first. For a factory material everything is locked except the price and supplier row.
void EditorDeMaterial::construirCuerpo()
{
    const bool fabrica = tipo() == Tipo::fabrica;
    auto* caja = new QWidget(this);
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(18, 18, 18, 18);
    columna->setSpacing(14);
    cuerpo()->addWidget(caja);

    // Name and detail.
    QHBoxLayout* fila = filaDeCampos(columna);
    nombre_ = new CampoDeTexto(QStringLiteral("Panel de 75 mm"));
    nombre_->setTexto(m_.nombre);
    // Only a new material starts with the cursor in the name.
    nombre_->setEnfocarAlAbrir(tipo() == Tipo::nuevo);
    detalle_ = new CampoDeTexto(QStringLiteral("fibra 48 kg/m³ · contra muro"));
    detalle_->setTexto(m_.detalle.value_or(QString()));
    for (auto [rotulo, control] : {std::pair{QStringLiteral("Nombre"), nombre_}, {QStringLiteral("Detalle"), detalle_}}) {
        control->setFixedWidth(290);
        QWidget* c = campo(rotulo, control, caja);
        bloquear(c, fabrica);
        fila->addWidget(c);
    }
    fila->addStretch(1);
    // The title and the save button depend on the name, hence the refresh. `refrescar` does not
    // write the name back into this field, so typing is not disturbed.
    connect(nombre_, &CampoDeTexto::textoCambiado, this, [this](const QString& texto) {
        m_.nombre = texto;
        refrescar();
    });
    connect(detalle_, &CampoDeTexto::textoCambiado, this, [this](const QString& texto) {
        // An emptied field is stored as no detail rather than as an empty text. No other control
        // depends on it, so no refresh follows.
        m_.detalle = texto.isEmpty() ? std::nullopt : std::optional<QString>(texto);
    });

    // Class and, for a treatment, its family.
    fila = filaDeCampos(columna);
    clase_ = new Teclas({Opcion{int(Material::Clase::tratamiento), QStringLiteral("Tratamiento")},
                         Opcion{int(Material::Clase::acabado), QStringLiteral("Acabados")},
                         Opcion{int(Material::Clase::abertura), QStringLiteral("Aberturas")}},
                        int(m_.clase));
    QWidget* c = campo(QStringLiteral("Clase"), clase_, caja);
    bloquear(c, fabrica);
    fila->addWidget(c);
    familia_ = new Teclas({Opcion{QStringLiteral("Poroso"), QStringLiteral("Poroso")},
                           Opcion{QStringLiteral("Membrana"), QStringLiteral("Membrana")},
                           Opcion{QStringLiteral("Difusor"), QStringLiteral("Difusor")}},
                          m_.familiaVisible());
    // The captioned container is kept, not just the keys, so that `refrescar` hides the caption
    // along with them.
    campoDeFamilia_ = campo(QStringLiteral("Familia"), familia_, caja);
    bloquear(campoDeFamilia_, fabrica);
    fila->addWidget(campoDeFamilia_);
    fila->addStretch(1);
    connect(clase_, &Teclas::elegida, this, [this](const QVariant& v) {
        // Another class hides the family but keeps it.
        m_.clase = Material::Clase(v.toInt());
        refrescar();
    });
    connect(familia_, &Teclas::elegida, this, [this](const QVariant& v) {
        m_.familia = v.toString();
        refrescar();
    });

    // The eight bands and their summary.
    auto* absorcion = new QWidget(caja);
    auto* pila = new QVBoxLayout(absorcion);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(5);
    pila->addWidget(new Versalitas(QStringLiteral("α por banda · 63 Hz a 8 kHz"), 8.5, absorcion));
    auto* bandas = new QHBoxLayout;
    bandas->setSpacing(6);
    bandas->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    // The eight fields share one container so that a single call locks them; the sparkline and the
    // NRC stay outside it at full opacity.
    auto* grupo = new QWidget(absorcion);
    auto* filaDeBandas = new QHBoxLayout(grupo);
    filaDeBandas->setContentsMargins(0, 0, 0, 0);
    filaDeBandas->setSpacing(6);
    for (int i = 0; i < 8; ++i) {
        auto* col = new QVBoxLayout;
        col->setSpacing(3);
        auto* rotulo = new Texto(Bandas::rotulo(i), 9.5);
        rotulo->setColor(Fichas::texto3());
        rotulo->setAlignment(Qt::AlignHCenter);
        col->addWidget(rotulo, 0, Qt::AlignHCenter);
        auto* campoDeBanda = new CampoNumerico(m_.alfa[size_t(i)], QString(), 2, 52);
        campoDeBanda->setObjectName(QStringLiteral("banda %1").arg(i));
        campoDeBanda->setRango(Rango{0, 1.3}, CampoNumerico::Fuera::acotar);
        bandas_[size_t(i)] = campoDeBanda;
        col->addWidget(campoDeBanda);
        filaDeBandas->addLayout(col);
        // The index is captured by value, since the loop variable is long gone when the signal
        // arrives. The refresh brings the sparkline and NRC up to date and shows the value as
        // limited by `banda`.
        connect(campoDeBanda, &CampoNumerico::confirmado, this, [this, i](double x) {
            m_.alfa[size_t(i)] = banda(x);
            refrescar();
        });
    }
    bloquear(grupo, fabrica);
    bandas->addWidget(grupo);
    auto* resumen = new QVBoxLayout;
    resumen->setSpacing(3);
    chispa_ = new Chispa(m_.alfa);
    chispa_->setFixedSize(70, 26);
    resumen->addWidget(chispa_);
    nrc_ = new Texto(QString(), 10);
    nrc_->setColor(Fichas::texto2());
    resumen->addWidget(nrc_);
    bandas->addSpacing(6);
    bandas->addLayout(resumen);
    bandas->addStretch(1);
    pila->addLayout(bandas);
    columna->addWidget(absorcion);

    // Mounting and thickness.
    fila = filaDeCampos(columna);
    auto* filaDeMontaje = new QWidget(caja);
    auto* enMontaje = new QHBoxLayout(filaDeMontaje);
    enMontaje->setContentsMargins(0, 0, 0, 0);
    enMontaje->setSpacing(8);
    montaje_ = new Teclas({Opcion{false, QStringLiteral("Directo")}, Opcion{true, QStringLiteral("Con cámara")}},
                          !m_.montaje.esDirecto(), filaDeMontaje);
    // With a direct mounting the field holds 50 but stays hidden; nothing is stored until a gap is
    // chosen or confirmed.
    camara_ = new CampoNumerico(double(m_.montaje.mm.value_or(50)), QStringLiteral("mm"), 0, 80, filaDeMontaje);
    camara_->setRango(Rango{0, 500}, CampoNumerico::Fuera::acotar);
    enMontaje->addWidget(montaje_);
    enMontaje->addWidget(camara_);
    c = campo(QStringLiteral("Montaje"), filaDeMontaje, caja);
    bloquear(c, fabrica);
    fila->addWidget(c);
    // A material without a thickness of its own shows the catalogue's figure for its id. That
    // figure is only displayed: `espesorMM` stays empty unless the field is confirmed, so saving
    // does not fix it by accident.
    espesor_ = new CampoNumerico(double(m_.espesorMM.value_or(Acustica::espesorDelCatalogo(m_.id))),
                                 QStringLiteral("mm"), 0, 80);
    espesor_->setRango(Rango{1, 600}, CampoNumerico::Fuera::acotar);
    c = campo(QStringLiteral("Espesor"), espesor_, caja);
    bloquear(c, fabrica);
    fila->addWidget(c);
    fila->addStretch(1);
    connect(montaje_, &Teclas::elegida, this, [this](const QVariant& v) {
        // "Con cámara" starts again from 50 mm, also over another gap.
        m_.montaje = v.toBool() ? Montaje::camara(50) : Montaje::directo();
        refrescar();
    });
    connect(camara_, &CampoNumerico::confirmado, this, [this](double x) {
        m_.montaje = Montaje::camara(camara(x));
        refrescar();
    });
    connect(espesor_, &CampoNumerico::confirmado, this, [this](double x) {
        m_.espesorMM = espesor(x);
        refrescar();
    });

    // Price, its unit and date; supplier.
    fila = filaDeCampos(columna, Qt::AlignBottom);
    auto* filaDePrecio = new QWidget(caja);
    auto* enPrecio = new QHBoxLayout(filaDePrecio);
    enPrecio->setContentsMargins(0, 0, 0, 0);
    enPrecio->setSpacing(6);
    // A missing price shows as 0 and a missing unit as "pieza", but `m_` keeps both empty until
    // one is entered, so opening and saving the card does not invent a price.
    precio_ = new CampoNumerico(m_.precio.value_or(0), QStringLiteral("$"), 0, 100, filaDePrecio);
    precio_->setRango(Rangos::importe);
    precio_->setImporte();
    // Only a negative amount raises this notice; one that is out of range at the top does not.
    connect(precio_, &CampoNumerico::fueraDeRango, this, [this](double x) {
        if (x < 0)
            facade.fijarAviso(Idioma::traducir(QStringLiteral("El precio no puede ser negativo.")), Aviso::Tono::cuidado);
    });
    unidad_ = new Teclas({Opcion{int(Material::UnidadDePrecio::pieza), QStringLiteral("pieza")},
                          Opcion{int(Material::UnidadDePrecio::m2), QStringLiteral("m²")}},
                         int(m_.unidad.value_or(Material::UnidadDePrecio::pieza)), filaDePrecio);
    fecha_ = new Texto(QString(), 10, QFont::Normal, filaDePrecio);
    fecha_->setColor(Fichas::texto3());
    enPrecio->addWidget(precio_);
    enPrecio->addWidget(unidad_);
    enPrecio->addWidget(fecha_);
    fila->addWidget(campo(QStringLiteral("Precio"), filaDePrecio, caja));
    // The names are read once, while building, so a supplier added while the card is open is not
    // offered until the next one.
    QList<Opcion> opciones{Opcion{sinProveedor, sinProveedor}};
    for (const QString& n : facade.nombresDeProveedores())
        opciones.append(Opcion{n, n});
    proveedor_ = new Desplegable(opciones, m_.proveedor.value_or(sinProveedor));
    fila->addWidget(campo(QStringLiteral("Proveedor"), proveedor_, caja));
    fila->addStretch(1);
    connect(precio_, &CampoNumerico::confirmado, this, [this](double x) {
        // A negative price or one beyond any job is refused by the field itself.
        m_.precio = x;
        // The date moves with the price alone; changing the unit or the supplier leaves it as it
        // was.
        m_.fechaDelPrecio = Catalogo::fechaDeHoy(QDate::currentDate());
        refrescar();
    });
    connect(unidad_, &Teclas::elegida, this, [this](const QVariant& v) {
        m_.unidad = Material::UnidadDePrecio(v.toInt());
        refrescar();
    });
    connect(proveedor_, &Desplegable::elegida, this, [this](const QVariant& v) {
        const QString nombre = v.toString();
        m_.proveedor = nombre == sinProveedor ? std::nullopt : std::optional<QString>(nombre);
        refrescar();
    });

    // The pending removal's warning, and the way back to the factory price.
    advertencia_ = new Texto(QString(), 11.5, QFont::Normal, caja);
    advertencia_->setColor(Fichas::ambar());
    advertencia_->setWordWrap(true);
    columna->addWidget(advertencia_);
    // `volver_` exists only for factory materials, the ones with a factory price to go back to.
    // Whether it shows is decided in `refrescar`.
    if (fabrica) {
        volver_ = new Inicio::Boton(QStringLiteral("Volver al precio de fábrica"), Inicio::Boton::Estilo::fantasma,
                                    Inicio::Boton::Talla::m, std::nullopt, caja);
        columna->addWidget(volver_, 0, Qt::AlignLeft);
        connect(volver_, &::Boton::pulsado, this, &EditorDeMaterial::volverAlPrecioDeFabrica);
    }
    // Focus given to the card as a whole goes to the name.
    setFocusProxy(nombre_);
}

// Runs after most edits and on changes in the facade or settings. Since the controls are set from
// `m_`, a value limited on its way in is shown as stored: 1.5 typed in a band reads 1.3. The name
// and detail fields are left alone.
void EditorDeMaterial::refrescar()
{
    // A new material keeps "Material nuevo" as its title while its name is being typed.
    if (tipo() != Tipo::nuevo)
        barra()->setTitulo(m_.nombre);
    clase_->setValor(int(m_.clase));
    familia_->setValor(m_.familiaVisible());
    campoDeFamilia_->setVisible(m_.clase == Material::Clase::tratamiento);
    for (size_t i = 0; i < bandas_.size(); ++i)
        bandas_[i]->setValor(m_.alfa[i]);
    chispa_->setValores(m_.alfa);
    nrc_->setTexto(Cifras::rotuloNrc(m_.alfa));
    montaje_->setValor(!m_.montaje.esDirecto());
    camara_->setVisible(!m_.montaje.esDirecto());
    // Without a gap the hidden field keeps its last number.
    if (m_.montaje.mm)
        camara_->setValor(double(*m_.montaje.mm));
    espesor_->setValor(double(m_.espesorMM.value_or(Acustica::espesorDelCatalogo(m_.id))));
    precio_->setValor(m_.precio.value_or(0));
    unidad_->setValor(int(m_.unidad.value_or(Material::UnidadDePrecio::pieza)));
    fecha_->setTexto(m_.fechaDelPrecio ? Idioma::traducir(Catalogo::fechaVisible(m_.fechaDelPrecio)) : QString());
    proveedor_->setValor(m_.proveedor.value_or(sinProveedor));

    // A new material has an empty id and cannot be awaiting removal, so it is ruled out before the
    // comparison.
    const bool pendiente = !m_.id.isEmpty() && facade.quitarConfirmado() == m_.id;
    const auto aviso = facade.aviso();
    // The facade's notice is shared with other messages, so it appears here only while it goes
    // with this material's pending removal.
    advertencia_->setVisible(pendiente && aviso.has_value());
    advertencia_->setTexto(pendiente && aviso ? *aviso : QString());
    if (quitar_)
        quitar_->setTitulo(pendiente ? QStringLiteral("Quitar de todos modos") : QStringLiteral("Quitar del catálogo"));
    // Looks at the prices stored in the settings, not at `m_`: an amount typed but not saved does
    // not bring the button up.
    if (volver_)
        volver_->setVisible(facade.ajustes().d().preciosPropios.count(m_.id) > 0);
    guardar_->setEnabled(!Escrito::recortar(m_.nombre).isEmpty());
}

// Erases the person's price from the settings at once, without going through the save button, and
// closes the card, so any other unsaved edits in `m_` are lost. Closing comes last because the
// card may go away with it.
void EditorDeMaterial::volverAlPrecioDeFabrica()
{
    const QString clave = m_.id;
    facade.ajustes().cambiar([&clave](Ajustes::Datos& d) { d.preciosPropios.erase(clave); });
    facade.fijarMaterialAbierto(std::nullopt);
}
