#pragma once
// Writes the stored text form of a record straight into UTF-8 bytes: two-space indentation,
// one member or element per line, "key" : value, members in ascending key order at every
// depth, the solidus escaped as "\/". Records write themselves with a static
// `escribir(Json::Escritor&, const X&)`; their `aJson` is read back from that text, so each
// record names its keys in one place.
//
// Members written out of order are put in order when their object closes; writing them in
// order saves that step. A number that is not finite throws ErrorDeEscritura.
//
// Given a `Testigo`, a writer writes no text: it tells the witness the objects, lists and
// keys a record writes, which is what comparing a document with its record needs.

#include "Dominio/Json/LecturaJson.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <cstring>
#include <deque>
#include <optional>
#include <vector>

namespace Json {

class Escritor {
public:
    // What a record writes, without its text: each object and list as it opens and closes,
    // each key, and every other value (a list of plain values, a whole JSON tree's leaves
    // included) as one.
    class Testigo {
    public:
        virtual ~Testigo() = default;
        virtual void abrir(bool esObjeto) = 0;
        virtual void cerrar() = 0;
        virtual void clave(QLatin1StringView clave) = 0;
        virtual void clave(QStringView clave) = 0;
        virtual void valor() = 0;
    };

    explicit Escritor(qsizetype reserva = 1024);
    explicit Escritor(Testigo& testigo) : testigo_(&testigo) {}

    // Inside an object every value follows its key; the key returns the writer for the value.
    // An ASCII key is kept by its address until its object closes: pass literals.
    template <qsizetype N>
    Escritor& clave(const char (&ascii)[N])
    {
        return clave(ascii, N - 1);
    }
    Escritor& clave(const char* ascii, qsizetype largo);
    Escritor& clave(QStringView clave);

    void abrirObjeto();
    void cerrarObjeto();
    void abrirLista();
    void cerrarLista();

    void nulo();
    void booleano(bool valor);
    void entero(qint64 valor);
    void entero(int valor) { entero(qint64(valor)); }
    void numero(double valor);
    // A flag or a real passed as another kind would change what the document holds.
    void booleano(qint64) = delete;
    void booleano(double) = delete;
    void entero(bool) = delete;
    void entero(double) = delete;
    void numero(bool) = delete;
    void texto(QStringView valor);
    void uuid(const QUuid& id);
    // A whole JSON tree, its members in key order.
    void valor(const QJsonValue& valor);

    void numeros(const std::vector<double>& valores);
    void numerosOpcionales(const std::vector<std::optional<double>>& valores);
    void booleanos(const std::vector<bool>& valores);
    void textos(const std::vector<QString>& valores);
    void textosOpcionales(const std::vector<std::optional<QString>>& valores);

    template <class T>
    void registro(const T& r)
    {
        T::escribir(*this, r);
    }
    template <class T>
    void registros(const std::vector<T>& lista)
    {
        abrirLista();
        for (const T& r : lista)
            T::escribir(*this, r);
        cerrarLista();
    }

    // The text written so far; the writer is left empty.
    QByteArray tomar();

    // The text of a number as the document writes it.
    static QByteArray textoDeNumero(double valor);

private:
    struct Marco {
        bool esObjeto;
        bool desordenado = false;
        qsizetype cuantos = 0;
        qsizetype primerMiembro = 0;
        size_t clavesPropias = 0;
    };
    struct Miembro {
        const char* clave;
        qsizetype largoDeClave;
        qsizetype inicio, fin;         // in salida_, without the separator
    };

    void antesDeValor();
    // With a witness a value is only told to it: true then.
    bool alTestigo()
    {
        if (!testigo_)
            return false;
        testigo_->valor();
        return true;
    }
    void abrir(bool esObjeto, char signo);
    void cerrar(char signo);
    void nuevoMiembro(const char* clave, qsizetype largo);
    void ordenar(const Marco& marco);
    void sangrar(qsizetype nivel);
    void nuevaLinea(bool coma);
    // Room for `largo` more bytes at the end of the text; the caller fills all of it.
    char* hueco(qsizetype largo)
    {
        if (capacidad_ - largo_ < largo)
            crecer(largo);
        char* p = base_ + largo_;
        largo_ += largo;
        return p;
    }
    void crecer(qsizetype largo);
    void anexar(const char* datos, qsizetype largo) { std::memcpy(hueco(largo), datos, size_t(largo)); }
    void anexar(char c) { *hueco(1) = c; }
    void escribirTexto(QStringView texto);

    // Appending through QByteArray costs a call per piece; the text is written through
    // a cursor into a buffer kept at its capacity instead.
    QByteArray salida_;
    char* base_ = nullptr;
    qsizetype largo_ = 0;
    qsizetype capacidad_ = 0;
    std::vector<Marco> pila_;
    std::vector<Miembro> miembros_;
    std::deque<QByteArray> clavesPropias_; // UTF-8 of the keys that are not literals
    Testigo* testigo_ = nullptr;
};

// The object a record writes, read back from its text.
QJsonObject objetoDeTexto(const QByteArray& texto);

template <class T>
QJsonObject aObjeto(const T& registro)
{
    Escritor e;
    T::escribir(e, registro);
    return objetoDeTexto(e.tomar());
}

template <class T>
QByteArray textoDeRegistro(const T& registro, qsizetype reserva = 1024)
{
    Escritor e(reserva);
    T::escribir(e, registro);
    return e.tomar();
}

} // namespace Json
