#pragma once
// A text to show exactly as it is: a name the person typed, or a text already put in the
// language in use. The program's labels and report columns take Spanish source texts and
// translate them when shown; handed a `TalCual`, they show it unchanged, so a typed name
// that happens to read like one of the program's texts is never translated.

#include <QString>

struct TalCual {
    QString texto;
};
