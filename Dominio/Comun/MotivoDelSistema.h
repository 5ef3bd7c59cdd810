#pragma once
// The reason a file-system call failed, in the user's words: the system's own texts are
// English, and Qt translates only a few of them.

#include <QString>

// The reason for an errno value, a Spanish text passed through the translation.
QString motivoDelSistema(int error);
