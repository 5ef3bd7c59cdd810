// A number typed the way one language writes it, in every kind of number field and in
// each interface language: one value, or one refusal that says why in the person's words.
// The money, quantity and exchange-rate fields are those of the outputs screens, typed
// into as a person does; the length is the room's height in the inspector; the add-line
// prompt is its reader.

#include "Fixtura.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Comun/Pedidos.h"
#include "Pantallas/Inspector/Secciones.h"
#include "Pantallas/Salidas/FilaDePartida.h"
#include "Pantallas/Salidas/InspectorSalidas.h"
#include "Pantallas/Salidas/LienzoSalidas.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

void teclear(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

QString cifra(double valor)
{
    return QString::number(valor, 'g', 12);
}

// What a field did with a typed text: what the model holds, when it changed, else what
// the field says.
QString resultado(std::optional<double> antes, std::optional<double> despues, const QString& mensaje)
{
    if (despues && despues != antes)
        return cifra(*despues);
    return mensaje.isEmpty() ? QStringLiteral("(nada)") : mensaje;
}

std::optional<double> partidaGuardada(const EstudioFacade& e, double Cotizacion::Partida::*valor)
{
    if (const Proyecto* p = e.proyecto(); p && p->cotizacion)
        for (const Cotizacion::Partida& x : p->cotizacion->partidas)
            if (x.id == QLatin1String("a"))
                return x.*valor;
    return std::nullopt;
}

QString enLaHoja(const QString& texto, bool precio)
{
    EstudioFacade e;
    e.abrir(Fixtura::conCotizacion({Fixtura::partida("a", 2, 7)}), std::nullopt);
    LienzoSalidas lienzo(e);
    lienzo.show();
    FilaDePartida* fila = nullptr;
    for (FilaDePartida* f : lienzo.filas())
        if (f->partida().id == QLatin1String("a"))
            fila = f;
    if (!fila)
        return QStringLiteral("(sin fila)");
    const auto miembro = precio ? &Cotizacion::Partida::unitario : &Cotizacion::Partida::cantidad;
    const std::optional<double> antes = partidaGuardada(e, miembro);
    if (!precio) {
        teclear(fila->campoDeCantidad()->edicion(), texto);
        return resultado(antes, partidaGuardada(e, miembro), fila->campoDeCantidad()->mensaje());
    }
    QTest::mouseDClick(fila->precio()->findChild<Texto*>(), Qt::LeftButton);
    if (!fila->editor())
        return QStringLiteral("(sin editor)");
    teclear(fila->editor(), texto);
    const QString mensaje = fila->editor() && fila->invalido() ? fila->editor()->toolTip() : QString();
    return resultado(antes, partidaGuardada(e, miembro), mensaje);
}

QString enElTipoDeCambio(const QString& texto)
{
    EstudioFacade e;
    e.abrir(Fixtura::conCotizacion({Fixtura::partida("a", 2, 7)}), std::nullopt);
    e.cambiarMonedaDeCotizacion(QStringLiteral("USD"));
    e.cambiarTipoDeCambio(17);
    std::unique_ptr<QWidget> s(Salidas::secciones(e, *e.proyecto()));
    s->show();
    auto* tipo = s->findChild<CampoNumerico*>(QStringLiteral("tipoDeCambio"));
    if (!tipo)
        return QStringLiteral("(sin campo)");
    const auto leido = [&e] { return e.proyecto()->cotizacion->tipoDeCambio; };
    const std::optional<double> antes = leido();
    teclear(tipo->edicion(), texto);
    return resultado(antes, leido(), tipo->mensaje());
}

QString enElAlto(const QString& texto)
{
    EstudioFacade e;
    e.abrir(Fixtura::conPropuesta(), std::nullopt);
    if (!e.proyecto())
        return QStringLiteral("(sin proyecto)");
    std::unique_ptr<QWidget> bloque(Secciones::medidasDelRecinto(e.proyecto()->recinto(), false, &e));
    bloque->show();
    auto* alto = bloque->findChild<CampoNumerico*>(QStringLiteral("alto"));
    if (!alto)
        return QStringLiteral("(sin campo)");
    const auto leido = [&e]() -> std::optional<double> {
        return e.proyecto() ? std::optional<double>(e.proyecto()->recinto().alto) : std::nullopt;
    };
    const std::optional<double> antes = leido();
    teclear(alto->edicion(), texto);
    return resultado(antes, leido(), alto->mensaje());
}

QString enElPedido(const QString& texto, bool precio)
{
    const auto leida = precio ? Pedidos::leerPartida(QStringLiteral("Flete"), QStringLiteral("1"), {}, texto)
                              : Pedidos::leerPartida(QStringLiteral("Flete"), texto, {}, QStringLiteral("10"));
    if (const auto* p = std::get_if<Pedidos::Partida>(&leida))
        return cifra(precio ? p->unitario : p->cantidad);
    return std::get<QString>(leida);
}

} // namespace

