#include "Dominio/Json/Sintaxis.h"

#include "Dominio/Comun/Idioma.h"

namespace Json {

namespace {

const char* texto(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::NoError: return nullptr;
    case QJsonParseError::UnterminatedObject: return "un objeto no se cierra";
    case QJsonParseError::MissingNameSeparator: return "falta «:» después de una clave";
    case QJsonParseError::UnterminatedArray: return "una lista no se cierra";
    case QJsonParseError::MissingValueSeparator: return "falta una coma entre dos valores";
    case QJsonParseError::IllegalValue: return "hay un valor que no es válido";
    case QJsonParseError::TerminationByNumber: return "el texto termina a la mitad de un número";
    case QJsonParseError::IllegalNumber: return "hay un número que no es válido";
    case QJsonParseError::IllegalEscapeSequence: return "hay una secuencia de escape que no es válida";
    case QJsonParseError::IllegalUTF8String: return "hay un texto que no es UTF-8 válido";
    case QJsonParseError::UnterminatedString: return "un texto no se cierra";
    case QJsonParseError::MissingObject: return "falta el objeto principal";
    case QJsonParseError::DeepNesting: return "tiene demasiados niveles anidados";
    case QJsonParseError::DocumentTooLarge: return "es demasiado grande";
    case QJsonParseError::GarbageAtEnd: return "sobra texto después del final";
    }
    return "no se puede leer";
}

} // namespace

QString motivoDeSintaxis(QJsonParseError::ParseError error)
{
    const char* motivo = texto(error);
    return motivo ? Idioma::traducir(QString::fromUtf8(motivo)) : QString();
}

} // namespace Json
