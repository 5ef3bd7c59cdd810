#include "Negocio/Archivo/LargoDeLosTextos.h"

#include "Negocio/Archivo/Topes.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace Archivo {

namespace {

// Most of a document is indentation, digits and short names. The bytes that open or close
// an object, list or text, or separate members, from a point on: sixteen bytes are
// compared at once, and the places found in them handed out one by one.
class Signos {
public:
    explicit Signos(const char* fin) : fin_(fin) {}

    // Starts again at `p`.
    void desde(const char* p)
    {
        base_ = p;
        cargar();
    }
    // The next such byte, or the end.
    const char* siguiente()
    {
        while (mascara_ == 0) {
            base_ += 16;
            if (base_ >= fin_)
                return fin_;
            cargar();
        }
        const char* p = base_ + std::countr_zero(mascara_);
        mascara_ &= mascara_ - 1;
        return p;
    }

private:
    void cargar()
    {
        if (fin_ - base_ >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base_));
            const auto es = [&](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
            const __m128i signos = _mm_or_si128(_mm_or_si128(_mm_or_si128(es('{'), es('}')), _mm_or_si128(es('['), es(']'))),
                                                _mm_or_si128(es(','), es('"')));
            mascara_ = unsigned(_mm_movemask_epi8(signos));
            return;
        }
        mascara_ = 0;
        for (const char* p = base_; p < fin_; ++p)
            if (*p == '{' || *p == '}' || *p == '[' || *p == ']' || *p == ',' || *p == '"')
                mascara_ |= 1u << (p - base_);
    }

    const char* base_ = nullptr;
    const char* fin_;
    unsigned mascara_ = 0;
};

// The first quote or backslash from `p` on; `fin` when there is none.
const char* siguienteComillaOBarra(const char* p, const char* fin)
{
    const __m128i comillas = _mm_set1_epi8('"'), barra = _mm_set1_epi8('\\');
    for (; fin - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, comillas), _mm_cmpeq_epi8(v, barra))))
            return p + std::countr_zero(unsigned(m));
    }
    for (; p < fin; ++p)
        if (*p == '"' || *p == '\\')
            return p;
    return fin;
}

// Where the text that starts at `p` (past its opening quote) ends: its closing quote, or
// `fin`. An escape is stepped over whole ("\n", "\"", "\uXXXX").
const char* finDelTexto(const char* p, const char* fin)
{
    for (;;) {
        p = siguienteComillaOBarra(p, fin);
        if (p >= fin || *p == '"')
            return std::min(p, fin);
        p += (p + 1 < fin && p[1] == 'u') ? 6 : 2;
    }
}

// The UTF-16 units of the text between `p` and `fin` as the reader counts them: an escape
// is one, a character beyond the basic plane two.
qsizetype unidades(const char* p, const char* fin)
{
    qsizetype largo = 0;
    while (p < fin) {
        const auto b = static_cast<unsigned char>(*p);
        if (b == '\\') {
            p += (p + 1 < fin && p[1] == 'u') ? 6 : 2;
            ++largo;
            continue;
        }
        if ((b & 0xC0) != 0x80)
            largo += b >= 0xF0 ? 2 : 1;
        ++p;
    }
    return largo;
}

} // namespace

std::optional<std::pair<qsizetype, qsizetype>> textoDeMasEnElTexto(
    const QByteArray& texto, const std::vector<std::pair<qsizetype, qsizetype>>& yaVistos)
{
    // Each open object or list, with the cap of the value being read in it: a list passes
    // its own on to its elements; an object's depends on the key just read.
    struct Nivel {
        bool esObjeto;
        qsizetype tope;
        bool esperaClave;
    };
    std::vector<Nivel> pila;
    const char* p = texto.constData();
    const char* const fin = p + texto.size();
    Signos signos(fin);
    signos.desde(p);
    auto visto = yaVistos.begin();
    while ((p = signos.siguiente()) < fin) {
        const char c = *p++;
        if (c == '{') {
            // An object opens its own caps: one that passed elsewhere passes here.
            const qsizetype donde = p - 1 - texto.constData();
            while (visto != yaVistos.end() && visto->first < donde)
                ++visto;
            if (visto != yaVistos.end() && visto->first == donde && visto->second <= texto.size()) {
                signos.desde(texto.constData() + visto->second);
                ++visto;
                continue;
            }
            pila.push_back({true, caracteresDeUnaLinea, true});
        } else if (c == '[') {
            const qsizetype tope = pila.empty() ? caracteresDeUnaLinea : pila.back().tope;
            pila.push_back({false, tope, false});
        } else if (c == '}' || c == ']') {
            if (!pila.empty())
                pila.pop_back();
        } else if (c == ',') {
            if (!pila.empty() && pila.back().esObjeto)
                pila.back().esperaClave = true;
        } else {
            const char* inicio = p;
            const char* cierre = finDelTexto(p, fin);
            signos.desde(std::min(cierre + 1, fin));
            const QByteArrayView contenido(inicio, cierre - inicio);
            const bool esClave = !pila.empty() && pila.back().esObjeto && pila.back().esperaClave;
            const qsizetype tope = esClave || pila.empty() ? caracteresDeUnaLinea : pila.back().tope;
            // A text is never longer in units than in bytes: only a long one is counted.
            if (contenido.size() > tope) {
                if (const qsizetype largo = unidades(inicio, cierre); largo > tope)
                    return std::pair{largo, tope};
            }
            if (esClave) {
                const bool largoPermitido = contenido == "instantanea" || contenido == "notas";
                pila.back().tope = largoPermitido ? caracteresMaximos : caracteresDeUnaLinea;
                pila.back().esperaClave = false;
            }
        }
    }
    return std::nullopt;
}

} // namespace Archivo
