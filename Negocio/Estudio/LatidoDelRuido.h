#pragma once
// The background noise's beat: while it is measured, its progress moves five times a
// second and its live levels more than twice. Views that rebuild on any model change leave
// out a rebuild asked for by the beat alone; what shows the progress or the levels follows
// them itself.

#include <QMetaMethod>

#include <vector>

class EstudioFacade;

class LatidoDelRuido {
public:
    explicit LatidoDelRuido(const EstudioFacade& modelo) : modelo_(modelo) {}

    // Whether a rebuild asked for by `causas` shows nothing new: the noise was being
    // measured at the last rebuild and still is, and only its beat signalled.
    bool sobra(const std::vector<QMetaMethod>& causas) const;
    // Each rebuild made.
    void rehecho();

private:
    bool escuchando() const;

    const EstudioFacade& modelo_;
    bool escuchaba_ = false;
};
