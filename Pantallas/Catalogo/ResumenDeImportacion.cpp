/*
 * Lays out the result of reading a price list as a card and turns its buttons into calls on the
 * facade. The constructor builds everything once from `importacion`, top to bottom: prices to
 * store, unmatched keys, refused lines, then the buttons. It keeps no reference to the reading,
 * but the button and close handlers hold the facade by reference, so the facade must outlive the
 * card. The handlers only call the facade; they do not close the card themselves.
 */
#include "Pantallas/Catalogo/ResumenDeImportacion.h"

#include "Dominio/Comun/Escrito.h"
#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QVBoxLayout>

namespace {

// A file's name is the person's, but may be long: the header quotes it short.
constexpr qsizetype largoDelNombre = 40;

QString subtitulo(const AjustesFacade::Importacion& i)
{
    return Idioma::formato(QStringLiteral("De «%@». Nada se guarda hasta que lo aceptes."),
                           {Escrito::acortar(i.archivo, largoDelNombre)});
}

Texto* parrafo(const QString& texto, double puntos, QWidget* padre)
{
    auto* t = new Texto(Idioma::hecho(texto), puntos, QFont::Normal, padre);
    t->setWordWrap(true);
    return t;
}

} // namespace

ResumenDeImportacion::ResumenDeImportacion(AjustesFacade& facade, const AjustesFacade::Importacion& importacion,
                                           QWidget* padre)
    : TarjetaDeCatalogo(Icono::importar, QStringLiteral("Importar la lista de precios"), subtitulo(importacion), 560, padre)
{
    setObjectName(QStringLiteral("resumenDeImportacion"));
    // Closing the card takes the same route as the cancel button, so the pending import is dropped
    // either way.
    alCerrar = [&facade] { facade.cancelarImportacion(); };
    const ListaDePrecios::Lectura& l = importacion.lectura;

    auto* caja = new QWidget(this);
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(18, 16, 18, 18);
    columna->setSpacing(8);
    cuerpo()->addWidget(caja);

    columna->addWidget(parrafo(Idioma::contar(l.lineas, QStringLiteral("Se guardará 1 precio como tuyo, con la fecha de este mes."),
                                              QStringLiteral("Se guardarán %lld precios como tuyos, con la fecha de este mes.")),
                               12, caja));
    // The sentence takes its number from `sinCasar` and its keys from `primerasSinCasar`; with a
    // count of zero no paragraph is added.
    const QString claves = l.primerasSinCasar.join(QStringLiteral(", "));
    if (l.sinCasar == 1)
        columna->addWidget(parrafo(Idioma::traducir(QStringLiteral(" No casó 1 clave: %1.")).arg(claves).trimmed(), 12, caja));
    else if (l.sinCasar > 1)
        columna->addWidget(parrafo(Idioma::traducir(QStringLiteral(" No casaron %1 claves: %2."))
                                       .arg(QString::number(l.sinCasar), claves)
                                       .trimmed(),
                                   12, caja));
    if (l.rechazadas > 0) {
        columna->addSpacing(4);
        columna->addWidget(new Versalitas(Idioma::contar(l.rechazadas, QStringLiteral("No se importa 1 línea"),
                                                         QStringLiteral("No se importan %lld líneas")),
                                          8.5, caja));
        // Each refused line is a tight pair, its number and quote in bold over the reason in the
        // secondary colour. The inner spacing of 1 against the column's 8 keeps the pair together.
        for (const ListaDePrecios::Rechazo& r : l.primerasRechazadas) {
            auto* linea = new QVBoxLayout;
            linea->setSpacing(1);
            auto* cual = parrafo(Idioma::formato(QStringLiteral("Línea %lld · «%@»"), {r.linea, r.cita}), 11.5, caja);
            cual->setEstilo(11.5, QFont::DemiBold);
            linea->addWidget(cual);
            auto* motivo = parrafo(r.motivo, 11, caja);
            motivo->setColor(Fichas::texto2());
            linea->addWidget(motivo);
            columna->addLayout(linea);
        }
        // `rechazadas` counts all the refusals while the list may hold only the first ones. With
        // 12 refused and 5 listed the closing line speaks of 7 more; when all are listed it is
        // left out.
        const qint64 mas = l.rechazadas - qint64(l.primerasRechazadas.size());
        if (mas > 0)
            columna->addWidget(parrafo(Idioma::contar(mas, QStringLiteral("Y 1 línea más."), QStringLiteral("Y %lld líneas más.")),
                                       11, caja));
    }

    cancelar_ = agregarBoton(QStringLiteral("Cancelar"), Inicio::Boton::Estilo::normal);
    connect(cancelar_, &::Boton::pulsado, this, [&facade] { facade.cancelarImportacion(); });
    aceptar_ = agregarBoton(Idioma::contar(l.lineas, QStringLiteral("Importar 1 precio"), QStringLiteral("Importar %lld precios")),
                            Inicio::Boton::Estilo::acento, true);
    aceptar_->setObjectName(QStringLiteral("aceptarImportacion"));
    cancelar_->setObjectName(QStringLiteral("cancelarImportacion"));
    connect(aceptar_, &::Boton::pulsado, this, [&facade] { facade.aceptarImportacion(); });
}

// Collects the `Texto` descendants in the order of the widget tree. `isVisibleTo` asks whether a
// text would show if the card did, so this also works before the card is on screen.
QStringList ResumenDeImportacion::textos() const
{
    QStringList r;
    for (const Texto* t : findChildren<Texto*>())
        if (t->isVisibleTo(this))
            r.append(t->text());
    return r;
}
