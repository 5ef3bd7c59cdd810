// The preview of the piece about to be dropped, and the editor of the active proposal.

#include "Pantallas/Diseno/SeccionesDeDiseno.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Extension.h"
#include "Dominio/Acustica/Piezas.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Limites.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Inspector/Piezas.h"
#include "SistemaDeDiseno/Componentes/Anillo.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Perilla.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

// A band beyond the end of either list reads as 0.00, so lists of unequal length are accepted.
// With 0.8 before and 0.65 after it gives "0.80 → 0.65".
QString deA(const std::vector<double>& antes, const std::vector<double>& despues, size_t i)
{
    return QString::asprintf("%.2f → %.2f", i < antes.size() ? antes[i] : 0.0, i < despues.size() ? despues[i] : 0.0);
}

// A row of a label, a metre field and whatever follows, 13 in and 6 above and below.
QHBoxLayout* filaDeCampos(QWidget* fila)
{
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(13, 6, 13, 6);
    h->setSpacing(10);
    return h;
}

Texto* etiqueta(const QString& texto)
{
    auto* t = new Texto(texto, 12);
    t->setColor(Fichas::texto2());
    return t;
}

CampoNumerico* campoDeMetros(double valor, const QString& nombre)
{
    auto* c = new CampoNumerico(valor, QStringLiteral("m"), 2, 70);
    c->setObjectName(nombre);
    return c;
}

} // namespace

namespace SeccionesDeDiseno {

// The speed of sound, 343 m/s, over four times the depth in metres: 50 mm of material and 50 mm of
// chamber make 0.1 m and give 857.5 Hz. A depth of zero or less gives 0 instead of a division by
// zero.
double cuartoDeOnda(double espesorMM, double camaraMM)
{
    const double fondo = (espesorMM + camaraMM) / 1000;
    return fondo > 0 ? 343 / (4 * fondo) : 0;
}

double elevacionDe(const Pieza& pieza)
{
    // Without a height of its own, a piece 1.2 m high starts at 0.6 m. One 2.6 m high would start
    // at -0.1 m, so it is held at the floor.
    return pieza.elevacion ? *pieza.elevacion : std::max(1.2 - pieza.alto / 2, 0.0);
}

// Groups by displayed name and not by material id, so ids that share a name share a row. Rows are
// created in order of first appearance and the stable sort keeps that order among ties: A, B, B, C
// gives B 2, A 1, C 1.
std::vector<std::pair<QString, int>> conteo(const std::vector<Pieza>& piezas)
{
    std::vector<std::pair<QString, int>> filas;
    for (const Pieza& p : piezas) {
        const QString nombre = Catalogo::nombre(p.material);
        auto fila = std::find_if(filas.begin(), filas.end(), [&](const auto& f) { return f.first == nombre; });
        if (fila == filas.end())
            filas.emplace_back(nombre, 1);
        else
            ++fila->second;
    }
    std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return filas;
}

AlSoltar alSoltar(const EstudioFacade& modelo)
{
    AlSoltar r;
    r.antes = modelo.prediccion();
    // Both sides start equal, so each early return below shows a drop that changes nothing: no
    // pointer position, or no place for the piece there.
    r.despues = r.antes;
    const auto cursor = modelo.cursor();
    if (!cursor)
        return r;
    const auto colocada = modelo.colocacion(modelo.piezaNueva(), *cursor);
    if (!colocada)
        return r;
    // The proposal as it would be with the piece dropped, predicted as every proposal is.
    Version conLaPieza;
    // Just the pieces are copied into a scratch proposal, so the model stays as it is. With no
    // active proposal the new piece is predicted alone.
    if (const auto v = modelo.versionActiva())
        conLaPieza.piezas = v->piezas;
    conLaPieza.piezas.push_back(*colocada);
    // In symmetric mode the mirrored piece counts too, when the model finds one; otherwise the
    // placed piece goes in by itself.
    if (modelo.simetrico())
        if (const auto espejo = modelo.simetrica(*colocada))
            conLaPieza.piezas.push_back(*espejo);
    r.despues = modelo.prediccion(conLaPieza);
    return r;
}

// Takes its figures from the model once, while building, so it must be built again for the numbers
// to follow the pointer. The column is returned without a parent and the caller has to take it.
QWidget* soltando(EstudioFacade& modelo, const Proyecto& /*proyecto*/)
{
    auto* columna = new Columna;
    columna->setObjectName(QStringLiteral("soltando"));
    const Pieza n = modelo.piezaNueva();
    auto* pieza = new Bloque(Idioma::traducir(QStringLiteral("%1 por colocar")).arg(Idioma::traducir(Pieza::nombre(n.tipo))));
    Filas filas(pieza);
    // Sizes are kept in metres and shown in centimetres: 0.6 by 1.2 reads "60 × 120 cm".
    filas.renglon(new Renglon(QStringLiteral("Medida"), QString::asprintf("%.0f × %.0f cm", n.ancho * 100, n.alto * 100)));
    filas.renglon(new Renglon(QStringLiteral("Espesor"), QString::number(n.espesorMM) + QStringLiteral(" mm")));
    filas.renglon(new Renglon(QStringLiteral("Cámara"), QString::number(n.camaraMM) + QStringLiteral(" mm"), Fichas::acentoTexto()));
    filas.renglon(new Renglon(QStringLiteral("Cubre"), Formato::m2(n.ancho * n.alto, 2)));
    if (n.tipo == Pieza::Tipo::panel) {
        auto* truco = new Nota(Idioma::traducir(QStringLiteral("Separarlo **%1 mm del muro** le gana casi una octava por "
                                                               "abajo y no cuesta material. Es el truco más barato que hay."))
                                   .arg(std::max<qint64>(n.camaraMM, 50)));
        // Suggests 50 mm at least, or the piece's own chamber when that is larger: 0 gives 50 and
        // 100 gives 100. The type is spelled out because std::max needs both arguments to have the
        // same one.
        truco->setObjectName(QStringLiteral("truco"));
        pieza->agregar(truco);
    }
    columna->agregar(pieza);

    const AlSoltar a = alSoltar(modelo);
    auto* mezcla = new Bloque(QStringLiteral("Al soltarlo, la mezcladora se mueve"), true);
    Filas otras(mezcla);
    // Bands start at 63 Hz and go up by octaves, so index 3 is 500 Hz and index 4 is 1 kHz.
    otras.renglon(new Renglon(QStringLiteral("500 Hz"), deA(a.antes, a.despues, 3)));
    otras.renglon(new Renglon(QStringLiteral("1 kHz"), deA(a.antes, a.despues, 4)));
    otras.renglon(new Renglon(QStringLiteral("Bandas dentro"),
                              QStringLiteral("%1 → %2").arg(modelo.bandasDentro(a.antes)).arg(modelo.bandasDentro(a.despues)),
                              Fichas::acentoTexto()));
    mezcla->agregar(new Nota(QStringLiteral("Se recalcula **mientras arrastras**. Enseñarlo en vivo es lo que convence "
                                            "al cliente de que no es una ocurrencia.")));
    columna->agregar(mezcla, 1);
    return columna;
}

namespace {

// Fills its fields from the piece as it is now, and each field writes back through the model. A
// range or value is set on a field before its signal is connected, so that setting it cannot reach
// the model as if the user had typed it.
QWidget* editorDePieza(EstudioFacade& modelo, const Proyecto& proyecto, const Version& version, const Pieza& p)
{
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("editorDePieza"));
    auto* pila = new QVBoxLayout(editor);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);
    // The handlers keep the id and not the piece: p belongs to the caller's copy of the proposal,
    // which is gone by the time a field changes.
    const QUuid id = p.id;
    auto cambiar = [&modelo, id](std::function<void(Pieza&)> cambio) { modelo.cambiarPieza(id, cambio); };

