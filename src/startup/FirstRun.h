#pragma once

#include "settings/CommonSettings.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace cashbook {

// The samples the first run offers, in the order of the choice dialog.
struct SampleChoice
{
    QString radioText;
    QString description;
    QString picture;
    QString pictureCaption;
    QString saveName;
    QChar closeType;  // sampleClosing: '1' monthly close
    QChar dateStyle;  // sampleMonthDay: '1' month-day dates
};
const QList<SampleChoice> &sampleChoices();

// Copies the delivered sample files into the data root by their policy
// (overwrite or keep). The program folder is never changed.
struct SampleInstallReport
{
    QStringList copied;
    QStringList kept;    // destination existed and is kept
    QStringList failed;  // copy failed
};
SampleInstallReport installSampleFiles(const QString &sampleDir, const QString &root, bool programDirIsRoot);

// The data folder of the earlier edition ("cashKiv" for "Cash7Kiv"), taken
// over once; copyend.txt in it marks that it was done.
enum class [[nodiscard]] EarlierDataResult { NotPresent, AlreadyTaken, Copied, CopyFailed };
QString earlierDataFolder(const QString &root);
EarlierDataResult takeOverEarlierData(const QString &root);

struct FirstRunInput
{
    bool versionUpdate = false;
    bool newSetup = false;
    int choice = 0;           // the sample chosen in the dialog
    QString sampleDir;
    QString root;
    bool programDirIsRoot = false;
};

struct [[nodiscard]] FirstRunOutcome
{
    // The set-up could not start: a data folder cannot be made (a file stands
    // in its place, say). Nothing was copied and the settings were left as
    // they were; the caller shows the message and ends without writing them.
    QString failure;
    bool failed() const { return !failure.isEmpty(); }

    bool newSetup = false;
    QChar sampleClosing = u'1';
    QChar sampleMonthDay = u'1';
    QString saveName;
    bool oldDataTaken = false;
    QStringList messages; // shown to the user, in order
};

// The first-run set-up; a no-op unless the first-run marker was found. It
// first makes sure the four data folders exist.
[[nodiscard]] FirstRunOutcome runFirstRunSetup(ComSettings &settings, const SettingsFile &file,
                                               const SettingsContext &ctx, const FirstRunInput &input);

} // namespace cashbook
