// A number typed the way one language writes it, in every kind of number field and in
// each interface language: one value, held and shown as held, or one refusal that says why
// in the person's words. The money, quantity and exchange-rate fields are those of the
// outputs screens, typed into as a person does; the length is the room's height in the
// inspector; the labour and the catalogue price are the settings' fields; the add-line
// prompt is its reader.

#include "Fixtura.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Ajustes/Paginas.h"
#include "Pantallas/Catalogo/FilaDeCatalogo.h"
#include "Pantallas/Comun/Pedidos.h"
#include "Pantallas/Inspector/Secciones.h"
#include "Pantallas/Salidas/FilaDePartida.h"
#include "Pantallas/Salidas/InspectorSalidas.h"
#include "Pantallas/Salidas/LienzoSalidas.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QLineEdit>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

// Replaces a field's text through key events, so the widget's own editing and commit code runs as
// it does for a person. The final Return commits. The commit may change the model and the widgets
// around the field, so a caller has to decide whether its pointers still hold afterwards.
void teclear(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    campo->selectAll();
    // Deletes the selected text explicitly because an empty `texto` sends no keys: without this,
    // the rows that type nothing would commit the old value instead of an empty field.
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

// Writes a value the same way in every interface language, since QString::number ignores the
// locale: that is why the German rows also expect "3.2" for the stored part. Twelve significant
// digits hide binary rounding and keep 1250 as "1250", with no exponent at the sizes these fields
// accept.
QString cifra(double valor)
{
    return QString::number(valor, 'g', 12);
}

// What a field did with a typed text: what the model holds, when it changed, and what the
// field shows then; else what the field says.
QString resultado(std::optional<double> antes, std::optional<double> despues, const QString& mensaje,
                  const QString& mostrado)
{
    // A change in the model wins over any message. Typing the value already held counts as no
    // change, so the starting values must differ from every value a row expects to be stored: the
    // fixtures start at quantity 2, price 7, exchange rate 17 and height 3, while the rows store
    // 3.2, 1.5, 12.5 or 1250.
    if (despues && despues != antes)
        return cifra(*despues) + QStringLiteral(" · ") + mostrado;
    // No row expects "(nada)", so a field that refuses a text without saying why fails the test.
    return mensaje.isEmpty() ? QStringLiteral("(nada)") : mensaje;
}

// Finds the row showing line "a", the only line the fixtures here put in the quotation, or returns
// null. Callers ask again after each commit instead of keeping the pointer, because the sheet may
// have rebuilt its rows by then.
FilaDePartida* filaDe(LienzoSalidas& lienzo)
{
    for (FilaDePartida* f : lienzo.filas())
        if (f->partida().id == QLatin1String("a"))
            return f;
    return nullptr;
}

// Reads one number of line "a" from the model, not from the widgets; the member pointer chooses
// between quantity and unit price. Without a project, a quotation or that line it gives nullopt,
// which `resultado` never reports as a stored value.
std::optional<double> partidaGuardada(const EstudioFacade& e, double Cotizacion::Partida::*valor)
{
    if (const Proyecto* p = e.proyecto(); p && p->cotizacion)
        for (const Cotizacion::Partida& x : p->cotizacion->partidas)
            if (x.id == QLatin1String("a"))
                return x.*valor;
    return std::nullopt;
}

// Types into the sheet's quantity or unit price and reports the outcome. The value is read from
// the model before and after, the message right after the commit, and the shown text only once the
// sheet has had time to refresh.
QString enLaHoja(const QString& texto, bool precio)
{
    EstudioFacade e;
    e.abrir(Fixtura::conCotizacion({Fixtura::partida("a", 2, 7)}), std::nullopt);
    LienzoSalidas lienzo(e);
    lienzo.show();
    // When a helper cannot reach its widget it returns a text in parentheses. No row expects one,
    // so the case fails at the final comparison with the reason in its output, instead of
    // dereferencing null here.
    FilaDePartida* fila = filaDe(lienzo);
    if (!fila)
        return QStringLiteral("(sin fila)");
    // Both members are doubles of `Partida`, so one pointer type serves either, and the readings
    // before and after are sure to look at the same number.
    const auto miembro = precio ? &Cotizacion::Partida::unitario : &Cotizacion::Partida::cantidad;
    const std::optional<double> antes = partidaGuardada(e, miembro);
    QString mensaje;
    if (!precio) {
        teclear(fila->campoDeCantidad()->edicion(), texto);
        // The row is looked up again before its message is read, since the commit may have
        // replaced it. If it is gone, the message stays empty and the later lookup decides the
        // result.
        if ((fila = filaDe(lienzo)))
            mensaje = fila->campoDeCantidad()->mensaje();
    } else {
        // Unlike the quantity, the price is a label until it is double-clicked, so its editor
        // exists only after this. The click goes to the text inside the price widget, the same
        // text that is read at the end as what the sheet shows.
        QTest::mouseDClick(fila->precio()->findChild<Texto*>(), Qt::LeftButton);
        if (!fila->editor())
            return QStringLiteral("(sin editor)");
        teclear(fila->editor(), texto);
        // The price editor gives its refusal as a tooltip. It counts only while the editor is
        // still open and marked invalid, so neither a closed editor nor a tooltip with another
        // purpose is taken for a refusal.
        if ((fila = filaDe(lienzo)))
            mensaje = fila->editor() && fila->invalido() ? fila->editor()->toolTip() : QString();
    }
    // The sheet shows the line again once the model has said it changed.
    QTest::qWait(100);
    // Looked up once more because event processing during the wait may have rebuilt the rows,
    // which would leave the earlier pointer dangling.
    fila = filaDe(lienzo);
    if (!fila)
        return QStringLiteral("(sin fila)");
    // The price is read from its label, which formats it as money, and the quantity from its
    // field. A typed "1.250,00" therefore gives "1250 · $1,250" for the price and "1250 · 1250"
    // for the quantity.
    const QString mostrado = precio ? fila->precio()->findChild<Texto*>()->text() : fila->campoDeCantidad()->textoMostrado();
    return resultado(antes, partidaGuardada(e, miembro), mensaje, mostrado);
}

// Types into the exchange rate of the quotation's inspector section. The expected refusals name
// USD, so the fixture's MXN quotation is switched first, and its rate is set to 17 as a known
// starting value. Both changes come before the section is built, because it is built from the
// project as it stands at that moment.
QString enElTipoDeCambio(const QString& texto)
{
    EstudioFacade e;
    e.abrir(Fixtura::conCotizacion({Fixtura::partida("a", 2, 7)}), std::nullopt);
    e.cambiarMonedaDeCotizacion(QStringLiteral("USD"));
    e.cambiarTipoDeCambio(17);
    // The section is owned here and declared after the facade, so it is destroyed first, while the
    // facade it was given still exists. The other helpers keep the same order: model first,
    // widgets after.
    std::unique_ptr<QWidget> s(Salidas::secciones(e, *e.proyecto()));
    s->show();
    auto* tipo = s->findChild<CampoNumerico*>(QStringLiteral("tipoDeCambio"));
    if (!tipo)
        return QStringLiteral("(sin campo)");
    // Asks the facade for the project on each call, so the second reading sees what the commit
    // stored. It dereferences the quotation unchecked, which holds because `conCotizacion` always
    // sets one.
    const auto leido = [&e] { return e.proyecto()->cotizacion->tipoDeCambio; };
    const std::optional<double> antes = leido();
    teclear(tipo->edicion(), texto);
    // The same field is read after the commit, without a new lookup as on the sheet, so this
    // relies on the section keeping its field when the rate changes.
    return resultado(antes, leido(), tipo->mensaje(), tipo->textoMostrado());
}

// Types into the room height, which starts at the 3 m `Fixtura::proyecto` gives it. With limits of
// 2 and 20 m, "3,2" is stored as 3.2 and "1,5" is refused by range, yet "1.500" is refused as
// ambiguous although neither 1.5 nor 1500 would fit.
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
    // Gives nullopt if the project is no longer open, so `resultado` falls back to the message
    // instead of this reading through a null pointer.
    const auto leido = [&e]() -> std::optional<double> {
        return e.proyecto() ? std::optional<double>(e.proyecto()->recinto().alto) : std::nullopt;
    };
    const std::optional<double> antes = leido();
    teclear(alto->edicion(), texto);
    return resultado(antes, leido(), alto->mensaje(), alto->textoMostrado());
}

