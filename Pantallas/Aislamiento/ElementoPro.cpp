// The separating element card and the two-rooms list it shares with the rooms card.

#include "Pantallas/Aislamiento/FilasPro.h"
#include "Dominio/Pasos/Nombres.h"
#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Pantallas/Aislamiento/TarjetasPro.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace TarjetasPro {

namespace {

QWidget* datosDelElemento(EstudioFacade& modelo, const Proyecto& p)
{
    const ElementoSeparador& e = *p.elemento;
    auto* b = new Bloque(p.trabajo == Trabajo::impacto ? QStringLiteral("La losa") : QStringLiteral("El muro"));
    b->contenido()->setSpacing(0);

    auto* que = new CampoDeTexto(QStringLiteral("Tabique 14 cm"));
    que->setObjectName(QStringLiteral("descripcion"));
    que->setFixedWidth(150);
    // A template's description reads in the interface's language and stays stored as its
    // key until the person writes another.
    que->setTexto(Nombres::descripcionDelElemento(e));
    // A long description reads from its start, not from where a cursor was left.
    que->edicion()->setCursorPosition(0);
    // One history entry per edit: the text is committed on Return or when the field is
    // left, and only when it differs from the stored one.
    QObject::connect(que->edicion(), &QLineEdit::editingFinished, que, [&modelo, que] {
        // The project is asked for again at commit time, because it may have been closed or have
        // lost its element since the card was built.
        const QString texto = que->texto();
        const Proyecto* actual = modelo.proyecto();
        // The order matters: the null tests protect the dereferences after them, and the one-line
        // check comes last so that it is asked only of text that really changed. Comparing with
        // the displayed description as well as the stored one is what keeps a template's key:
        // leaving an untouched field gives the translated text, which differs from the key but
        // equals what is shown, so nothing is written.
        if (!actual || !actual->elemento || actual->elemento->descripcion == texto
            || Nombres::descripcionDelElemento(*actual->elemento) == texto
            || !modelo.cabeEnUnaLinea(QStringLiteral("No se cambió el elemento"), QStringLiteral("Qué es"), texto))
            return;
        modelo.cambiarElemento(Idioma::traducir(QStringLiteral("Cambió el elemento")), [texto](ElementoSeparador& x) {
            // Text and flag change in the same edit. With the flag left set, words typed by the
            // person would still be marked as the program's own.
            x.descripcion = texto;
            x.descripcionDelPrograma = false;
        });
    });
    b->agregar(fila(QStringLiteral("Qué es"), que));
    b->agregar(new Filete);

    auto* area = new CampoNumerico(e.area, QStringLiteral("m²"), 1, 90);
    area->setObjectName(QStringLiteral("superficie"));
    area->setRango(Rangos::areaDeElemento);
    // The stored area never falls below 0.5 m², whatever the field delivers: 0.2 is stored as 0.5,
    // while 12.3 stays 12.3.
    QObject::connect(area, &CampoNumerico::valorCambiado, area, [&modelo](double v) {
        modelo.cambiarElemento(Idioma::traducir(QStringLiteral("Superficie a ")) + Formato::m2(v, 1),
                               [v](ElementoSeparador& x) { x.area = std::max(v, 0.5); });
    });
    b->agregar(fila(QStringLiteral("Superficie"), area));
    b->agregar(new Filete);

    // With layers to predict from, the mass is their sum and is shown as plain text: layers of
    // 12.5 and 30 read "42.5 kg/m²", and an empty list reads 0.0. A prediction without a wall
    // takes the other branch and gets the editable field.
    if (p.trabajo == Trabajo::prediccion && p.muro) {
        double masa = 0;
        for (const Prediccion::Capa& c : p.muro->capas)
            masa += c.masaSuperficial;
        b->agregar(new Renglon(QStringLiteral("Masa superficial"), QString::asprintf("%.1f kg/m²", masa), Fichas::texto()));
        b->agregar(new Nota(QStringLiteral("Sale de las capas: se cambia en **Capas**.")));
    } else {
        // A missing mass is shown as 0, the same value that removes it below, so the field and the
        // stored optional agree in both directions.
        auto* masa = new CampoNumerico(e.masa.value_or(0), QStringLiteral("kg/m²"), 0, 90);
        masa->setObjectName(QStringLiteral("masa"));
        // 0 takes the mass away: it is only needed to predict.
        masa->setRango(Rangos::masaSuperficial);
        QObject::connect(masa, &CampoNumerico::valorCambiado, masa, [&modelo](double v) {
            // A mass beyond a whole number's range has no whole-number title; say it as is.
            const bool entero = std::isfinite(v) && std::abs(v) < 9.0e18;
            // Converting a double outside qint64's range is undefined in C++, hence the bound of
            // 9.0e18, just under 2^63. The title drops the decimals but the stored value keeps
            // them: 149.8 is titled 149 and stored as 149.8.
            const QString titulo = entero ? Idioma::formato(QStringLiteral("Masa a %lld kg/m²"), {qint64(std::trunc(v))})
                                          : Idioma::formato(QStringLiteral("Masa a %@ kg/m²"), {QString::number(v)});
            modelo.cambiarElemento(titulo, [v](ElementoSeparador& x) {
                // Zero, negative numbers and NaN fail v > 0, and isfinite() rejects infinity. All
                // of them leave the mass empty, so a stored mass is always a positive finite
                // number.
                x.masa = v > 0 && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
            });
        });
        b->agregar(fila(QStringLiteral("Masa superficial"), masa));
        b->agregar(new Nota(QStringLiteral("La masa solo hace falta si vas a predecir con ISO 12354. Para medir no se usa.")));
    }
    return b;
}

// Shows three switches over three booleans of the element. They differ only in their texts and in
// the member they write, so a new flank needs one more row with its own pair of history titles.
QWidget* flancos(EstudioFacade& modelo, const ElementoSeparador& e)
{
    auto* b = new Bloque(QStringLiteral("Flancos"), true);
    b->contenido()->setSpacing(0);
    // Makes the change handler of one switch. The new state picks the history title and the member
    // pointer says which boolean to write: turning "Losa continua" off calls it with false, which
    // titles the entry "Losa cortada" and clears losaContinua. The titles are kept as bare char
    // pointers inside the returned handler, so they must be string literals or something else that
    // lives as long.
    const auto poner = [&modelo](const char* si, const char* no, bool ElementoSeparador::*campo) {
        return [&modelo, si, no, campo](bool v) {
            modelo.cambiarElemento(Idioma::traducir(QString::fromUtf8(v ? si : no)),
                                   [v, campo](ElementoSeparador& x) { x.*campo = v; });
        };
    };
    b->agregar(interruptor(QStringLiteral("Losa continua"), e.losaContinua,
                           poner("Losa continua", "Losa cortada", &ElementoSeparador::losaContinua)));
    b->agregar(new Filete);
    b->agregar(interruptor(QStringLiteral("Fachada continua"), e.fachadaContinua,
                           poner("Fachada continua", "Fachada cortada", &ElementoSeparador::fachadaContinua)));
    b->agregar(new Filete);
    b->agregar(interruptor(QStringLiteral("Ducto compartido"), e.ductoCompartido,
                           poner("Con ducto compartido", "Sin ducto compartido", &ElementoSeparador::ductoCompartido)));
    b->agregar(new Nota(QStringLiteral(
        "Los flancos son por dónde se cuela el sonido rodeando al elemento. Con losa y fachada continuas, el resultado "
        "medido siempre sale peor que el del elemento solo — **y eso no es culpa del elemento**.")));
    return b;
}

} // namespace

