/*
 * Builds a study window ready for a test and takes it down again. The constructor first redirects
 * the environment and QSettings to the temporary folder, then creates the model, and last the
 * window over it. Those redirections hold for the whole process and are not undone, so a later
 * Banco replaces those of an earlier one.
 */
#pragma once
// The study window over a study model with the three sample projects open, shown
// offscreen at 1180 × 760, with every file and preference in a temporary folder.

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/VentanaEstudio.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct Banco {
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<VentanaEstudio> ventana;

    explicit Banco(bool conProyectos = true)
    {
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
        // setPath affects only QSettings objects created afterwards, so it has to come before the
        // model and the window.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
        QSettings().clear();
        modelo = std::make_unique<EstudioFacade>();
        if (conProyectos) {
            modelo->abrir(Ejemplos::casaReforma(), std::nullopt);
            modelo->abrir(Ejemplos::aulaTlalpan(), std::nullopt);
            modelo->abrir(Ejemplos::cafeRoma(), std::nullopt);
            modelo->ponerActivoID(modelo->abiertos().front().proyecto.id);
        }
        ventana = std::make_unique<VentanaEstudio>(*modelo);
        ventana->resize(1180, 760);
        ventana->show();
        (void)QTest::qWaitForWindowExposed(ventana.get());
    }
    ~Banco()
    {
        // The window goes first because it was built on a reference to the model.
        ventana.reset();
        modelo.reset();
    }
    EstudioFacade& m() { return *modelo; }
};
