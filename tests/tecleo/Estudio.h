#pragma once
// The study window as a consultant has it: projects saved in packages and the autosave
// running with a short delay. Also what a person's other actions make the program
// do while they type: the autosave ending, the pointer crossing the plan, another tab
// changing, a setting changing.

#include "../estudio_ventana/Banco.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Pantallas/Plano/Plano.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"

#include <QApplication>
#include <QLineEdit>

struct Estudio : Banco {
    QUuid otro;
    int cambios = 0;

    // `p` is the active project; a second sample project is open in another tab.
    explicit Estudio(const Proyecto& p) : Banco(false)
    {
        modelo->ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        const Proyecto segundo = Ejemplos::cafeRoma();
        otro = segundo.id;
        for (const Proyecto* q : {&segundo, &p}) {
            const QString paquete = carpeta.filePath(q->id.toString(QUuid::WithoutBraces) + QStringLiteral(".qlv"));
            Archivo::guardar(*q, paquete, Archivo::Paquete::nuevo);
            modelo->abrir(*q, paquete);
        }
        ventana->activateWindow();
        (void)QTest::qWaitForWindowActive(ventana.get());
        asentar();
    }
    const Proyecto& p() const { return *modelo->proyecto(); }

    static void asentar()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // Another tab is renamed (a project change elsewhere) and the autosave writes it.
    void cambioYGuardado()
    {
        const auto sucio = [this] {
            for (const EstudioFacade::Abierto& a : modelo->abiertos())
                if (a.proyecto.id == otro)
                    return a.sucio;
            return false;
        };
        modelo->renombrar(otro, QStringLiteral("Café %1").arg(++cambios));
        QVERIFY(sucio());
        QTRY_VERIFY_WITH_TIMEOUT(!sucio(), 5000);
        asentar();
    }

    // The pointer crosses the plan shown, if one is.
    void pasarPorElPlano()
    {
        for (Plano* plano : ventana->findChildren<Plano*>()) {
            if (!plano->isVisible())
                continue;
            for (int i = 1; i <= 8; ++i)
                QTest::mouseMove(plano, QPoint(plano->width() * i / 10, plano->height() / 2));
            break;
        }
        asentar();
    }

    void cambioDeAjustes()
    {
        Ajustes& a = Ajustes::compartidos();
        a.asignar(&Ajustes::Datos::aMuro, a.d().aMuro + 0.1);
        asentar();
    }

    // Everything the program does while a person is half-way through an entry.
    void otrasAcciones()
    {
        cambioYGuardado();
        pasarPorElPlano();
        cambioDeAjustes();
    }
};

// The number field that holds the keyboard focus, or null.
inline CampoNumerico* campoConFoco()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* c = qobject_cast<CampoNumerico*>(w))
            return c;
    return nullptr;
}

// Focuses a field as a click does and types over what it shows.
inline void empezarA(CampoNumerico* campo, const QString& texto)
{
    campo->activateWindow();
    campo->edicion()->setFocus(Qt::MouseFocusReason);
    campo->edicion()->selectAll();
    QTest::keyClicks(campo->edicion(), texto);
}
