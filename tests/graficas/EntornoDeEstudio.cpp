// The study-model test set-up, shared with the study tests rather than copied.
#include "tests/estudio/Entorno.cpp"
