/*
 * Finds the signal object among the model's direct children; one must already exist.
 */
#include "Negocio/Estudio/AntesDeDejar.h"

#include "Negocio/Estudio/EstudioFacade.h"

AntesDeDejar& AntesDeDejar::de(const EstudioFacade& modelo)
{
    return *modelo.findChild<AntesDeDejar*>(QString(), Qt::FindDirectChildrenOnly);
}