// Gives the content of one tab: 0 is the data, 1 the flanks and any other number the explanation.
// It returns nullptr when the project has no separating element, so callers must test the result.
// The widget comes without a parent; whoever places it takes it over.
QWidget* elemento(EstudioFacade& modelo, const Proyecto& p, int pestana)
{
    if (!p.elemento)
        return nullptr;
    const bool losa = p.trabajo == Trabajo::impacto;
    if (pestana == 0) {
        QWidget* datos = datosDelElemento(modelo, p);
        // A prediction stops at the element's data: the list of rooms and the notes about
        // measuring are left out.
        if (p.trabajo == Trabajo::prediccion)
            return columna({datos});
        auto* dos = new Bloque(losa ? QStringLiteral("Arriba y abajo") : QStringLiteral("Los dos recintos"), true);
        dos->contenido()->setSpacing(0);
        dos->agregar(losDos(modelo, p));
        dos->agregar(new Nota(losa ? QStringLiteral("La máquina va **arriba** y el micrófono solo **abajo**. El resultado se "
                                                    "corrige por la reverberación del cuarto de abajo.")
                                   : QStringLiteral("**Por qué importa el RT del receptor:** el número de contrato se "
                                                    "corrige por la reverberación del cuarto que recibe. Un receptor muy "
                                                    "vivo hace ver peor al muro de lo que es.")));
        return columna({datos, dos});
    }
    if (pestana == 1)
        return flancos(modelo, *p.elemento);
    auto* b = new Bloque(QStringLiteral("Qué es"), true);
    b->agregar(new Nota(losa ? QStringLiteral("La losa es lo que separa un piso del de abajo. Las pisadas la hacen vibrar y "
                                              "la vibración sale abajo como ruido: **no se aísla con paneles en el techo**, "
                                              "se aísla desde arriba, con piso flotante o alfombra.")
                             : QStringLiteral("El elemento separador es el muro entre los dos recintos. Lo que se mide es "
                                              "cuánto sonido pasa por él **y por sus flancos**: la losa, la fachada y los "
                                              "ductos que lo rodean.")));
    return b;
}

