/*
 * Keeps the menu factory and the desktop flag for the whole program; `abrir` calls the factory at
 * each opening and tolerates a null menu.
 */
#include "Pantallas/Comun/MenuDeLaMarca.h"

#include <QMenu>

namespace MenuDeLaMarca {

namespace {
std::function<QMenu*()> menu_;
bool global_ = false;
}

void poner(std::function<QMenu*()> menu)
{
    menu_ = std::move(menu);
}

void ponerEnElEscritorio(bool global)
{
    global_ = global;
}

bool enElEscritorio()
{
    return global_;
}

void abrir(QPoint en)
{
    if (!menu_)
        return;
    if (QMenu* m = menu_())
        m->popup(en);
}

} // namespace MenuDeLaMarca
