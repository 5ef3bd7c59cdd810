#pragma once
// Projects with measured sweep sets for the analysis tests: a furnished 5 × 4 × 3 m room,
// plan positions, loudspeakers, and takes whose impulse responses are real CAF files in
// the package's "audio" folder.

#include "Entorno.h"

#include "tests/resultados/Audio.h"
#include "tests/resultados/Salas.h"

#include "Dominio/Proyecto/Proyecto.h"

#include <QDir>
#include <QMetaMethod>
#include <QObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace Analizable {

inline Proyecto sala(const QString& nombre)
{
    Proyecto p = Entorno::proyecto(nombre);
    Recinto& r = p.recintos.front();
    for (const char* id : {"sur", "este", "norte", "oeste"})
        r.caras.push_back(Cara{QString::fromLatin1(id), QString::fromLatin1(id), Cara::Tipo::muro, QStringLiteral("tablaroca-13"), {}});
    r.caras.push_back(Cara{QStringLiteral("piso"), QStringLiteral("Piso"), Cara::Tipo::piso, QStringLiteral("concreto"), {}});
    r.caras.push_back(Cara{QStringLiteral("techo"), QStringLiteral("Techo"), Cara::Tipo::techo, QStringLiteral("tablaroca-13"), {}});
    Bocina a;
    a.letra = Bocina::Letra::a;
    a.x = 1.5, a.y = 0.6, a.z = 1.2;
    Bocina b = a;
    b.letra = Bocina::Letra::b;
    b.x = 3.5;
    r.bocinas = {a, b};
    for (qint64 n = 1; n <= 3; ++n) {
        Posicion pos;
        pos.numero = n;
        pos.x = 1.5 + double(n) * 0.5;
        pos.y = 2.5;
        p.plan.posiciones.push_back(pos);
    }
    return p;
}

// A take valid in every band, 0.5 s unless told.
inline Toma medida(qint64 posicion, Bocina::Letra letra, Bandas8 t20 = Bandas8(8, 0.5),
                 std::vector<bool> valida = std::vector<bool>(8, true))
{
    return ::toma(posicion, letra, std::move(t20), std::move(valida));
}

inline Barrido barrido(std::vector<Toma> tomas, bool vigente = true)
{
    Barrido b;
    b.tomas = std::move(tomas);
    b.vigente = vigente;
    return b;
}

inline QString nombreDeAudio(const Toma& t)
{
    return QStringLiteral("audio/%1.caf").arg(t.id.toString(QUuid::WithoutBraces));
}

// Gives every take of every set an audio path and writes the project's package with a
// decaying response of time `t60` per take; returns the package path.
inline QString conAudio(const QTemporaryDir& carpeta, Proyecto& p, const QString& nombre, double t60 = 0.5,
                        int fs = 48000)
{
    for (Barrido& b : p.barridos)
        for (Toma& t : b.tomas)
            t.audio = nombreDeAudio(t);
    const QString paquete = Entorno::paquete(carpeta, p, nombre);
    QDir().mkpath(paquete + QStringLiteral("/audio"));
    unsigned semilla = 1;
    for (const Barrido& b : p.barridos)
        for (const Toma& t : b.tomas)
            escribirCaf(paquete + QLatin1Char('/') + *t.audio, respuestaSintetica(fs, fs / 100, t60, fs, semilla++), fs);
    return paquete;
}

// Counts every signal the object emits from now on.
class Senales {
public:
    explicit Senales(QObject* objeto)
    {
        const QMetaObject* meta = objeto->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                espias_.push_back(std::make_unique<QSignalSpy>(objeto, meta->method(i)));
    }
    qsizetype cuantas() const
    {
        qsizetype n = 0;
        for (const auto& espia : espias_)
            n += espia->count();
        return n;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> espias_;
};

} // namespace Analizable
