#pragma once
// The study model's signals that change nothing a screen rebuilds from: the pointer over
// the plan, the plan's pan and zoom and whether its object's card is docked (views follow
// them by repainting or laying out again), the saved state, the report's progress. Named
// by the signals themselves, so a rename cannot slip by.

#include <QMetaMethod>

#include <vector>

namespace Estudio {

const std::vector<QMetaMethod>& senalesSinContenido();

} // namespace Estudio
