// The pages of the group "Cobrar y entregar": catalogue, quotation, report and brand.

#include "Pantallas/Ajustes/Paginas.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Catalogo/Cotizacion.h"
#include "Pantallas/Ajustes/Filas.h"
#include "Pantallas/Inicio/ImagenDelPlano.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

// A brand colour swatch: a rounded square of the colour, ringed when it is the stored one.
class MuestraDeMarca : public Pulsable {
public:
    // hex comes without #: it is parsed as base 16 when painting, serves as the object name, and
    // gets its # just for the accessible name. elegida is fixed for the life of the swatch, so a
    // new choice shows after the swatches are rebuilt.
    MuestraDeMarca(const QString& hex, bool elegida) : hex_(hex), elegida_(elegida)
    {
        setFixedSize(22, 22);
        cursorDeMano();
        setResaltado(6);
        setObjectName(hex);
        setAccessibleName(QStringLiteral("#") + hex);
    }

protected:
    void pintar(QPainter& p) override
    {
        p.setRenderHint(QPainter::Antialiasing);
        const double ancho = elegida_ ? 2 : 1;
        Dibujo::caja(p, QRectF(rect()), 5, Fichas::rgb(hex_.toUInt(nullptr, 16)));
        p.setPen(QPen(elegida_ ? Fichas::texto().actual() : Fichas::filete2().actual(), ancho));
        p.setBrush(Qt::NoBrush);
        // Half the pen's width inwards keeps the ring inside the 22 px square: a pen of 2 runs
        // along a rectangle inset by 1 and covers the outer 2 pixels.
        p.drawRoundedRect(QRectF(rect()).adjusted(ancho / 2, ancho / 2, -ancho / 2, -ancho / 2), 5, 5);
    }

private:
    QString hex_;
    bool elegida_;
};

// A number shown as a percent and stored as a fraction.
CampoNumerico* porcentaje(Ajustes& a, double Ajustes::Datos::*campo, double ancho, double tope)
{
    // tope is in percent as shown, not a fraction: with a tope of 30 the record receives at most
    // 0.3, and a stored 0.16 shows as 16.
    return Enlace::numero(a, campo, QStringLiteral("%"), 0, ancho, {0, tope}, 0.01);
}

} // namespace

