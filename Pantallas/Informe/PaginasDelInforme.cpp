#include "Pantallas/Informe/PaginasDelInforme.h"

#include "Pantallas/Informe/Contenidos.h"

namespace Informe {

Opciones Opciones::de(const Ajustes::Datos& ajustes)
{
    Opciones o;
    o.paraQuien = ajustes.informeParaQuien;
    o.anexo = ajustes.seccionesDelInforme.contains(QStringLiteral("Anexo ISO"));
    o.firma = ajustes.conFirma;
    return o;
}

QStringList paginasDelInforme(Trabajo trabajo, const QStringList& secciones, bool hayCotizacion, bool anexo)
{
    if (trabajo != Trabajo::acondicionamiento) {
        QStringList nombres{QStringLiteral("Portada"), QStringLiteral("Resultado"), QStringLiteral("Curva")};
        if (hayCotizacion)
            nombres << QStringLiteral("Cotización");
        nombres << QStringLiteral("Anexo Pro");
        return nombres;
    }
    QStringList nombres;
    for (const QString& nombre : {QStringLiteral("Portada"), QStringLiteral("Resumen"), QStringLiteral("Plano"),
                                  QStringLiteral("Mediciones"), QStringLiteral("Propuesta"), QStringLiteral("Cotización")})
        if (secciones.contains(nombre))
            nombres << nombre;
    if (anexo)
        nombres << QStringLiteral("Anexo ISO");
    return nombres;
}

PaginaDelInforme pagina(std::shared_ptr<const EntradaDelInforme> entrada, const QString& nombre, int numero,
                        int total, bool tecnico, bool firma)
{
    PaginaDelInforme p;
    p.proyecto = entrada->proyecto.nombre;
    if (entrada->cotizacion)
        p.folio = entrada->cotizacion->folio;
    p.datos = entrada->marca();
    p.nombre = nombre;
    p.numero = numero;
    p.total = total;
    p.tecnico = tecnico;
    p.contenido = [entrada, nombre, tecnico, firma](QPainter& pintor, const QRectF& area, const PaginaDelInforme& pg) {
        Columna columna(pintor, area);
        Contenidos::Hoja h{columna, *entrada, pg, tecnico, firma};
        using namespace Contenidos;
        if (nombre == QStringLiteral("Portada"))
            portada(h);
        else if (nombre == QStringLiteral("Resumen"))
            resumen(h);
        else if (nombre == QStringLiteral("Plano"))
            plano(h);
        else if (nombre == QStringLiteral("Mediciones"))
            mediciones(h);
        else if (nombre == QStringLiteral("Propuesta"))
            propuesta(h);
        else if (nombre == QStringLiteral("Cotización"))
            cotizacion(h);
        else if (nombre == QStringLiteral("Resultado") || nombre == QStringLiteral("Curva")
                 || nombre == QStringLiteral("Anexo Pro")) {
            pro(h, nombre);
            // With a quotation on offer the signature goes on the quotation page.
            if (nombre == QStringLiteral("Resultado") && !entrada->cotizacion && firma)
                Contenidos::firma(h);
        } else if (nombre == QStringLiteral("Anexo ISO"))
            anexoISO(h);
        else
            acta(h);
    };
    return p;
}

std::vector<Pagina> paginas(std::shared_ptr<const EntradaDelInforme> entrada, const QStringList& nombres,
                            const Opciones& opciones)
{
    std::vector<Pagina> lista;
    const int total = int(nombres.size());
    for (int i = 0; i < total; ++i) {
        const PaginaDelInforme p = pagina(entrada, nombres[i], i + 1, total, opciones.tecnico(), opciones.firma);
        lista.push_back([p](QPainter& pintor, QSizeF tamano) { p.dibujar(pintor, tamano); });
    }
    return lista;
}

QByteArray documento(const EntradaDelInforme& entrada, const Opciones& opciones)
{
    auto compartida = std::make_shared<const EntradaDelInforme>(entrada);
    const QStringList nombres = paginasDelInforme(entrada.proyecto.trabajo, entrada.ajustes.seccionesDelInforme,
                                                  entrada.cotizacion.has_value(), opciones.anexo);
    return renderizar(paginas(compartida, nombres, opciones), entrada.ajustes.papel);
}

QByteArray documento(const EntradaDelInforme& entrada)
{
    return documento(entrada, Opciones::de(entrada.ajustes));
}

QByteArray acta(const EntradaDelInforme& entrada)
{
    Opciones opciones = Opciones::de(entrada.ajustes);
    opciones.paraQuien = QStringLiteral("Cliente");
    return renderizar(paginas(std::make_shared<const EntradaDelInforme>(entrada), {QStringLiteral("Acta")}, opciones),
                      entrada.ajustes.papel);
}

} // namespace Informe