class PruebaCifrasPorIdioma : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Fixtura::preparar(carpeta);
    }

    void cleanup() { Idioma::ponerTabla({}); }

    void unaCifraSeLeeUnaSolaVez_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Each row: a field kind and a typed text, then what each language makes of it
        // (es, en, de, pt-BR): the value stored, or what the field says. The room's height
        // takes 2 to 20 m, the exchange rate more than 0 and up to 1000.
        struct Fila {
            const char* campo;
            const char* texto;
            const char* es;
            const char* en;
            const char* de;
            const char* pt;
        };
        const Fila tabla[] = {
            {"importe", "3,500", "Puede ser 3500 o 3.5: escribe 3500 o 3.5", "This could be 3500 or 3.5: type 3500 or 3.5", "Das kann 3,5 oder 3500 sein: gib 3,5 oder 3500 ein", "Pode ser 3,5 ou 3500: digite 3,5 ou 3500"},
            {"importe", "3,2", "3.2", "3.2", "3.2", "3.2"},
            {"importe", "1.500", "Puede ser 1.5 o 1500: escribe 1.5 o 1500", "This could be 1.5 or 1500: type 1.5 or 1500", "Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"importe", "12,50", "12.5", "12.5", "12.5", "12.5"},
            {"importe", "1,5", "1.5", "1.5", "1.5", "1.5"},
            {"importe", "$1,250", "Puede ser 1250 o 1.25: escribe 1250 o 1.25", "This could be 1250 or 1.25: type 1250 or 1.25", "Das kann 1,25 oder 1250 sein: gib 1,25 oder 1250 ein", "Pode ser 1,25 ou 1250: digite 1,25 ou 1250"},
            {"cantidad", "3,500", "Puede ser 3500 o 3.5: escribe 3500 o 3.5", "This could be 3500 or 3.5: type 3500 or 3.5", "Das kann 3,5 oder 3500 sein: gib 3,5 oder 3500 ein", "Pode ser 3,5 ou 3500: digite 3,5 ou 3500"},
            {"cantidad", "3,2", "3.2", "3.2", "3.2", "3.2"},
            {"cantidad", "1.500", "Puede ser 1.5 o 1500: escribe 1.5 o 1500", "This could be 1.5 or 1500: type 1.5 or 1500", "Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"cantidad", "12,50", "12.5", "12.5", "12.5", "12.5"},
            {"cantidad", "1,5", "1.5", "1.5", "1.5", "1.5"},
            {"cantidad", "$1,250", "Puede ser 1250 o 1.25: escribe 1250 o 1.25", "This could be 1250 or 1.25: type 1250 or 1.25", "Das kann 1,25 oder 1250 sein: gib 1,25 oder 1250 ein", "Pode ser 1,25 ou 1250: digite 1,25 ou 1250"},
            {"longitud", "3,500", "Puede ser 3500 o 3.5: escribe 3500 o 3.5", "This could be 3500 or 3.5: type 3500 or 3.5", "Das kann 3,5 oder 3500 sein: gib 3,5 oder 3500 ein", "Pode ser 3,5 ou 3500: digite 3,5 ou 3500"},
            {"longitud", "3,2", "3.2", "3.2", "3.2", "3.2"},
            {"longitud", "1.500", "Puede ser 1.5 o 1500: escribe 1.5 o 1500", "This could be 1.5 or 1500: type 1.5 or 1500", "Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"longitud", "12,50", "12.5", "12.5", "12.5", "12.5"},
            {"longitud", "1,5", "Tiene que estar entre 2.00 y 20.00 m", "It has to be between 2.00 and 20.00 m", "Es muss zwischen 2.00 und 20.00 m liegen", "Tem que estar entre 2.00 e 20.00 m"},
            {"longitud", "$1,250", "Tiene que estar entre 2.00 y 20.00 m", "It has to be between 2.00 and 20.00 m", "Es muss zwischen 2.00 und 20.00 m liegen", "Tem que estar entre 2.00 e 20.00 m"},
            {"tipo de cambio", "3,500", "Puede ser 3500 o 3.5: escribe 3500 o 3.5", "This could be 3500 or 3.5: type 3500 or 3.5", "Das kann 3,5 oder 3500 sein: gib 3,5 oder 3500 ein", "Pode ser 3,5 ou 3500: digite 3,5 ou 3500"},
            {"tipo de cambio", "3,2", "3.2", "3.2", "3.2", "3.2"},
            {"tipo de cambio", "1.500", "Puede ser 1.5 o 1500: escribe 1.5 o 1500", "This could be 1.5 or 1500: type 1.5 or 1500", "Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"tipo de cambio", "12,50", "12.5", "12.5", "12.5", "12.5"},
            {"tipo de cambio", "1,5", "1.5", "1.5", "1.5", "1.5"},
            {"tipo de cambio", "$1,250", "Tiene que ser mayor que 0.0000 y hasta 1000.0000 USD", "It has to be greater than 0.0000 and up to 1000.0000 USD", "Es muss größer als 0.0000 und höchstens 1000.0000 USD sein", "Tem que ser maior que 0.0000 e até 1000.0000 USD"},
            {"pedido: cantidad", "3,500", "Cantidad: Puede ser 3500 o 3.5: escribe 3500 o 3.5", "Quantity: This could be 3500 or 3.5: type 3500 or 3.5", "Menge: Das kann 3,5 oder 3500 sein: gib 3,5 oder 3500 ein", "Quantidade: Pode ser 3,5 ou 3500: digite 3,5 ou 3500"},
            {"pedido: cantidad", "3,2", "3.2", "3.2", "3.2", "3.2"},
            {"pedido: cantidad", "1.500", "Cantidad: Puede ser 1.5 o 1500: escribe 1.5 o 1500", "Quantity: This could be 1.5 or 1500: type 1.5 or 1500", "Menge: Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Quantidade: Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"pedido: cantidad", "12,50", "12.5", "12.5", "12.5", "12.5"},
            {"pedido: cantidad", "1,5", "1.5", "1.5", "1.5", "1.5"},
            {"pedido: cantidad", "$1,250", "Hace falta un concepto, una cantidad mayor a 0 y un precio.", "An item, a quantity greater than 0 and a price are needed.", "Nötig sind ein Posten, eine Menge größer als 0 und ein Preis.", "É preciso uma descrição, uma quantidade maior que 0 e um preço."},
            {"pedido: precio", "3,500", "Precio unitario: Puede ser 3500 o 3.5: escribe 3500 o 3.5", "Unit price: This could be 3500 or 3.5: type 3500 or 3.5", "Einzelpreis: Das kann 3,5 oder 3500 sein: gib 3,5 oder 3500 ein", "Preço unitário: Pode ser 3,5 ou 3500: digite 3,5 ou 3500"},
            {"pedido: precio", "3,2", "3.2", "3.2", "3.2", "3.2"},
            {"pedido: precio", "1.500", "Precio unitario: Puede ser 1.5 o 1500: escribe 1.5 o 1500", "Unit price: This could be 1.5 or 1500: type 1.5 or 1500", "Einzelpreis: Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Preço unitário: Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"pedido: precio", "12,50", "12.5", "12.5", "12.5", "12.5"},
            {"pedido: precio", "1,5", "1.5", "1.5", "1.5", "1.5"},
            {"pedido: precio", "$1,250", "Precio unitario: Puede ser 1250 o 1.25: escribe 1250 o 1.25", "Unit price: This could be 1250 or 1.25: type 1250 or 1.25", "Einzelpreis: Das kann 1,25 oder 1250 sein: gib 1,25 oder 1250 ein", "Preço unitário: Pode ser 1,25 ou 1250: digite 1,25 ou 1250"},
        };
        const char* idiomas[] = {"es", "en", "de", "pt-BR"};
        for (const Fila& f : tabla) {
            const char* esperados[] = {f.es, f.en, f.de, f.pt};
            for (int i = 0; i < 4; ++i)
                QTest::addRow("%s · %s · %s", f.campo, f.texto, idiomas[i])
                    << QString::fromLatin1(idiomas[i]) << QString::fromLatin1(f.campo) << QString::fromUtf8(f.texto)
                    << QString::fromUtf8(esperados[i]);
        }
    }

    void unaCifraSeLeeUnaSolaVez()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        Idioma::ponerIdioma(idioma);
        QString obtenido;
        if (campo == QLatin1String("importe"))
            obtenido = enLaHoja(texto, true);
        else if (campo == QLatin1String("cantidad"))
            obtenido = enLaHoja(texto, false);
        else if (campo == QLatin1String("tipo de cambio"))
            obtenido = enElTipoDeCambio(texto);
        else if (campo == QLatin1String("longitud"))
            obtenido = enElAlto(texto);
        else if (campo == QLatin1String("pedido: cantidad"))
            obtenido = enElPedido(texto, false);
        else
            obtenido = enElPedido(texto, true);
        QCOMPARE(obtenido, esperado);
    }
};

QTEST_MAIN(PruebaCifrasPorIdioma)
#include "tst_salidas_cifras_por_idioma.moc"