    // Material, among the treatment materials of the same family.
    auto* filaMaterial = new QWidget;
    filaMaterial->setFixedHeight(38);
    auto* hm = new QHBoxLayout(filaMaterial);
    hm->setContentsMargins(13, 0, 13, 0);
    QList<Opcion> opciones;
    // A material the catalogue does not find leaves the list empty, as there is no family to
    // match.
    if (const auto actual = Catalogo::material(p.material))
        for (const Material& m : Catalogo::fabrica())
            if (m.clase == Material::Clase::tratamiento && m.familiaVisible() == actual->familiaVisible())
                opciones.append({m.id, Catalogo::nombre(m.id)});
    auto* material = new Desplegable(opciones, p.material);
    material->setObjectName(QStringLiteral("material"));
    // The name is given along with the value because the piece's own material may not be among the
    // options.
    material->setValor(p.material, Catalogo::nombre(p.material));
    QObject::connect(material, &Desplegable::elegida, material, [cambiar](const QVariant& v) {
        // Copied to a string that the change captures by value, so the change does not depend on
        // the signal's argument.
        const QString clave = v.toString();
        cambiar([clave](Pieza& q) { q.material = clave; });
    });
    hm->addWidget(material);
    hm->addStretch(1);
    auto* cara = new Texto(modelo.nombreDeCara(p.cara), 11.5);
    cara->setColor(Fichas::texto2());
    hm->addWidget(cara);
    pila->addWidget(filaMaterial);
    pila->addWidget(new Filete);

