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
#include <memory>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Json {

// The texts of list elements as a document was last written, with the values they were
// written from, kept by whoever writes that document again: an element equal to one of
// them, at the same depth, is copied rather than written anew (see
// Escritor::registrosRecordados). Copies share what they remember; nothing changes it.
class Recuerdo {
public:
    bool vacio() const { return tablas_.empty(); }
    qsizetype largo() const { return texto_.size(); } // of the text remembered
    // Forgets everything and hands back the text's memory when nothing else holds it (else
    // an empty array), for the next text to be written into.
    QByteArray soltarTexto() &&;

private:
    friend class Escritor;
    struct Tabla {
        virtual ~Tabla() = default;
        // Forgets the entries written from `desde` on, whose text has moved.
        virtual void olvidarDesde(qsizetype desde) = 0;
    };
    template <class T>
    struct TablaDe final : Tabla {
        struct Entrada {
            qsizetype nivel;
            std::shared_ptr<const T> valor;
            qsizetype inicio, fin; // in the text
        };
        std::vector<Entrada> entradas; // in the order they were written

        void olvidarDesde(qsizetype desde) override
        {
            while (!entradas.empty() && entradas.back().inicio >= desde)
                entradas.pop_back();
        }
        // The entry equal to `valor` at `nivel`. Unchanged elements come in the order they
        // were written: the one after the last found is tried first. The others are looked
        // for while few have been missed, so that a list written anew costs no more than
        // writing it.
        const Entrada* buscar(size_t& siguiente, int& fallos, const T& valor, qsizetype nivel) const
        {
            const auto igual = [&](const Entrada& e) { return e.nivel == nivel && *e.valor == valor; };
            if (siguiente < entradas.size() && igual(entradas[siguiente]))
                return &entradas[siguiente++];
            if (fallos > 8)
                return nullptr;
            for (size_t i = 0; i < entradas.size(); ++i)
                if (igual(entradas[i])) {
                    siguiente = i + 1;
                    return &entradas[i];
                }
            ++fallos;
            return nullptr;
        }
    };

    template <class T>
    TablaDe<T>* tabla() const
    {
        for (const auto& [tipo, t] : tablas_)
            if (tipo == std::type_index(typeid(T)))
                return static_cast<TablaDe<T>*>(t.get());
        return nullptr;
    }

    QByteArray texto_; // the document the entries point into
    std::vector<std::pair<std::type_index, std::shared_ptr<Tabla>>> tablas_;
};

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
    // Writes into `lienzo`'s memory, whatever it held, while it has room: memory already
    // written to costs the system no fresh pages.
    Escritor(QByteArray lienzo, qsizetype reserva);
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

    // Writes with what `anterior` remembers, and remembers this write for the next one.
    void recordarCon(const Recuerdo& anterior) { anterior_ = &anterior; }
    // The same as `registros`; while remembering, an element equal to one `anterior`
    // remembers at this depth is copied from there. Only for records whose equal values
    // always write the same text.
    template <class T>
    void registrosRecordados(const std::vector<T>& lista);
    // The text written, and what this write remembers for the next write of the same
    // document; the writer is left empty.
    std::pair<QByteArray, Recuerdo> tomarConRecuerdo();
    // Where in the text the remembered elements were copied, in order: texts that were
    // written before.
    const std::vector<std::pair<qsizetype, qsizetype>>& copiados() const { return copiados_; }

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
    const Recuerdo* anterior_ = nullptr;
    Recuerdo nuevo_;
    std::vector<std::pair<qsizetype, qsizetype>> copiados_;
};

template <class T>
void Escritor::registrosRecordados(const std::vector<T>& lista)
{
    if (!anterior_ || testigo_) {
        registros(lista);
        return;
    }
    using Tabla = Recuerdo::TablaDe<T>;
    const Tabla* vieja = anterior_->tabla<T>();
    Tabla* nueva = nuevo_.tabla<T>();
    if (!nueva) {
        auto t = std::make_shared<Tabla>();
        nueva = t.get();
        nuevo_.tablas_.emplace_back(std::type_index(typeid(T)), std::move(t));
    }
    abrirLista();
    const qsizetype nivel = qsizetype(pila_.size());
    size_t siguiente = 0;
    int fallos = 0;
    for (const T& r : lista) {
        if (const auto* antes = vieja ? vieja->buscar(siguiente, fallos, r, nivel) : nullptr) {
            antesDeValor();
            const qsizetype inicio = largo_;
            anexar(anterior_->texto_.constData() + antes->inicio, antes->fin - antes->inicio);
            copiados_.emplace_back(inicio, largo_);
            nueva->entradas.push_back({nivel, antes->valor, inicio, largo_});
            continue;
        }
        // The element's text starts after the separator its first value writes.
        const qsizetype inicio = largo_ + (pila_.back().cuantos > 0) + 1 + nivel * 2;
        T::escribir(*this, r);
        nueva->entradas.push_back({nivel, std::make_shared<const T>(r), inicio, largo_});
    }
    cerrarLista();
}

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
