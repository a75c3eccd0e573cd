#pragma once

#include "settings/CommonSettings.h"
#include "startup/DataRoot.h"
#include "util/MessageLayout.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace cashbook {


using StartupMessageSink = std::function<void(const QString &message, MsgKind kind)>;

struct StartupInput
{
    StartupEnvironment env;
    QStringList arguments;   // command-line arguments after the program name
    int sysDpi = 96;
    QString windowFontName;
    int windowFontSize = 10;
    QDate today;
};

// The state window creation leaves for the later start steps.
struct StartupState
{
    // A fatal start problem: the start steps after window creation are
    // skipped and the window closes. `failure` holds the message, which was
    // also given to the sink.
    bool startFailed = false;
    QString failure;
    bool versionUpdate = false;
    bool newSetup = false;
    QString markerText;     // the first-run marker taken by this start
    QString localRoot;
    QString workingRoot;
    qint64 dpiScale = 10000;
    int previousVersion = 0;
    int newEraStartYear = 2018;
    SettingsContext settingsContext() const;
};

// Window creation: arguments, data roots, settings, folders, era check.
// Messages go to the sink in the order they are met. A data folder name taken
// by a file stops the start before the settings are read or written.
[[nodiscard]] StartupState runWindowCreation(const StartupInput &input, ComSettings &settings,
                                           const StartupMessageSink &sink);

// The year box text at start: the last saved text, else the era year or the
// Western year of today.
QString initialYearBoxText(const ComSettings &settings, bool eraYears, const QDate &today);

} // namespace cashbook

namespace cashbook {
// The window font of the program: a Japanese gothic face that every
// installation has, so that the settings defaults are the same everywhere.
inline constexpr const char *kWindowFontName = "IPAGothic";
inline constexpr int kWindowFontSize = 10;
} // namespace cashbook