namespace Paginas {

// Clicks go to the model or the record, and changes of the record come back through cambio: the
// count of materials and the month keys are refreshed in place, the table of suppliers is rebuilt.
// Connections with modelo as context also end with the button that sends them, so a destroyed page
// leaves none behind.
QWidget* catalogo(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    auto* p = new Pagina;
    p->grupo(QStringLiteral("El catálogo"));
    auto* agregar = new Boton(QStringLiteral("Agregar material"), Boton::Estilo::normal, Boton::Talla::s);
    agregar->setObjectName(QStringLiteral("agregarMaterial"));
    auto* abrir = new Boton(QStringLiteral("Abrir el catálogo"), Boton::Estilo::normal, Boton::Talla::s);
    abrir->setObjectName(QStringLiteral("abrirCatalogo"));
    QObject::connect(agregar, &Boton::pulsado, &modelo, &AjustesFacade::nuevoMaterial);
    QObject::connect(abrir, &Boton::pulsado, &modelo, [&modelo] { modelo.fijarMostrandoCatalogo(true); });
    // The empty detail makes the row create the label that the lambda below writes to; nullopt
    // would leave detalle() null.
    auto* materiales = p->fila(QStringLiteral("Materiales"), QString(), juntos({agregar, abrir}));
    Enlace::seguir(a, materiales, [materiales, &a] {
        // The template is translated before the numbers go in, so the text looked up stays the
        // same whatever the counts. seguir has no field filter, which suits a line that draws on
        // both materialesPropios and preciosPropios.
        materiales->detalle()->setTexto(Idioma::hecho(Idioma::traducir(QStringLiteral("%1 en total · %2 tuyos · %3 con tu precio."))
                                                          .arg(Catalogo::fabrica().size())
                                                          .arg(a.d().materialesPropios.size())
                                                          .arg(a.d().preciosPropios.size())));
    });
    auto* importar = new Boton(QStringLiteral("Importar…"), Boton::Estilo::normal, Boton::Talla::s);
    importar->setObjectName(QStringLiteral("importar"));
    QObject::connect(importar, &Boton::pulsado, &modelo, [&modelo] {
        if (const auto ruta = dialogos().abrir(QStringLiteral("La lista de precios del proveedor"),
                                               {QStringLiteral("*.csv *.txt"), QStringLiteral("*")}))
            modelo.importarPreciosDe(*ruta);
    });
    p->fila(QStringLiteral("Importar una lista de precios"),
            QStringLiteral("Del proveedor, en CSV: clave, precio y proveedor. Se casan por clave."), importar);
    auto* meses = new Teclas;
    QList<Opcion> opciones;
    for (qint64 m : {6, 12, 24})
        opciones.append({QVariant::fromValue(m), Idioma::traducir(QStringLiteral("%1 meses")).arg(m)});
    meses->setOpciones(opciones);
    // Bound by hand because Enlace::teclas handles text fields and this one is a number; the call
    // that seguir makes at once marks the current choice.
    Enlace::seguir(a, meses, [meses, &a] { meses->setValor(QVariant::fromValue(a.d().mesesDePrecioViejo)); });
    QObject::connect(meses, &Teclas::elegida, meses, [&a](const QVariant& v) {
        a.asignar(&Ajustes::Datos::mesesDePrecioViejo, v.toLongLong());
    });
    p->fila(QStringLiteral("Avisar si un precio tiene más de"), QStringLiteral("Al cotizar, la partida vieja se marca en ámbar."), meses);

    p->grupo(QStringLiteral("Proveedores"));
    // Shared by the group's button and the one in the empty table. The id is created inside the
    // lambda, at each click, so two new cards get different ids.
    const auto fichaEnBlanco = [&modelo] {
        Catalogo::Proveedor nuevo;
        nuevo.id = QUuid::createUuid();
        modelo.fijarProveedorAbierto(nuevo);
    };
    auto* agregarProveedor = new Boton(QStringLiteral("Agregar proveedor"), Boton::Estilo::normal, Boton::Talla::s);
    agregarProveedor->setObjectName(QStringLiteral("agregarProveedor"));
    QObject::connect(agregarProveedor, &Boton::pulsado, &modelo, fichaEnBlanco);
    p->fila(QStringLiteral("A quién le compras"),
            QStringLiteral("Cada proveedor con su contacto y los materiales que le compras. Clic en uno para verlo."), agregarProveedor);
    const Anchos anchos{std::nullopt, 100, 110};
    // anchos and fichaEnBlanco are captured by value because the builder runs again after this
    // function has returned; modelo and its settings are held by reference and have to outlive the
    // page.
    auto* tabla = new Reconstruible([&modelo, &a, anchos, fichaEnBlanco](QVBoxLayout* capa) {
        auto* t = new TablaDeAjustes({QStringLiteral("Proveedor"), QStringLiteral("Materiales"), QStringLiteral("Precios de")}, anchos);
        const auto filas = modelo.proveedores();
        // No early return is needed: the loop below has nothing to go over and the table, with
        // this single row, is still added to capa.
        if (filas.empty()) {
            auto* vacia = new QWidget;
            auto* l = new QHBoxLayout(vacia);
            l->setContentsMargins(12, 12, 12, 12);
            auto* texto = new Texto(QStringLiteral("Todavía no hay proveedores."), 12);
            texto->setColor(Fichas::texto3());
            auto* primero = new Boton(QStringLiteral("Agregar el primero"), Boton::Estilo::acento, Boton::Talla::m);
            primero->setObjectName(QStringLiteral("agregarPrimero"));
            QObject::connect(primero, &Boton::pulsado, &modelo, fichaEnBlanco);
            l->addWidget(texto);
            l->addWidget(primero);
            l->addStretch(1);
            t->agregar(vacia);
        }
        const QDate hoy = QDate::currentDate();
        for (const AjustesFacade::FilaDeProveedor& f : filas) {
            const bool sin = f.sinProveedor;
            // A supplier's name is the person's, shown as typed; the row of materials without
            // one is the program's.
            const QString nombre = sin      ? Idioma::traducir(f.nombre)
                                   : !f.ficha ? f.nombre + Idioma::traducir(QStringLiteral(" · sin ficha"))
                                              : f.nombre;
            // A row without a usable age counts as 0 months and is not marked. The comparison
            // below is strict: with a limit of 12, prices 12 months old stay plain and those of 13
            // turn amber.
            const qint64 edad = Catalogo::mesesDe(f.fecha, hoy).value_or(0);
            auto* chev = new VIcono(QStringLiteral("chev"), 10);
            chev->setColor(Fichas::texto3());
            // The row itself has no click signal, so it sits inside a Tocable; zero margins let it
            // fill the whole pressable area.
            auto* toque = new Tocable(nullptr, QBoxLayout::TopToBottom);
            toque->setRadio(0);
            toque->setFondos(Fichas::control(), Fichas::control());
            toque->cursorDeMano();
            toque->disposicion()->setContentsMargins(0, 0, 0, 0);
            // The amber flag colours the last cell, here the date of the prices. chev passes to
            // the row, which becomes its parent and places it at the right end.
            auto* fila = new FilaDeTabla({nombre, QString::number(f.materiales), Catalogo::fechaVisible(f.fecha)}, anchos,
                                         false, a.d().mesesDePrecioViejo < edad, chev);
            // nombre is already in its final language, so the row must not translate it again; a
            // supplier's own name could otherwise be taken for a phrase of the program.
            fila->setPrimeraTalCual(true);
            toque->disposicion()->addWidget(fila);
            toque->setObjectName(f.nombre);
            TextoPlano::ponerAyuda(*toque, sin ? Idioma::traducir(QStringLiteral("Abre el catálogo para asignarles proveedor"))
                                  : Idioma::traducir(QStringLiteral("Abrir la ficha de %1")).arg(f.nombre));
            // f.nombre is copied because f refers into filas, which is gone when the builder
            // returns. It is the plain name, without the suffix that nombre carries for a supplier
            // with no card, so abrirProveedor does not receive display text.
            QObject::connect(toque, &Tocable::pulsado, &modelo, [&modelo, sin, nombre = f.nombre] {
                if (sin)
                    modelo.fijarMostrandoCatalogo(true);
                else
                    modelo.abrirProveedor(nombre);
            });
            t->agregar(toque);
        }
        capa->addWidget(t);
    });
    // Rebuilds on any change, unlike the field-by-field rehacerAlCambiar: the rows depend on what
    // modelo.proveedores() returns as well as on mesesDePrecioViejo.
    QObject::connect(&a, &Ajustes::cambio, tabla, &Reconstruible::rehacer);
    p->agregar(tabla);
    return p;
}

QWidget* cotizacion(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    auto* p = new Pagina;
    p->grupo(QStringLiteral("Precios"));
    p->fila(QStringLiteral("Margen sobre materiales"), QStringLiteral("No se aplica a la mano de obra."),
            porcentaje(a, &Ajustes::Datos::margen, 76, 200));
    auto* manoDeObra = Enlace::numero(a, &Ajustes::Datos::manoDeObraPorDia, QStringLiteral("$"), 0, 96, Rangos::importe);
    manoDeObra->setObjectName(QStringLiteral("manoDeObraPorDia"));
    manoDeObra->setImporte();
    p->fila(QStringLiteral("Mano de obra por día"), QStringLiteral("Una cuadrilla de dos."), manoDeObra);
    // The options carry booleans, so this pair is bound by hand: Enlace::teclas stores text.
    auto* incluido = new Teclas({{false, QStringLiteral("Aparte")}, {true, QStringLiteral("Incluido")}}, a.d().ivaIncluido);
    Enlace::seguir(a, incluido, [incluido, &a] { incluido->setValor(a.d().ivaIncluido); });
    QObject::connect(incluido, &Teclas::elegida, incluido, [&a](const QVariant& v) { a.asignar(&Ajustes::Datos::ivaIncluido, v.toBool()); });
    p->fila(QStringLiteral("IVA"), std::nullopt, juntos({porcentaje(a, &Ajustes::Datos::iva, 64, 30), incluido}));
    p->grupo(QStringLiteral("Condiciones"));
    p->fila(QStringLiteral("Anticipo"), std::nullopt, porcentaje(a, &Ajustes::Datos::anticipo, 76, 100));
    p->fila(QStringLiteral("Vigencia"), std::nullopt,
            Enlace::entero(a, &Ajustes::Datos::vigenciaDias, QStringLiteral("días"), 90, {1, 365}));
    auto* prefijo = new CampoDeTexto(QStringLiteral("ACU"));
    prefijo->setMono(true);
    prefijo->setFixedWidth(70);
    prefijo->setObjectName(QStringLiteral("prefijo"));
    Enlace::seguir(a, prefijo, [prefijo, &a] { prefijo->setTexto(a.d().prefijoDeFolio); });
    QObject::connect(prefijo, &CampoDeTexto::textoCambiado, prefijo, [&a, prefijo](const QString& t) {
        // Upper case and six characters at most: acustica becomes ACUSTI. This cleaning is why the
        // field is not made with Enlace::texto. The field is then filled from the record and not
        // from t.
        const QString limpio = t.toUpper().left(6);
        a.asignarAlTeclear(&Ajustes::Datos::prefijoDeFolio, limpio);
        prefijo->setTexto(a.d().prefijoDeFolio);
    });
    auto* anio = lectura(QString(), 12, Fichas::texto3());
    anio->setTexto(QStringLiteral("-%1-").arg(QDate::currentDate().year()));
    auto* siguiente = Enlace::entero(a, &Ajustes::Datos::siguienteFolio, QString(), 70, {1, 99999});
    auto* folio = p->fila(QStringLiteral("Folio"), QString(), juntos({prefijo, anio, siguiente}, 6));
    Enlace::seguir(a, folio, [folio, &a] {
        // At least three digits, padded with zeros: 7 gives 007 and 1234 stays 1234. The empty
        // detail passed to fila above is what creates the label written here.
        folio->detalle()->setTexto(Idioma::hecho(Idioma::traducir(QStringLiteral("Se numera solo. La siguiente sale con el %1."))
                                                     .arg(QString::asprintf("%03lld", static_cast<long long>(a.d().siguienteFolio)))));
    });
    p->grupo(QStringLiteral("Lo que se excluye por omisión"));
    // The text of the exclusion is both the label and the entry stored in the list, so rewording a
    // standard exclusion makes its switch lose the entries saved under the old wording.
    for (const QString& exclusion : Cotizacion::exclusionesEstandar())
        p->fila(exclusion, std::nullopt, Enlace::eleccion(a, &Ajustes::Datos::exclusionesPorOmision, exclusion));
    return p;
}

QWidget* informe(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    auto* p = new Pagina;
    p->grupo(QStringLiteral("Por omisión"));
    p->fila(QStringLiteral("Para quién"), QStringLiteral("El del cliente quita las fórmulas y deja las conclusiones."),
            Enlace::teclas(a, &Ajustes::Datos::informeParaQuien, opcionesDeTexto({QStringLiteral("Cliente"), QStringLiteral("Técnico")})));
    p->fila(QStringLiteral("Papel"), std::nullopt,
            Enlace::teclas(a, &Ajustes::Datos::papel, opcionesDeTexto({QStringLiteral("Carta"), QStringLiteral("A4")})));
    p->grupo(QStringLiteral("Qué lleva"));
    // The first text of each pair is what the record stores and the second is the label. A label
    // can be reworded freely, while changing a first text leaves stored lists with an entry that
    // no switch here matches.
    const char* const secciones[][2] = {{"Portada", "Portada"},
                                        {"Resumen", "Resumen para el cliente"},
                                        {"Plano", "Plano con las posiciones"},
                                        {"Mediciones", "Mediciones por banda"},
                                        {"Propuesta", "Propuesta y antes y después"},
                                        {"Cotización", "Cotización"},
                                        {"Anexo ISO", "Anexo con la norma"}};
    for (const auto& s : secciones)
        p->fila(QString::fromUtf8(s[1]), std::nullopt,
                Enlace::eleccion(a, &Ajustes::Datos::seccionesDelInforme, QString::fromUtf8(s[0])));
    p->grupo(QStringLiteral("Al pie"));
    p->fila(QStringLiteral("Aviso legal"), QStringLiteral("Sale en todas las páginas."),
            Enlace::texto(a, &Ajustes::Datos::avisoLegal, QStringLiteral("sin aviso"), 320));
    p->fila(QStringLiteral("Tu firma en la cotización"), std::nullopt, Enlace::interruptor(a, &Ajustes::Datos::conFirma));
    return p;
}

QWidget* marca(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    auto* p = new Pagina;
    p->grupo(QStringLiteral("Quién firma"));
    p->fila(QStringLiteral("Nombre o despacho"), std::nullopt,
            Enlace::texto(a, &Ajustes::Datos::marcaNombre, QStringLiteral("Estudio Acústico")));
    p->fila(QStringLiteral("Quién firma"), QStringLiteral("El nombre bajo la línea de firma."),
            Enlace::texto(a, &Ajustes::Datos::marcaFirma, QStringLiteral("tu nombre")));
    p->fila(QStringLiteral("Datos de contacto"), QStringLiteral("Al pie de cada página."),
            Enlace::texto(a, &Ajustes::Datos::marcaContacto, QStringLiteral("correo o teléfono")));
    p->fila(QStringLiteral("Cédula o registro"), QStringLiteral("Opcional. Sale junto a la firma."),
            Enlace::texto(a, &Ajustes::Datos::marcaCedula, QStringLiteral("—")));
    p->grupo(QStringLiteral("Cómo se ve"));
    // The row is rebuilt whole because its pieces vary: without a logo there is just the choose
    // button, with one there is also a remove button, and a preview when the file can be read.
    auto* logo = new Reconstruible([&modelo, &a](QVBoxLayout* capa) {
        const auto ruta = a.d().marcaLogo;
        // Empty both when no logo is set and when its file gives no image; the tests on ruta below
        // tell the two apart. The 128 by 56 asked for is twice the 64 by 28 of the preview.
        std::optional<QImage> imagen;
        if (ruta)
            imagen = ImagenDelPlano::leer(*ruta, QSize(128, 56));
        QString detalle = QStringLiteral("PNG o SVG, fondo transparente.");
        if (ruta && imagen)
            detalle = a.d().marcaLogoOriginal.value_or(QFileInfo(*ruta).fileName())
                      + Idioma::traducir(QStringLiteral(" · guardado dentro de Quilvano"));
        else if (ruta)
            detalle = QStringLiteral("No se encuentra el archivo: elígelo otra vez.");
        QLabel* vista = nullptr;
        if (imagen) {
            vista = new QLabel;
            vista->setObjectName(QStringLiteral("vistaDelLogo"));
            vista->setFixedSize(70, 34);
            vista->setAlignment(Qt::AlignCenter);
            vista->setStyleSheet(QStringLiteral("background: white; border-radius: 4px;"));
            // Scaled in device pixels: at a ratio of 2 the target is 128 by 56, and
            // setDevicePixelRatio then makes it cover 64 by 28 on screen instead of double that.
            // The 70 by 34 label leaves at least 3 pixels on each side.
            QPixmap px = QPixmap::fromImage(*imagen).scaled(QSize(64, 28) * vista->devicePixelRatioF(), Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation);
            px.setDevicePixelRatio(vista->devicePixelRatioF());
            vista->setPixmap(px);
        }
        // Stays null without a logo, and juntos skips it as it does a null vista. The test is on
        // ruta and not on imagen, so a logo whose file is missing can still be removed.
        Boton* quitar = nullptr;
        if (ruta) {
            quitar = new Boton(QStringLiteral("Quitar"), Boton::Estilo::normal, Boton::Talla::s);
            quitar->setObjectName(QStringLiteral("quitarLogo"));
            QObject::connect(quitar, &Boton::pulsado, &modelo, &AjustesFacade::quitarLogotipo);
        }
        auto* elegir = new Boton(QStringLiteral("Elegir…"), Boton::Estilo::normal, Boton::Talla::s);
        elegir->setObjectName(QStringLiteral("elegirLogo"));
        QObject::connect(elegir, &Boton::pulsado, &modelo, [&modelo] {
            if (const auto r = dialogos().abrir(QStringLiteral("Logotipo"), {QStringLiteral("*.png *.svg *.pdf")}))
                modelo.guardarLogotipo(*r);
        });
        auto* f = new FilaDeAjuste(QStringLiteral("Logotipo"), detalle, juntos({vista, quitar, elegir}));
        if (ruta && imagen)
            f->detalle()->setTexto(detalle);
        capa->addWidget(f);
    });
    rehacerAlCambiar(a, logo, &Ajustes::Datos::marcaLogo, &Ajustes::Datos::marcaLogoOriginal);
    p->agregar(logo);
    auto* muestras = new Reconstruible([&a](QVBoxLayout* capa) {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(6);
        for (const char* hex : {"5A4DCF", "16181D", "0E7A5F", "B8420A", "7A2BB8"}) {
            const QString texto = QString::fromUtf8(hex);
            // The match is on exact text, so the stored colour has to be in upper case and without
            // # for its swatch to be ringed; a colour outside the list rings none.
            auto* m = new MuestraDeMarca(texto, a.d().marcaColor == texto);
            // texto is captured by value since it ends with each turn of the loop. The click can
            // lead to a rebuild that discards this very swatch, which the deleteLater in
            // Reconstruible::construir allows for.
            QObject::connect(m, &Pulsable::pulsado, m, [&a, texto] { a.asignar(&Ajustes::Datos::marcaColor, texto); });
            fila->addWidget(m);
        }
        capa->addLayout(fila);
    });
    rehacerAlCambiar(a, muestras, &Ajustes::Datos::marcaColor);
    p->fila(QStringLiteral("Color de la marca"), QStringLiteral("Solo en el documento. La app usa el de Apariencia."), muestras);
    auto* hecho = p->fila(QStringLiteral("«Hecho con Quilvano» en el informe"), QString(),
                          Enlace::interruptor(a, &Ajustes::Datos::hechoConQuilvano));
    // The switch refreshes itself; this second listener changes the row's explanation, which
    // depends on the same setting.
    Enlace::seguir(a, hecho, [hecho, &a] {
        hecho->detalle()->setTexto(a.d().hechoConQuilvano ? QStringLiteral("Encendido: sale al pie, junto a tus datos.")
                                                          : QStringLiteral("Apagado: el documento es tuyo."));
    });
    return p;
}

} // namespace Paginas
