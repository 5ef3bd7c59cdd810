#pragma once
// The project panel: the active project as a tree of foldable groups and clickable
// leaves (room, measurements, diagnosis, proposals; or, for insulation jobs, the rooms,
// the element and the results). A leaf lights up when it is what the window shows and
// takes the user there; some carry a row menu. Fold state lives in the study model.

#include "Pantallas/Paneles/MarcoDePanel.h"

#include <QUuid>

struct Proyecto;

class PanelProyecto : public MarcoDePanel {
    Q_OBJECT
public:
    struct Hoja {
        QString clave;
        QString icono;
        QString nombre;  // shown translated
        QString meta;    // shown translated
        bool aviso = false;
        bool activa = false;
        std::function<void()> accion;
        std::function<void(QMenu&)> menu;
        bool menuSiempre = false;
        bool nombreTalCual = false;  // a name the person typed, or already translated: shown as it is
    };
    struct Grupo {
        QString titulo;  // also the fold key
        qint64 cuenta = 0;
        bool primero = false;
        std::vector<Hoja> hojas;
    };

    explicit PanelProyecto(EstudioFacade& modelo, QWidget* padre = nullptr);

    // The tree as the model stands: groups in order, loose leaves as groups without title.
    std::vector<Grupo> arbol() const;
    // The key of a group's header row and of a leaf's row in the list.
    static QString claveDeGrupo(const QString& titulo) { return QStringLiteral("grupo:") + titulo; }
    // Where a leaf that publishes an anchor ("geometria", "superficies", "posiciones",
    // "ruido", "elemento") lies on screen, for a card that points at it; none while no
    // project panel shows it.
    static std::optional<QRect> rectDeAncla(const QString& ancla);

protected:
    std::vector<RenglonDeLista> armar() override;

private:
    std::vector<Grupo> arbolDeSala(const Proyecto& p) const;
    std::vector<Grupo> arbolPro(const Proyecto& p) const;
    void clicEnModos();
    RenglonDeLista cabeza(const Grupo& grupo, bool plegado);
    RenglonDeLista hoja(const Hoja& hoja);
};