    // Size: never narrower or lower than 20 cm.
    auto* filaMedida = new QWidget;
    auto* hs = filaDeCampos(filaMedida);
    auto* largo = campoDeMetros(p.ancho, QStringLiteral("largo"));
    auto* alto = campoDeMetros(p.alto, QStringLiteral("alto"));
    // Within its face: a wall's length and the room's height, a value stored before kept.
    const auto cabe = Acustica::extension(proyecto.recinto(), p.cara);
    // The limit grows to take in the stored size: on a wall 4 m long, a piece stored at 5 m keeps
    // 5 as its maximum. When the face yields no extent, the general geometry limits stand in.
    const double largoDeLaCara = cabe ? std::max(cabe->largo, p.ancho) : Geometria::extensionMaxima;
    const double altoDeLaCara = cabe ? std::max(cabe->alto, p.alto) : Geometria::alturaMaxima;
    largo->setRango(std::pair{0.2, largoDeLaCara});
    alto->setRango(std::pair{0.2, altoDeLaCara});
    // The 0.2 m floor is applied again in the change itself, so what is written to the piece
    // respects it whatever the field sends.
    QObject::connect(largo, &CampoNumerico::valorCambiado, largo,
                     [cambiar](double v) { cambiar([v](Pieza& q) { q.ancho = std::max(v, 0.2); }); });
    QObject::connect(alto, &CampoNumerico::valorCambiado, alto,
                     [cambiar](double v) { cambiar([v](Pieza& q) { q.alto = std::max(v, 0.2); }); });
    hs->addWidget(etiqueta(QStringLiteral("Largo")));
    hs->addWidget(largo);
    hs->addStretch(1);
    hs->addWidget(etiqueta(QStringLiteral("Alto")));
    hs->addWidget(alto);
    pila->addWidget(filaMedida);

    // The height above the floor is offered for panels and diffusers; other types go straight to
    // the knobs.
    if (p.tipo == Pieza::Tipo::panel || p.tipo == Pieza::Tipo::difusor) {
        const double elevacion = elevacionDe(p);
        auto* filaAltura = new QWidget;
        auto* ha = filaDeCampos(filaAltura);
        auto* desde = campoDeMetros(elevacion, QStringLiteral("desdeElPiso"));
        // The piece may rise until its top meets the top of the face: with a face of 2.6 m and a
        // piece of 1.2 m, up to 1.4 m. If it already stands higher, its present height becomes the
        // limit, so the field can still hold it.
        desde->setRango(std::pair{0.0, std::max(altoDeLaCara - p.alto, elevacion)});
        // Height has a model call of its own, unlike the size fields, which edit the piece through
        // cambiar.
        QObject::connect(desde, &CampoNumerico::valorCambiado, desde, [&modelo, id](double v) { modelo.subirPieza(id, v); });
        ha->addWidget(etiqueta(QStringLiteral("Desde el piso")));
        ha->addWidget(desde);
        ha->addStretch(1);
        // The upper edge: a piece 1.2 m high that starts at 0.6 m reaches 1.80 m.
        auto* hasta = new Texto(Idioma::formato(QStringLiteral("hasta %@"), {Formato::m(elevacion + p.alto, 2)}), 11);
        hasta->setColor(Fichas::texto3());
        ha->addWidget(hasta);
        pila->addWidget(filaAltura);
        // Takes all the proposal's pieces and the room's height, so the result can change when
        // another piece does.
        const double cantos = Acustica::cantosExpuestos(p, version.piezas, proyecto.recinto().alto);
        // A total of 0.001 m² or less counts as none; with two decimals the note would read zero.
        if (cantos > 0.001) {
            auto* nota = new Nota(Idioma::traducir(QStringLiteral("Sus cantos al aire suman **")) + Formato::m2(cantos, 2)
                                  + Idioma::traducir(QStringLiteral("** de absorción: por eso separarlas ayuda.")));
            nota->setObjectName(QStringLiteral("cantos"));
            pila->addWidget(nota);
        }
    }

    auto* perillas = new QWidget;
    auto* hp = new QHBoxLayout(perillas);
    hp->setContentsMargins(0, 6, 0, 6);
    hp->setSpacing(0);
    // Knobs work in doubles and the piece keeps whole millimetres, so the cast drops the fraction:
    // 74.6 is stored as 74. The chamber knob does the same.
    auto* espesor = new Perilla(double(p.espesorMM), 25, 300, QStringLiteral("mm"), QStringLiteral("Espesor"),
                                [cambiar](double v) { cambiar([v](Pieza& q) { q.espesorMM = qint64(v); }); });
    espesor->setObjectName(QStringLiteral("espesor"));
    auto* camara = new Perilla(double(p.camaraMM), 0, 200, QStringLiteral("mm"), QStringLiteral("Cámara"),
                               [cambiar](double v) { cambiar([v](Pieza& q) { q.camaraMM = qint64(v); }); });
    camara->setObjectName(QStringLiteral("camara"));
    hp->addWidget(espesor, 1, Qt::AlignVCenter);
    hp->addWidget(camara, 1, Qt::AlignVCenter);
    pila->addWidget(perillas);
    // The translated text is itself the format, so a translation must keep %d and %.0f in this
    // order. The UTF-8 temporary lives until the call ends, which keeps constData() valid. The
    // clamp brings the 64-bit chamber within the int that %d reads. With 50 mm of material and 100
    // mm of chamber it says 572 Hz.
    auto* onda = new Nota(QString::asprintf(
        Idioma::traducir(QStringLiteral("Con %d mm de cámara agarra hasta **%.0f Hz**, sin costar material."))
            .toUtf8()
            .constData(),
        int(std::clamp<qint64>(p.camaraMM, -1000000, 1000000)), cuartoDeOnda(double(p.espesorMM), double(p.camaraMM))));
    onda->setObjectName(QStringLiteral("cuartoDeOnda"));
    pila->addWidget(onda);
    return editor;
}

} // namespace

