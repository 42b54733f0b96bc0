#pragma once

#include <QString>

#include <functional>

class QWidget;

// A language text by its key ("" for a key the language file lacks).
using LangLookup = std::function<QString(const char* key)>;

// The language texts the viewer's windows use: the lookup by key, and the
// step that puts the texts of the language file on a window as it loads.
struct ViewerLanguage
{
    LangLookup text = [](const char*) { return QString(); };
    std::function<void(QWidget* window)> apply = [](QWidget*) {};
};
