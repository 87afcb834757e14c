#pragma once

#include <QString>

// What start-up gives every widget: the program's fonts and its style sheet,
// and optionally the translation of one of its languages.
class TestTheme {
public:
    // Registers the fonts and installs the application style sheet.
    static void Install();
    // Installs the catalogue of language ("English", "Farsi", ...) in place
    // of the one installed before; false when it cannot be loaded.
    static bool Translate(const QString& language);
};