// The column comes back without a parent, for the caller to place. v is a local copy that lasts
// while the sections are built, so handlers must not hold references into it.
QWidget* propuesta(EstudioFacade& modelo, const Proyecto& proyecto)
{
    auto* columna = new Columna;
    columna->setObjectName(QStringLiteral("propuesta"));
    const auto v = modelo.versionActiva();
    const auto c = modelo.cobertura(v);
    auto* cobertura = new Bloque(QStringLiteral("Cobertura"));
    // Coverage comes as a fraction and the gauges run to 100, so 0.35 shows as 35. The third gauge
    // is a fixed 60, a mark to read the other two against.
    cobertura->agregar(filaDeAnillos({new Anillo(c.absorcion * 100, 100, QStringLiteral("Absorción"), acentoBase()),
                                      new Anillo(c.difusion * 100, 100, QStringLiteral("Difusión"), acentoBase()),
                                      new Anillo(60, 100, QStringLiteral("Tope"), Fichas::rojo())},
                                     4));
    columna->agregar(cobertura);

    if (const auto& elegida = modelo.piezaElegida(); elegida && v) {
        // The selected id may not belong to the active proposal; it is then not found and no
        // editor is added.
        const auto p = std::find_if(v->piezas.begin(), v->piezas.end(), [&](const Pieza& q) { return q.id == *elegida; });
        if (p != v->piezas.end()) {
            auto* bloque = new Bloque(
                Idioma::traducir(QStringLiteral("%1 · seleccionado")).arg(Idioma::traducir(Pieza::nombre(p->tipo))));
            bloque->agregar(editorDePieza(modelo, proyecto, *v, *p));
            columna->agregar(bloque);
        }
    }

    auto* piezas = new Bloque(QStringLiteral("Piezas"), true);
    // Having no active proposal and having one without pieces lead to the same hint and buttons.
    if (!v || v->piezas.empty()) {
        piezas->agregar(new Nota(QStringLiteral("Todavía no hay piezas. Elige una en la **Biblioteca** o **Pieza (B)** y "
                                                "haz clic junto a un muro.")));
        // One under the other: side by side they are wider than the card's column.
        auto* botones = new QWidget;
        auto* h = new QVBoxLayout(botones);
        h->setContentsMargins(13, 0, 13, 8);
        h->setSpacing(8);
        auto* poner = new Boton(QStringLiteral("Poner un panel"), Boton::Estilo::acento, Boton::Talla::m);
        poner->setObjectName(QStringLiteral("ponerUnPanel"));
        // This picks the piece tool and places nothing yet; the piece goes in with a later click
        // on the plan.
        QObject::connect(poner, &Boton::pulsado, poner, [&modelo] { modelo.ponerHerramienta(Herramienta::pieza); });
        auto* abrir = new Boton(QStringLiteral("Abrir la Biblioteca"), Boton::Estilo::linea, Boton::Talla::m);
        abrir->setObjectName(QStringLiteral("abrirLaBiblioteca"));
        QObject::connect(abrir, &Boton::pulsado, abrir, [&modelo] {
            // Looked up at the moment of the click, since the panels may have changed after the
            // button was built. If the library is already on the right, nothing is done.
            const auto& derechos = modelo.panelesDerechos();
            if (std::find(derechos.begin(), derechos.end(), Panel(Panel::biblioteca)) == derechos.end())
                modelo.tocar(Panel::biblioteca);
        });
        h->addWidget(poner, 0, Qt::AlignHCenter);
        h->addWidget(abrir, 0, Qt::AlignHCenter);
        piezas->agregar(botones);
    } else {
        Filas filas(piezas);
        for (const auto& [nombre, cuantas] : conteo(v->piezas))
            filas.renglon(new Renglon(nombre, QString::number(cuantas)));
    }
    columna->agregar(piezas, 1);
    return columna;
}

} // namespace SeccionesDeDiseno
