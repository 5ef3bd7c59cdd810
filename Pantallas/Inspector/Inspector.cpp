#include "Pantallas/Inspector/Inspector.h"

#include "Pantallas/Diseno/SeccionesDeDiseno.h"
#include "Pantallas/Inspector/Secciones.h"
#include "Pantallas/Salidas/InspectorSalidas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Fichas.h"
#include "Dominio/Comun/Idioma.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMetaMethod>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using Seccion = Contenido::Seccion;
using Que = AccionDelPie::Que;

Inspector::Inspector(EstudioFacade& modelo, QWidget* padre)
    : QWidget(padre)
    , modelo_(modelo)
{
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(0);
    desplazable_ = new QScrollArea(this);
    desplazable_->setFrameShape(QFrame::NoFrame);
    desplazable_->setWidgetResizable(true);
    desplazable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable_->viewport()->setAutoFillBackground(false);
    columna_->addWidget(desplazable_, 1);

    // Every section may read any property, so any change of the model or the settings
    // rebuilds; the rebuild is coalesced into one per turn of the event loop.
    const QMetaMethod programa = metaObject()->method(metaObject()->indexOfSlot("programar()"));
    for (QObject* fuente : {static_cast<QObject*>(&modelo_), static_cast<QObject*>(&Ajustes::compartidos())}) {
        const QMetaObject* meta = fuente->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(fuente, meta->method(i), this, programa);
    }
    connect(&Gesto::compartido(), &Gesto::terminado, this, &Inspector::programar);
    reconstruir();
}

void Inspector::programar()
{
    if (programado_)
        return;
    programado_ = true;
    QMetaObject::invokeMethod(this, [this] {
        // A knob being dragged stays under the pointer; the rebuild follows its release.
        if (programado_ && Gesto::compartido().enCurso())
            programado_ = false;
        else if (programado_)
            reconstruir();
    }, Qt::QueuedConnection);
}

void Inspector::reconstruir()
{
    programado_ = false;
    const EstadoDelInspector estado = EstadoDelInspector::de(modelo_);
    contenido_ = contenido(estado);
    pie_ = pie(estado);

    auto* hoja = new QWidget;
    auto* pila = new QVBoxLayout(hoja);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);
    if (QWidget* s = seccion(contenido_, modelo_.proyecto()))
        pila->addWidget(s);
    pila->addStretch(1);
    const int desplazado = desplazable_->verticalScrollBar()->value();
    if (QWidget* vieja = desplazable_->takeWidget())
        vieja->deleteLater();
    desplazable_->setWidget(hoja);
    hoja->setAutoFillBackground(false);  // the panel paints its own background
    desplazable_->verticalScrollBar()->setValue(desplazado);

    if (pieArea_) {
        columna_->removeWidget(pieArea_);
        pieArea_->hide();
        pieArea_->deleteLater();
        pieArea_ = nullptr;
    }
    if (!pie_.vacio())
        pieArea_ = construirPie(pie_);
    else if (pie_.ajeno && modelo_.vista() == Vista::diseno && modelo_.proyecto())
        pieArea_ = SeccionesDeDiseno::pie(modelo_);
    else if (pie_.ajeno && modelo_.vista() == Vista::salidas) {
        if (QWidget* propio = Salidas::pie(modelo_)) {
            pieArea_ = new QWidget(this);
            pieArea_->setObjectName(QStringLiteral("pie"));
            auto* margen = new QVBoxLayout(pieArea_);
            margen->setContentsMargins(13, 12, 13, 12);
            margen->addWidget(propio);
        }
    }
    if (pieArea_)
        columna_->addWidget(pieArea_);
}

QWidget* Inspector::seccion(const Contenido& c, const Proyecto* proyecto)
{
    if (!proyecto)
        return Secciones::sinProyecto();
    switch (c.seccion) {
    case Seccion::sinProyecto: return Secciones::sinProyecto();
    case Seccion::bocina: return Secciones::bocina(modelo_, *proyecto, c.letra);
    case Seccion::superficies: return Secciones::superficies(modelo_, *proyecto);
    case Seccion::plan: return Secciones::plan(modelo_, *proyecto);
    case Seccion::posicion: return Secciones::posicion(modelo_, *proyecto, c.numero);
    case Seccion::recienAbierto: return Secciones::recienAbierto(*proyecto);
    case Seccion::trazando: return Secciones::trazando(modelo_, modelo_.trazo().value_or(std::vector<Punto>{}));
    case Seccion::alSoltar: return Secciones::alSoltar(modelo_, *proyecto);
    case Seccion::resumen: return Secciones::resumen(*proyecto);
    case Seccion::abertura: return Secciones::abertura(modelo_, *proyecto, c.nueva, c.id);
    case Seccion::analisis: return Secciones::analisis(modelo_, *proyecto);
    case Seccion::diseno: return SeccionesDeDiseno::diseno(modelo_, *proyecto);
    case Seccion::salidas: return Salidas::secciones(modelo_, *proyecto);
    case Seccion::ruido: return Secciones::ruido(modelo_, *proyecto);
    case Seccion::comoSeEligieron: return Secciones::comoSeEligieron(modelo_, *proyecto);
    case Seccion::geometria: return Secciones::geometria(modelo_, *proyecto);
    case Seccion::punto: return Secciones::punto(modelo_, *proyecto, c.numero);
    case Seccion::cota: return Secciones::cota(*proyecto, c.id, c.punta);
    case Seccion::posiciones: return Secciones::posiciones(modelo_, *proyecto);
    }
    return nullptr;
}

