/*
 * Lists the catalogue for the settings, filtered by text, class and supplier, with lines that
 * write their edits straight into the settings model. A filter change refills the list at once. An
 * edit takes a longer way: the settings emit cambio, programador_ picks the moment, and rellenar
 * builds new lines from the catalogue. The fields clase_ and proveedor_ hold the filters between
 * fills, while the text is read from its box each time.
 */
#include "Pantallas/Catalogo/ModalCatalogoDeAjustes.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Pantallas/Catalogo/Cifras.h"
#include "Pantallas/Catalogo/FilaDeCatalogo.h"
#include "Pantallas/Catalogo/Piezas.h"
#include "SistemaDeDiseno/Componentes/CajaDeBusqueda.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString todos = QStringLiteral("Todos");
const QString sinProveedor = QStringLiteral("Sin proveedor");
// Stands in the same option list as the class numbers, so no value of Clase may be -1.
constexpr int todasLasClases = -1;

QString subtitulo()
{
    const std::vector<Material> materiales = Catalogo::fabrica();
    const auto propios = std::count_if(materiales.begin(), materiales.end(), [](const Material& m) { return m.propio; });
    return Idioma::formato(QStringLiteral("%lld materiales · %lld tuyos. Doble clic en un material lo edita; el precio "
                                          "y el proveedor se cambian aquí mismo."),
                           {qlonglong(materiales.size()), qlonglong(propios)});
}

} // namespace

// A material must pass the three filters; an empty clase or an empty search switches its own
// filter off. The text may be in the name or in the detail, a missing detail counting as empty.
std::vector<Material> ModalCatalogoDeAjustes::lista(const QString& busqueda, std::optional<Material::Clase> clase,
                                                    const QString& proveedor)
{
    std::vector<Material> r;
    for (Material& m : Catalogo::fabrica()) {
        if (clase && m.clase != *clase)
            continue;
        if (!busqueda.isEmpty() && !Cifras::contiene(m.nombre, busqueda)
            && !Cifras::contiene(m.detalle.value_or(QString()), busqueda))
            continue;
        if (proveedor == sinProveedor ? m.proveedor.has_value()
                                      : proveedor != todos && m.proveedor != std::optional<QString>(proveedor))
            continue;
        r.push_back(std::move(m));
    }
    return r;
}

ModalCatalogoDeAjustes::ModalCatalogoDeAjustes(AjustesFacade& facade, QWidget* padre)
    : TarjetaDeCatalogo(Icono::grid, QStringLiteral("Catálogo"), subtitulo(), 820, padre), facade(facade),
      busqueda_(new CajaDeBusqueda(QStringLiteral("Buscar material"))), clases_(new Teclas), proveedores_(new Desplegable)
{
    alCerrar = [&facade] { facade.fijarMostrandoCatalogo(false); };

    clases_->setOpciones({Opcion{int(Material::Clase::tratamiento), QStringLiteral("Tratamiento")},
                          Opcion{int(Material::Clase::acabado), QStringLiteral("Acabados")},
                          Opcion{int(Material::Clase::abertura), QStringLiteral("Aberturas")},
                          Opcion{todasLasClases, QStringLiteral("Todos")}});
    // clase_ must hold a class when the dialog opens, since an empty optional cannot be
    // dereferenced.
    clases_->setValor(int(*clase_));
    clases_->setAccessibleName(Idioma::traducir(QStringLiteral("Clase")));
    proveedores_->setAccessibleName(Idioma::traducir(QStringLiteral("Proveedor")));
    // The two fixed entries come first and are the same constants that lista compares with;
    // supplier names follow as their own values.
    QList<Opcion> opciones{Opcion{todos, todos}, Opcion{sinProveedor, sinProveedor}};
    for (const QString& n : facade.nombresDeProveedores())
        opciones.append(Opcion{n, n});
    proveedores_->setOpciones(opciones);
    proveedores_->setValor(proveedor_);
    cuerpo()->addWidget(PiezasDeCatalogo::barraDeFiltros({busqueda_, clases_, proveedores_}, this));
    cuerpo()->addWidget(PiezasDeCatalogo::encabezado(FilaDeCatalogo::columnas(), 28, 0, this));

    area_ = PiezasDeCatalogo::areaDeLista(false, &filas_, this);
    // A fixed height keeps the card still while the filters change the number of lines.
    area_->setFixedHeight(300);
    cuerpo()->addWidget(area_);

    connect(agregarBoton(QStringLiteral("Agregar material"), Inicio::Boton::Estilo::normal), &::Boton::pulsado, this,
            [&facade] { facade.nuevoMaterial(); });
    connect(agregarBoton(QStringLiteral("Cerrar"), Inicio::Boton::Estilo::acento, true), &::Boton::pulsado, this,
            [&facade] { facade.fijarMostrandoCatalogo(false); });

    connect(busqueda_, &CajaDeBusqueda::textoCambiado, this, &ModalCatalogoDeAjustes::rellenar);
    connect(clases_, &Teclas::elegida, this, [this](const QVariant& v) {
        const int c = v.toInt();
        clase_ = c == todasLasClases ? std::nullopt : std::optional(Material::Clase(c));
        clases_->setValor(v);
        rellenar();
    });
    connect(proveedores_, &Desplegable::elegida, this, [this](const QVariant& v) {
        proveedor_ = v.toString();
        proveedores_->setValor(v);
        rellenar();
    });
    // Each change of a line is written into the settings; the list is drawn again from them
    // once the focus has landed where the commit sent it, and never under a line being typed in.
    programador_ = new Programador(this, {}, [this] { rellenar(); });
    // The root is looked up when asked for, not stored, so it is the area's widget of that moment.
    programador_->ponerRaiz([this] { return area_->widget(); });
    // The change goes to the scheduler and not to rellenar: a direct refill would remove the very
    // line whose commit is still running.
    connect(&facade.ajustes(), &Ajustes::cambio, programador_, &Programador::programar);
    setFocusProxy(busqueda_);
    // programador_ must already exist here, because rellenar uses it in its first statement.
    rellenar();
}

// No second list of lines is kept; reading them back from the layout cannot disagree with what is
// shown.
std::vector<FilaDeCatalogo*> ModalCatalogoDeAjustes::filas() const
{
    return PiezasDeCatalogo::filasDe<FilaDeCatalogo>(filas_);
}

void ModalCatalogoDeAjustes::rellenar()
{
    programador_->hecho();
    // Keep the place in the list across a redraw caused by an edit in one of its lines.
    const int desplazado = area_->verticalScrollBar() ? area_->verticalScrollBar()->value() : 0;
    // The scroll position has to be read before this, as an emptied list may pull the bar back to
    // 0.
    PiezasDeCatalogo::vaciar(filas_);
    vacio_ = nullptr;
    QWidget* contenido = area_->widget();
    const std::vector<Material> materiales = lista(busqueda_->texto(), clase_, proveedor_);
    if (materiales.empty())
        vacio_ = PiezasDeCatalogo::ponerVacio(filas_, QStringLiteral("Nada con esos filtros"),
                                              QStringLiteral("Prueba con otra clase, otro proveedor o parte del nombre."),
                                              30);
    for (const Material& m : materiales)
        filas_->addWidget(new FilaDeCatalogo(facade, m, contenido));
    contenido->adjustSize();
    // Restored only after the content has its new size, because the bar clamps to its current
    // range: 400 in a list that now ends at 150 becomes 150.
    if (area_->verticalScrollBar())
        area_->verticalScrollBar()->setValue(desplazado);
}