// The settings' labour field, on its page.
QString enLaManoDeObra(const QString& texto)
{
    // Emptied before loading, so a value left by an earlier row cannot become the starting one:
    // typing 1250 over a stored 1250 would look like no change. This clears whatever preferences
    // QSettings points at, so it must run only after `Fixtura::preparar` has redirected them in
    // `initTestCase`.
    QSettings().clear();
    const std::unique_ptr<Ajustes> ajustes = Ajustes::cargar();
    AjustesFacade modelo(*ajustes);
    std::unique_ptr<QWidget> pagina(Paginas::cotizacion(modelo));
    pagina->show();
    auto* campo = pagina->findChild<CampoNumerico*>(QStringLiteral("manoDeObraPorDia"));
    if (!campo)
        return QStringLiteral("(sin campo)");
    // Copied as a number before typing, and compared with the settings object itself rather than
    // with the facade, so the result shows that the typed value got through the facade to the
    // settings.
    const double antes = ajustes->d().manoDeObraPorDia;
    teclear(campo->edicion(), texto);
    return resultado(antes, ajustes->d().manoDeObraPorDia, campo->mensaje(), campo->textoMostrado());
}

// A factory material's own price, in its catalogue row.
QString enElCatalogo(const QString& texto)
{
    // Cleared for the same reason as in `enLaManoDeObra`: an own price kept from an earlier row
    // would replace the factory price as the starting value.
    QSettings().clear();
    const std::unique_ptr<Ajustes> ajustes = Ajustes::cargar();
    AjustesFacade modelo(*ajustes);
    const std::optional<Material> panel = Catalogo::material(QStringLiteral("panel-50"));
    if (!panel)
        return QStringLiteral("(sin material)");
    FilaDeCatalogo fila(modelo, *panel);
    fila.show();
    CampoNumerico* campo = fila.precio();
    // The price in force: the person's own one if the settings hold an entry for this material,
    // else the factory one. Before typing there is no entry, so the factory price is the baseline;
    // after "12,50" the entry holds 12.5 and the result is "12.5 · 12.5". An own price equal to
    // the factory one would read as no change.
    const auto leido = [&]() -> std::optional<double> {
        const auto& propios = ajustes->d().preciosPropios;
        const auto it = propios.find(QStringLiteral("panel-50"));
        return it == propios.end() ? std::optional<double>(panel->precio) : std::optional<double>(it->second.precio);
    };
    const std::optional<double> antes = leido();
    teclear(campo->edicion(), texto);
    return resultado(antes, leido(), campo->mensaje(), campo->textoMostrado());
}

