#pragma once
// The short glass chime that marks the end of a measured position. It is synthesised
// here and shipped, already rendered, as a WAV inside the program.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <vector>

class QSoundEffect;

namespace Escritorio {

inline constexpr int kFsDeLaCampana = 44100;

// The chime's samples: a few inharmonic partials of a struck glass, fading out.
std::vector<float> campana(int fs = kFsDeLaCampana);
// Mono 16-bit PCM WAV bytes of the samples (clipped to ±1).
QByteArray wav(const std::vector<float>& muestras, int fs);
// Where the shipped chime lives among the program's resources.
QString rutaDeLaCampana();

// Plays the shipped chime. Without a sound output it stays silent.
class Campana : public QObject {
    Q_OBJECT
public:
    explicit Campana(QObject* padre = nullptr);
    void sonar();

private:
    QSoundEffect* efecto_ = nullptr;
};

} // namespace Escritorio
