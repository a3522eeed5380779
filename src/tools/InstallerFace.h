#pragma once

#include "tools/InstallationManager.h"

#include <QString>

// What the installation views show for the installer's state: the progress face while
// nothing has ended, the done face, or the error face with the failure and "Try Again".
struct InstallerFace {
    enum class Kind { progress, done, error };
    Kind kind = Kind::progress;
    QString title;
    QString detail;       // the second line; the failure's description on the error face
    QString progressText; // "42%" on the progress face
    bool showsTryAgain = false;

    static InstallerFace forState(const InstallationManager::State& state, double overallProgress);
    // The whole number of percent, truncated, followed by "%".
    static QString percentText(double overallProgress);
};