// Calls the prompt's reader directly, with no widget. The concept is fixed and the number not
// under test gets a valid value, "1" for the quantity or "10" for the price, so a refusal can only
// come from `texto`.
QString enElPedido(const QString& texto, bool precio)
{
    const auto leida = precio ? Pedidos::leerPartida(QStringLiteral("Flete"), QStringLiteral("1"), {}, texto)
                              : Pedidos::leerPartida(QStringLiteral("Flete"), texto, {}, QStringLiteral("10"));
    if (const auto* p = std::get_if<Pedidos::Partida>(&leida))
        return cifra(precio ? p->unitario : p->cantidad);
    // What is not a line has to be the refusal text; `std::get` would throw if the reader ever
    // returned a third kind of result.
    return std::get<QString>(leida);
}

} // namespace

// Runs a single data-driven test: the `_data` slot makes one row per table entry and language, and
// the test slot picks the helper by the field's name. The temporary folder is a member so that it
// lasts through every row; it is deleted with the object, and the redirected preferences with it.
class PruebaCifrasPorIdioma : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    // A failed check here makes Qt Test skip the rows, so none of them runs, and clears settings,
    // without a valid folder to work in.
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Fixtura::preparar(carpeta);
    }

    // Qt Test calls this after every data row, so the translations one language put in place do
    // not carry over to the next row, which sets its own language first.
    void cleanup() { Idioma::ponerTabla({}); }

    void unaCifraSeLeeUnaSolaVez_data()
    {
        // The rows below stream their values in this order of columns, while `QFETCH` finds them
        // by name: a reordering here must be repeated there, and as all four are strings the
        // compiler would not notice a mismatch.
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Each row: a field kind and a typed text, then what each language makes of it
        // (es, en, de, pt-BR): the value stored and what the field then shows (the prompt
        // shows nothing), or what the field says. No field takes an exponent; an empty
        // field says what it takes. The room's height takes 2 to 20 m, the exchange rate
        // more than 0 and up to 1000, a quantity up to 10000000, a price up to 100000000.
        struct Fila {
            // Has to match one of the names the test slot compares with; a name it does not know
            // ends up in the prompt's price reader.
            const char* campo;
            const char* texto;
            const char* es;
            const char* en;
            const char* de;
            const char* pt;
        };
        // Three digits after a lone separator can be thousands or decimals, so "3,500" is refused
        // with both readings, the language's own first: 3500 then 3.5 in Spanish and English, 3.5
        // then 3500 in German and Portuguese. "12,50" and "1.250,00" allow one reading, so every
        // language stores the same. The "$" is accepted only by some fields: "$1,250" is ambiguous
        // as a price or a sheet quantity, but gets the range message as an exchange rate, although
        // 1.25 would fit.
        const Fila tabla[] = {
            {"cantidad", "3,500", "Puede ser 3500 o 3.5: escribe 3500 o 3.5", "This could be 3500 or 3.5: type 3500 or 3.5", "Das kann 3,5 oder 3500 sein: gib 3,5 oder 3500 ein", "Pode ser 3,5 ou 3500: digite 3,5 ou 3500"},
            {"cantidad", "3,2", "3.2 · 3.2", "3.2 · 3.2", "3.2 · 3.2", "3.2 · 3.2"},
            {"cantidad", "1,5", "1.5 · 1.5", "1.5 · 1.5", "1.5 · 1.5", "1.5 · 1.5"},
            {"cantidad", "$1,250", "Puede ser 1250 o 1.25: escribe 1250 o 1.25", "This could be 1250 or 1.25: type 1250 or 1.25", "Das kann 1,25 oder 1250 sein: gib 1,25 oder 1250 ein", "Pode ser 1,25 ou 1250: digite 1,25 ou 1250"},
            {"cantidad", "1.500", "Puede ser 1.5 o 1500: escribe 1.5 o 1500", "This could be 1.5 or 1500: type 1.5 or 1500", "Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"cantidad", "1.250,00", "1250 · 1250", "1250 · 1250", "1250 · 1250", "1250 · 1250"},
            {"cantidad", "12,50", "12.5 · 12.5", "12.5 · 12.5", "12.5 · 12.5", "12.5 · 12.5"},
            {"cantidad", "1e3", "Escribe solo el número, sin letras: 1250 o 12.5", "Type only the number, no letters: 1250 or 12.5", "Gib nur die Zahl ein, ohne Buchstaben: 1250 oder 12,5", "Digite só o número, sem letras: 1250 ou 12,5"},
            {"cantidad", "-3", "Tiene que estar entre 0 y 10000000", "It has to be between 0 and 10000000", "Es muss zwischen 0 und 10000000 liegen", "Tem que estar entre 0 e 10000000"},
            {"cantidad", "", "Tiene que estar entre 0 y 10000000", "It has to be between 0 and 10000000", "Es muss zwischen 0 und 10000000 liegen", "Tem que estar entre 0 e 10000000"},
            {"importe", "3,500", "Puede ser 3500 o 3.5: escribe 3500 o 3.5", "This could be 3500 or 3.5: type 3500 or 3.5", "Das kann 3,5 oder 3500 sein: gib 3,5 oder 3500 ein", "Pode ser 3,5 ou 3500: digite 3,5 ou 3500"},
            {"importe", "3,2", "3.2 · $3.20", "3.2 · $3.20", "3.2 · $3.20", "3.2 · $3.20"},
            {"importe", "1,5", "1.5 · $1.50", "1.5 · $1.50", "1.5 · $1.50", "1.5 · $1.50"},
            {"importe", "$1,250", "Puede ser 1250 o 1.25: escribe 1250 o 1.25", "This could be 1250 or 1.25: type 1250 or 1.25", "Das kann 1,25 oder 1250 sein: gib 1,25 oder 1250 ein", "Pode ser 1,25 ou 1250: digite 1,25 ou 1250"},
            {"importe", "1.500", "Puede ser 1.5 o 1500: escribe 1.5 o 1500", "This could be 1.5 or 1500: type 1.5 or 1500", "Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"importe", "1.250,00", "1250 · $1,250", "1250 · $1,250", "1250 · $1,250", "1250 · $1,250"},
            {"importe", "12,50", "12.5 · $12.50", "12.5 · $12.50", "12.5 · $12.50", "12.5 · $12.50"},
            {"importe", "1e3", "Escribe solo el número, sin letras: 1250 o 12.5", "Type only the number, no letters: 1250 or 12.5", "Gib nur die Zahl ein, ohne Buchstaben: 1250 oder 12,5", "Digite só o número, sem letras: 1250 ou 12,5"},
            {"importe", "-3", "Tiene que estar entre 0 y 100000000", "It has to be between 0 and 100000000", "Es muss zwischen 0 und 100000000 liegen", "Tem que estar entre 0 e 100000000"},
            {"importe", "", "Tiene que estar entre 0 y 100000000", "It has to be between 0 and 100000000", "Es muss zwischen 0 und 100000000 liegen", "Tem que estar entre 0 e 100000000"},
            {"pedido: cantidad", "3,500", "Cantidad: Puede ser 3500 o 3.5: escribe 3500 o 3.5", "Quantity: This could be 3500 or 3.5: type 3500 or 3.5", "Menge: Das kann 3,5 oder 3500 sein: gib 3,5 oder 3500 ein", "Quantidade: Pode ser 3,5 ou 3500: digite 3,5 ou 3500"},
            {"pedido: cantidad", "3,2", "3.2", "3.2", "3.2", "3.2"},
            {"pedido: cantidad", "1,5", "1.5", "1.5", "1.5", "1.5"},
            {"pedido: cantidad", "$1,250", "Hace falta un concepto, una cantidad mayor a 0 y un precio.", "An item, a quantity greater than 0 and a price are needed.", "Nötig sind ein Posten, eine Menge größer als 0 und ein Preis.", "É preciso uma descrição, uma quantidade maior que 0 e um preço."},
            {"pedido: cantidad", "1.500", "Cantidad: Puede ser 1.5 o 1500: escribe 1.5 o 1500", "Quantity: This could be 1.5 or 1500: type 1.5 or 1500", "Menge: Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Quantidade: Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"pedido: cantidad", "1.250,00", "1250", "1250", "1250", "1250"},
            {"pedido: cantidad", "12,50", "12.5", "12.5", "12.5", "12.5"},
            {"pedido: cantidad", "1e3", "Hace falta un concepto, una cantidad mayor a 0 y un precio.", "An item, a quantity greater than 0 and a price are needed.", "Nötig sind ein Posten, eine Menge größer als 0 und ein Preis.", "É preciso uma descrição, uma quantidade maior que 0 e um preço."},
            {"pedido: cantidad", "-3", "Hace falta un concepto, una cantidad mayor a 0 y un precio.", "An item, a quantity greater than 0 and a price are needed.", "Nötig sind ein Posten, eine Menge größer als 0 und ein Preis.", "É preciso uma descrição, uma quantidade maior que 0 e um preço."},
            {"pedido: cantidad", "", "Hace falta un concepto, una cantidad mayor a 0 y un precio.", "An item, a quantity greater than 0 and a price are needed.", "Nötig sind ein Posten, eine Menge größer als 0 und ein Preis.", "É preciso uma descrição, uma quantidade maior que 0 e um preço."},
            {"pedido: precio", "3,500", "Precio unitario: Puede ser 3500 o 3.5: escribe 3500 o 3.5", "Unit price: This could be 3500 or 3.5: type 3500 or 3.5", "Einzelpreis: Das kann 3,5 oder 3500 sein: gib 3,5 oder 3500 ein", "Preço unitário: Pode ser 3,5 ou 3500: digite 3,5 ou 3500"},
            {"pedido: precio", "3,2", "3.2", "3.2", "3.2", "3.2"},
            {"pedido: precio", "1,5", "1.5", "1.5", "1.5", "1.5"},
            {"pedido: precio", "$1,250", "Precio unitario: Puede ser 1250 o 1.25: escribe 1250 o 1.25", "Unit price: This could be 1250 or 1.25: type 1250 or 1.25", "Einzelpreis: Das kann 1,25 oder 1250 sein: gib 1,25 oder 1250 ein", "Preço unitário: Pode ser 1,25 ou 1250: digite 1,25 ou 1250"},
            {"pedido: precio", "1.500", "Precio unitario: Puede ser 1.5 o 1500: escribe 1.5 o 1500", "Unit price: This could be 1.5 or 1500: type 1.5 or 1500", "Einzelpreis: Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Preço unitário: Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"pedido: precio", "1.250,00", "1250", "1250", "1250", "1250"},
            {"pedido: precio", "12,50", "12.5", "12.5", "12.5", "12.5"},
            {"pedido: precio", "1e3", "Precio unitario: Escribe solo el número, sin letras: 1250 o 12.5", "Unit price: Type only the number, no letters: 1250 or 12.5", "Einzelpreis: Gib nur die Zahl ein, ohne Buchstaben: 1250 oder 12,5", "Preço unitário: Digite só o número, sem letras: 1250 ou 12,5"},
            {"pedido: precio", "-3", "Hace falta un concepto, una cantidad mayor a 0 y un precio.", "An item, a quantity greater than 0 and a price are needed.", "Nötig sind ein Posten, eine Menge größer als 0 und ein Preis.", "É preciso uma descrição, uma quantidade maior que 0 e um preço."},
            {"pedido: precio", "", "Hace falta un concepto, una cantidad mayor a 0 y un precio.", "An item, a quantity greater than 0 and a price are needed.", "Nötig sind ein Posten, eine Menge größer als 0 und ein Preis.", "É preciso uma descrição, uma quantidade maior que 0 e um preço."},
            {"tipo de cambio", "3,500", "Puede ser 3500 o 3.5: escribe 3500 o 3.5", "This could be 3500 or 3.5: type 3500 or 3.5", "Das kann 3,5 oder 3500 sein: gib 3,5 oder 3500 ein", "Pode ser 3,5 ou 3500: digite 3,5 ou 3500"},
            {"tipo de cambio", "3,2", "3.2 · 3.2000", "3.2 · 3.2000", "3.2 · 3.2000", "3.2 · 3.2000"},
            {"tipo de cambio", "1,5", "1.5 · 1.5000", "1.5 · 1.5000", "1.5 · 1.5000", "1.5 · 1.5000"},
            {"tipo de cambio", "$1,250", "Tiene que ser mayor que 0.0000 y hasta 1000.0000 USD", "It has to be greater than 0.0000 and up to 1000.0000 USD", "Es muss größer als 0,0000 und höchstens 1000,0000 USD sein", "Tem que ser maior que 0,0000 e até 1000,0000 USD"},
            {"tipo de cambio", "1.500", "Puede ser 1.5 o 1500: escribe 1.5 o 1500", "This could be 1.5 or 1500: type 1.5 or 1500", "Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"tipo de cambio", "1.250,00", "Tiene que ser mayor que 0.0000 y hasta 1000.0000 USD", "It has to be greater than 0.0000 and up to 1000.0000 USD", "Es muss größer als 0,0000 und höchstens 1000,0000 USD sein", "Tem que ser maior que 0,0000 e até 1000,0000 USD"},
            {"tipo de cambio", "12,50", "12.5 · 12.5000", "12.5 · 12.5000", "12.5 · 12.5000", "12.5 · 12.5000"},
            {"tipo de cambio", "1e3", "Tiene que ser mayor que 0.0000 y hasta 1000.0000 USD", "It has to be greater than 0.0000 and up to 1000.0000 USD", "Es muss größer als 0,0000 und höchstens 1000,0000 USD sein", "Tem que ser maior que 0,0000 e até 1000,0000 USD"},
            {"tipo de cambio", "-3", "Tiene que ser mayor que 0.0000 y hasta 1000.0000 USD", "It has to be greater than 0.0000 and up to 1000.0000 USD", "Es muss größer als 0,0000 und höchstens 1000,0000 USD sein", "Tem que ser maior que 0,0000 e até 1000,0000 USD"},
            {"tipo de cambio", "", "Tiene que ser mayor que 0.0000 y hasta 1000.0000 USD", "It has to be greater than 0.0000 and up to 1000.0000 USD", "Es muss größer als 0,0000 und höchstens 1000,0000 USD sein", "Tem que ser maior que 0,0000 e até 1000,0000 USD"},
            {"longitud", "3,500", "Puede ser 3500 o 3.5: escribe 3500 o 3.5", "This could be 3500 or 3.5: type 3500 or 3.5", "Das kann 3,5 oder 3500 sein: gib 3,5 oder 3500 ein", "Pode ser 3,5 ou 3500: digite 3,5 ou 3500"},
            {"longitud", "3,2", "3.2 · 3.20", "3.2 · 3.20", "3.2 · 3.20", "3.2 · 3.20"},
            {"longitud", "1,5", "Tiene que estar entre 2.00 y 20.00 m", "It has to be between 2.00 and 20.00 m", "Es muss zwischen 2,00 und 20,00 m liegen", "Tem que estar entre 2,00 e 20,00 m"},
            {"longitud", "$1,250", "Tiene que estar entre 2.00 y 20.00 m", "It has to be between 2.00 and 20.00 m", "Es muss zwischen 2,00 und 20,00 m liegen", "Tem que estar entre 2,00 e 20,00 m"},
            {"longitud", "1.500", "Puede ser 1.5 o 1500: escribe 1.5 o 1500", "This could be 1.5 or 1500: type 1.5 or 1500", "Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"longitud", "1.250,00", "Tiene que estar entre 2.00 y 20.00 m", "It has to be between 2.00 and 20.00 m", "Es muss zwischen 2,00 und 20,00 m liegen", "Tem que estar entre 2,00 e 20,00 m"},
            {"longitud", "12,50", "12.5 · 12.50", "12.5 · 12.50", "12.5 · 12.50", "12.5 · 12.50"},
            {"longitud", "1e3", "Tiene que estar entre 2.00 y 20.00 m", "It has to be between 2.00 and 20.00 m", "Es muss zwischen 2,00 und 20,00 m liegen", "Tem que estar entre 2,00 e 20,00 m"},
            {"longitud", "-3", "Tiene que estar entre 2.00 y 20.00 m", "It has to be between 2.00 and 20.00 m", "Es muss zwischen 2,00 und 20,00 m liegen", "Tem que estar entre 2,00 e 20,00 m"},
            {"longitud", "", "Tiene que estar entre 2.00 y 20.00 m", "It has to be between 2.00 and 20.00 m", "Es muss zwischen 2,00 und 20,00 m liegen", "Tem que estar entre 2,00 e 20,00 m"},
            {"mano de obra", "1.500", "Puede ser 1.5 o 1500: escribe 1.5 o 1500", "This could be 1.5 or 1500: type 1.5 or 1500", "Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"mano de obra", "1.250,00", "1250 · 1250", "1250 · 1250", "1250 · 1250", "1250 · 1250"},
            {"mano de obra", "12,50", "12.5 · 12.5", "12.5 · 12.5", "12.5 · 12.5", "12.5 · 12.5"},
            {"mano de obra", "1e3", "Escribe solo el número, sin letras: 1250 o 12.5", "Type only the number, no letters: 1250 or 12.5", "Gib nur die Zahl ein, ohne Buchstaben: 1250 oder 12,5", "Digite só o número, sem letras: 1250 ou 12,5"},
            {"mano de obra", "-3", "Tiene que estar entre 0 y 100000000 $", "It has to be between 0 and 100000000 $", "Es muss zwischen 0 und 100000000 $ liegen", "Tem que estar entre 0 e 100000000 $"},
            {"mano de obra", "", "Tiene que estar entre 0 y 100000000 $", "It has to be between 0 and 100000000 $", "Es muss zwischen 0 und 100000000 $ liegen", "Tem que estar entre 0 e 100000000 $"},
            {"precio del catálogo", "1.500", "Puede ser 1.5 o 1500: escribe 1.5 o 1500", "This could be 1.5 or 1500: type 1.5 or 1500", "Das kann 1500 oder 1,5 sein: gib 1500 oder 1,5 ein", "Pode ser 1500 ou 1,5: digite 1500 ou 1,5"},
            {"precio del catálogo", "1.250,00", "1250 · 1250", "1250 · 1250", "1250 · 1250", "1250 · 1250"},
            {"precio del catálogo", "12,50", "12.5 · 12.5", "12.5 · 12.5", "12.5 · 12.5", "12.5 · 12.5"},
            {"precio del catálogo", "1e3", "Escribe solo el número, sin letras: 1250 o 12.5", "Type only the number, no letters: 1250 or 12.5", "Gib nur die Zahl ein, ohne Buchstaben: 1250 oder 12,5", "Digite só o número, sem letras: 1250 ou 12,5"},
            {"precio del catálogo", "-3", "Tiene que estar entre 0 y 100000000 $", "It has to be between 0 and 100000000 $", "Es muss zwischen 0 und 100000000 $ liegen", "Tem que estar entre 0 e 100000000 $"},
            {"precio del catálogo", "", "Tiene que estar entre 0 y 100000000 $", "It has to be between 0 and 100000000 $", "Es muss zwischen 0 und 100000000 $ liegen", "Tem que estar entre 0 e 100000000 $"},
        };
        // Must stay in the order of `es`, `en`, `de` and `pt` in `Fila`, since the loop pairs the
        // two lists by index.
        const char* idiomas[] = {"es", "en", "de", "pt-BR"};
        for (const Fila& f : tabla) {
            const char* esperados[] = {f.es, f.en, f.de, f.pt};
            // The limit is the length of both arrays, so a new language needs a field in `Fila`,
            // an entry in each array and a new limit. The 72 entries in four languages make 288
            // rows, and each row's name joins field, text and language so that a failure can be
            // run alone. Fields, texts and expected results carry accents and are decoded as
            // UTF-8; the language codes are plain ASCII.
            for (int i = 0; i < 4; ++i)
                QTest::addRow("%s · %s · %s", f.campo, f.texto, idiomas[i])
                    << QString::fromLatin1(idiomas[i]) << QString::fromUtf8(f.campo) << QString::fromUtf8(f.texto)
                    << QString::fromUtf8(esperados[i]);
        }
    }

    void unaCifraSeLeeUnaSolaVez()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        // Set before any helper runs, so the widgets are built, and the messages worded, with this
        // language already in force.
        Idioma::ponerIdioma(idioma);
        QString obtenido;
        // The comparisons are exact, and the last branch takes "pedido: precio" without checking
        // the name. The catalogue's name is compared as a QStringLiteral because of its accent:
        // QLatin1String would read the two UTF-8 bytes of "á" as two characters and never match.
        if (campo == QLatin1String("importe"))
            obtenido = enLaHoja(texto, true);
        else if (campo == QLatin1String("cantidad"))
            obtenido = enLaHoja(texto, false);
        else if (campo == QLatin1String("tipo de cambio"))
            obtenido = enElTipoDeCambio(texto);
        else if (campo == QLatin1String("longitud"))
            obtenido = enElAlto(texto);
        else if (campo == QLatin1String("mano de obra"))
            obtenido = enLaManoDeObra(texto);
        else if (campo == QStringLiteral("precio del catálogo"))
            obtenido = enElCatalogo(texto);
        else if (campo == QLatin1String("pedido: cantidad"))
            obtenido = enElPedido(texto, false);
        else
            obtenido = enElPedido(texto, true);
        // One string holds the stored value and the shown text, or else the message, so a value
        // stored correctly but shown wrongly fails here as well.
        QCOMPARE(obtenido, esperado);
    }
};

// Provides the QApplication that the widgets in the helpers need before any of them can be
// created.
QTEST_MAIN(PruebaCifrasPorIdioma)
#include "tst_salidas_cifras_por_idioma.moc"