// Lists the rooms as clickable rows, closed by a note. Both elemento() and recintos() use it, so a
// change here shows in both cards. With no rooms only the note remains.
QWidget* losDos(EstudioFacade& modelo, const Proyecto& p)
{
    QWidget* w = columna();
    // The cast is unchecked. It holds because columna() installs a QVBoxLayout, and it has to
    // change if that function ever uses another layout.
    auto* c = static_cast<QVBoxLayout*>(w->layout());
    for (size_t i = 0; i < p.recintos.size(); ++i) {
        // The separator goes before every row but the first, so n rooms get n - 1 lines and none
        // hangs at either end.
        if (i > 0)
            c->addWidget(new Filete);
        const Recinto& r = p.recintos[i];
        // The role follows from the position alone: index 0 is the source or upper room and any
        // later index the receiving or lower one. Other kinds of job use the neutral word.
        const QString rol = p.trabajo == Trabajo::aislamientoAereo ? (i == 0 ? QStringLiteral("Emisor") : QStringLiteral("Receptor"))
            : p.trabajo == Trabajo::impacto                       ? (i == 0 ? QStringLiteral("Arriba") : QStringLiteral("Abajo"))
                                                                  : QStringLiteral("Recinto");
        const QString nombre = Nombres::delRecinto(p, i);
        const std::vector<double> rt = Acustica::reverberacion(r, {});
        // Averages the fourth and fifth reverberation values: 0.6 and 0.8 give "RT 0.70 s". The
        // size test guards rt[4]; a shorter list reads as 0.00 instead of going out of bounds.
        const double medio = rt.size() > 4 ? (rt[3] + rt[4]) / 2 : 0;

        // This local hides the function fila() for the rest of the loop body, so a labelled row
        // cannot be built here without qualifying the name.
        auto* fila = new Tocable;
        fila->setObjectName(QStringLiteral("recinto%1").arg(i));
        fila->setRadio(0);
        fila->setFixedHeight(44);
        // At most one row matches, and none does when the active index lies outside the list. The
        // "viendo" mark further down repeats this test, so the two must change together.
        fila->setActivo(qint64(i) == p.recintoActivo);
        fila->setFondos(Fichas::dinamico([](bool) { return Fichas::rgb(Fichas::primario().base(), 0.16); }),
                        Fichas::resalte());
        fila->disposicion()->setContentsMargins(13, 0, 13, 0);
        auto* col = new QVBoxLayout;
        col->setSpacing(1);
        // The role is translated on its own and the room's name joins it as it is. TalCual then
        // keeps the finished line from being translated again as a whole.
        QWidget* titulo = texto(TalCual{Idioma::formato(QStringLiteral("%@ · %@"), {Idioma::traducir(rol), nombre})}, 12,
                                QFont::Medium, Fichas::texto());
        // A role in another script beside a Latin name is drawn in two fonts, a point wider
        // than the label measures it.
        titulo->setContentsMargins(0, 0, 2, 0);
        col->addWidget(titulo);
        col->addWidget(texto(Formato::m3(Acustica::volumen(r), 1) + QString::asprintf(" · RT %.2f s", medio), 10.5,
                             QFont::Normal, Fichas::texto3()));
        // The names take the row's free width: a label as wide as its own measure leaves no
        // room for a line that mixes scripts, drawn a point or two wider than measured.
        fila->disposicion()->addLayout(col, 1);
        if (qint64(i) == p.recintoActivo)
            fila->disposicion()->addWidget(texto(QStringLiteral("viendo"), 10.5, QFont::Normal, Fichas::acentoTexto()));
        // The index is copied for the handler, because the loop variable is gone by the time of a
        // click. Neither the room nor the project is captured.
        const qint64 indice = qint64(i);
        QObject::connect(fila, &Pulsable::pulsado, fila, [&modelo, indice] { modelo.elegirRecinto(indice); });
        c->addWidget(fila);
    }
    c->addWidget(new Nota(QStringLiteral("Toca uno para editarlo en el plano. **Ver los dos**, en la barra de arriba, los "
                                         "enseña juntos con el elemento en medio.")));
    return w;
}