QWidget* Inspector::construirPie(const Pie& p)
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("pie"));
    auto* pila = new QVBoxLayout(area);
    pila->setContentsMargins(13, 12, 13, 12);
    pila->setSpacing(8);
    if (p.escuchando) {
        const double total = Ajustes::compartidos().d().segundosDeRuido;
        auto* renglon = new QHBoxLayout;
        auto* izquierda = new Texto(QStringLiteral("Escuchando · no toques nada"), 11.5);
        izquierda->setColor(Fichas::texto2());
        auto* derecha = new Texto(QString::asprintf("%.0f de %.0f s", *p.escuchando * total, total), 11);
        renglon->addWidget(izquierda);
        renglon->addStretch(1);
        renglon->addWidget(derecha);
        pila->addLayout(renglon);
        pila->addWidget(new BarraDeAvance(*p.escuchando));
    }
    if (!p.aviso.isEmpty()) {
        auto* aviso = new Texto(p.aviso, 11.5);
        aviso->setColor(Fichas::ambar());
        aviso->setWordWrap(true);
        aviso->setAlignment(Qt::AlignHCenter);
        pila->addWidget(aviso);
    }
    for (const AccionDelPie& a : p.botones) {
        auto* b = new Boton(a.titulo, a.estilo, Boton::Talla::s);
        b->setAncho(Boton::estirar);
        b->setActivo(a.activo);
        if (!a.icono.isEmpty())
            b->setIcono(a.icono);
        connect(b, &Boton::pulsado, this, [this, a] { actuar(a); });
        pila->addWidget(b);
    }
    return area;
}

void Inspector::actuar(const AccionDelPie& accion)
{
    const EstudioFacade::Seleccion sel = modelo_.seleccion();
    switch (accion.que) {
    case Que::empezarPorLasMedidas: modelo_.empezarPorLasMedidas(); break;
    case Que::deshacer: modelo_.deshacer(); break;
    case Que::soltarAbertura: {
        const auto punto = modelo_.cursor() ? modelo_.cursor() : modelo_.ultimoCursor();
        if (punto)
            modelo_.soltarAbertura(*punto);
        break;
    }
    case Que::planearLaMedicion: modelo_.planearLaMedicion(); break;
    case Que::medirRuido: modelo_.empezarRuido(RuidoDeFondo::Condicion::conClima); break;
    case Que::seguirConElPlan:
        modelo_.ponerMostrandoRuido(false);
        modelo_.seguirConLaToma();
        break;
    case Que::pararRuido: modelo_.pararRuido(); break;
    case Que::devolverPosicion: modelo_.devolverPosicion(sel.indice); break;
    case Que::verGuia: modelo_.ponerMostrandoGuia(true); break;
    case Que::aceptarPlan: modelo_.aceptarPlan(); break;
    case Que::proponerPosiciones: modelo_.proponerPosiciones(); break;
    case Que::cambiarMaterial:
        if (sel.caso == EstudioFacade::Seleccion::Caso::cara)
            modelo_.ponerCaraEnCatalogo(sel.cara);
        break;
    case Que::sacarHallazgos:
        modelo_.sacarHallazgos();
        modelo_.ponerMostrandoHallazgos(true);
        break;
    case Que::volverASacarlos: modelo_.sacarHallazgos(); break;
    case Que::proponerTratamiento: modelo_.proponerTratamiento(); break;
    case Que::verModosEnPlano: Secciones::verModosEnPlano(modelo_); break;
    case Que::dejarVigente: modelo_.dejarVigente(accion.barrido); break;
    case Que::ninguna: break;
    }
}

void Inspector::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), QColor(Fichas::panel()));
    if (pieArea_) {
        const QRect r = pieArea_->geometry();
        pintor.fillRect(r, QColor(Fichas::hondo()));
        pintor.fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor(Fichas::filete()));
    }
}

void Inspector::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::PaletteChange || evento->type() == QEvent::StyleChange)
        update();
    QWidget::changeEvent(evento);
}
