#include "Dominio/Catalogo/TextoDeCotizacion.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Catalogo/Cotizacion.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace TextoDeCotizacion {

namespace {

const QString separador = QStringLiteral(" · ");
const QString claveDeCamara = QStringLiteral(" · cámara %lld");
const QString claveSinPrecio = QStringLiteral(" · sin precio en el catálogo");

// Every Spanish text the program writes into a quotation by itself, whole.
QStringList propios()
{
    QStringList lista{QStringLiteral("Bastidores de pino"), QStringLiteral("Herrajes y anclaje"),
                      QStringLiteral("Instalación"),        QStringLiteral("pzs"),
                      QStringLiteral("pza"),                QStringLiteral("lote"),
                      QStringLiteral("día"),                QStringLiteral("días"),
                      QStringLiteral("m²")};
    lista << Cotizacion::exclusionesEstandar();
    for (const Material& m : Catalogo::fabrica())
        lista << m.nombre;
    return lista;
}

// What an older package may hold instead of those texts: their translation in any shipped
// language, with the Spanish key it stands for; and the air gap's wording in each.
struct Reconocidos {
    QHash<QString, QString> claves;
    QList<QRegularExpression> camaras;
    QStringList sinPrecio;
};

const Reconocidos& reconocidos()
{
    // The shipped tables never change while the program runs: read once.
    static const Reconocidos r = [] {
        Reconocidos r;
        const QStringList lista = propios();
        const auto patron = [](QString formato) {
            formato.remove(0, separador.size());
            const QStringList trozos = formato.split(QStringLiteral("%lld"));
            QStringList escapados;
            for (const QString& trozo : trozos)
                escapados << QRegularExpression::escape(trozo);
            return QRegularExpression(QLatin1Char('^') + escapados.join(QStringLiteral("(\\d+)")) + QLatin1Char('$'));
        };
        r.camaras << patron(claveDeCamara);
        // English packages once wrote the air gap as a "chamber".
        r.camaras << patron(QStringLiteral(" · chamber %lld"));
        r.sinPrecio << claveSinPrecio.mid(separador.size());
        for (const QString& codigo : Idioma::localizaciones()) {
            const QHash<QString, QString> tabla = Idioma::tablaEnviada(codigo);
            for (const QString& clave : lista)
                if (const auto it = tabla.constFind(clave); it != tabla.cend() && !r.claves.contains(*it))
                    r.claves.insert(*it, clave);
            if (const auto it = tabla.constFind(claveDeCamara); it != tabla.cend() && it->startsWith(separador))
                r.camaras << patron(*it);
            if (const auto it = tabla.constFind(claveSinPrecio); it != tabla.cend() && it->startsWith(separador))
                r.sinPrecio << it->mid(separador.size());
        }
        for (const QString& clave : lista)
            r.claves.insert(clave, clave);
        return r;
    }();
    return r;
}

} // namespace

QString conceptoDeMaterial(const QString& nombre, qint64 camaraMM, bool sinPrecio)
{
    QString concepto = nombre;
    if (camaraMM >= 1)
        concepto += QString(claveDeCamara).replace(QStringLiteral("%lld"), QString::number(camaraMM));
    if (sinPrecio)
        concepto += claveSinPrecio;
    return concepto;
}

QString mostrado(const QString& guardado)
{
    const Reconocidos& r = reconocidos();
    QString texto;
    const QStringList partes = guardado.split(separador);
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const QString& parte = partes[i];
        QString dicho;
        for (const QRegularExpression& camara : r.camaras)
            if (const auto m = camara.match(parte); m.hasMatch()) {
                dicho = Idioma::formato(claveDeCamara, {m.captured(1).toLongLong()}).mid(separador.size());
                break;
            }
        if (dicho.isEmpty() && r.sinPrecio.contains(parte)) {
            const QString nota = Idioma::traducir(claveSinPrecio);
            dicho = nota.startsWith(separador) ? nota.mid(separador.size()) : nota.trimmed();
        }
        if (dicho.isEmpty()) {
            const auto clave = r.claves.constFind(parte);
            dicho = clave != r.claves.cend() ? Idioma::traducir(*clave) : parte;
        }
        texto += (i ? separador : QString()) + dicho;
    }
    return Idioma::hecho(texto);
}

bool escrita(const Cotizacion::Partida& partida)
{
    return partida.id.startsWith(QLatin1String("propia-"));
}

QString concepto(const Cotizacion::Partida& partida)
{
    if (escrita(partida))
        return Idioma::hecho(partida.concepto);
    // An own material's line: the name is the person's, what follows it the program's.
    if (partida.id.startsWith(QLatin1String("propio-"))) {
        const qsizetype corte = partida.concepto.indexOf(separador);
        if (corte < 0)
            return Idioma::hecho(partida.concepto);
        return Idioma::hecho(partida.concepto.left(corte) + separador + mostrado(partida.concepto.mid(corte + separador.size())));
    }
    return mostrado(partida.concepto);
}

QString unidad(const Cotizacion::Partida& partida)
{
    // One piece is "pza", never "pzs".
    const QString guardada =
        partida.cantidad == 1 && partida.unidad == QLatin1String("pzs") ? QStringLiteral("pza") : partida.unidad;
    return escrita(partida) ? Idioma::hecho(guardada) : mostrado(guardada);
}

QString exclusion(const Cotizacion& cotizacion, const QString& texto)
{
    const auto& escritas = cotizacion.exclusionesEscritas;
    if (std::find(escritas.begin(), escritas.end(), texto) != escritas.end())
        return Idioma::hecho(texto);
    // A quotation stored before the person's exclusions were listed: only the standard
    // ones (also as an older package wrote them, translated) are the program's.
    if (!reconocidos().claves.contains(texto))
        return Idioma::hecho(texto);
    return mostrado(texto);
}

} // namespace TextoDeCotizacion