// Builds the rooms card: the shared list and, when there is a separating element, a second block
// with one row that selects it. Without an element the first block stands alone.
QWidget* recintos(EstudioFacade& modelo, const Proyecto& p)
{
    const bool losa = p.trabajo == Trabajo::impacto;
    auto* primera = new Bloque(losa ? QStringLiteral("Arriba y abajo") : QStringLiteral("Emisor y receptor"));
    primera->agregar(losDos(modelo, p));
    if (!p.elemento)
        return columna({primera});
    auto* segunda = new Bloque(losa ? QStringLiteral("Losa") : QStringLiteral("Elemento"), true);
    auto* fila = new Tocable;
    fila->setObjectName(QStringLiteral("elementoPro"));
    fila->setRadio(0);
    fila->setFondos(Fichas::dinamico([](bool) { return Fichas::rgb(Fichas::primario().base(), 0.12); }), Fichas::resalte());
    const ElementoSeparador& e = *p.elemento;
    // The area is the value, always whole; name and build-up wrap beside it.
    // The template's name and build-up read in the interface's language; the user's own as typed.
    const QString descripcion = Nombres::descripcionDelPrograma(e) ? Idioma::enMedioDeFrase(Nombres::descripcionDelElemento(e))
                                                                   : Nombres::descripcionDelElemento(e);
    // Both parts arrive in their final language, so the joined text is wrapped in TalCual to be
    // shown untouched.
    auto* renglon = new Renglon(TalCual{Idioma::formato(QStringLiteral("%@ · %@"), {Nombres::delElemento(e), descripcion})},
                                Formato::m2(e.area, 1));
    renglon->setDosLineas(true);
    fila->disposicion()->addWidget(renglon);
    // The click only changes the selection held by the facade. Nothing about the element is
    // captured, so the handler does not depend on the one it was built from.
    QObject::connect(fila, &Pulsable::pulsado, fila, [&modelo] {
        modelo.ponerSeleccion(EstudioFacade::Seleccion::de(EstudioFacade::Seleccion::Caso::elemento));
    });
    segunda->agregar(fila);
    return columna({primera, segunda});
}

} // namespace TarjetasPro
