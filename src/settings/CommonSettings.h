#pragma once

#include "settings/FlagStrings.h"
#include "util/Amount.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace cashbook {

// What the defaults of the settings depend on: the working data root, the
// window font and the display scale at the time they are made.
struct SettingsContext
{
    QString root;
    QString windowFontName;
    int windowFontSize = 10;
    qint64 dpiScale = 10000;
};

// The common settings record: one value per line of ZodeVod.ini, in the order
// of the members below.
struct ComSettings
{
    int ymdWd = 0, kamokuWd = 0, tekiyouWd = 0, inkinWd = 0, outkinWd = 0, zanWd = 0;
    int StartRow = 1;
    int gVersion = 276;
    int kcodeWd = 0, tcodeWd = 0;
    int gKouzaCount = 3;
    int foSizeJDL = 11;
    QString ComList;
    QString ShowList;
    QString PathName, DataDir, CodeDir, KamokuName, TekiyouName, useKouzaName, DepoKind;
    std::array<QString, 4> BfileName;
    quint8 tmpByte = 24;
    QString FoName;
    int FoSize = 10;
    quint8 FoStyle = 0;
    int FoColor = 0;
    int bakTime = 20;
    QString BankPathName, BankDir;
    QString pUserCode, pUserName, pSectCode, pSectionName;
    QString ynkKamoku, ynkTekiyou, yskKamoku, yskTekiyou;
    int ToolBar1Col = 0, ToolBar1Row = 0, ToolBar2Col = 1, ToolBar2Row = 0;
    int hintTime = 15;
    int hcodeWd = 0, bcodeWd = 0;
    QString prtFoName;
    int memoWd = 0;
    QString saveYear;
    int teikaWd = -1, sryouWd = -1;
    quint8 multiMark = 0, calcOutput = 0;
    std::array<QString, 16> UserColor;
    int pRowColor = 16297130;
    QString jpNengou;
    int jpSeireki = 2018;
    int kmkLeft = 0, kmkTop = 0, kmkWidth = 0, kmkHeight = 0;
    int tekLeft = 0, tekTop = 0, tekWidth = 0, tekHeight = 0;
    int sectWd = 0;
    QString nDepoCode, nDepoKind, nHojyoCode, TextDir;
    int cEditorWidth = 0, cEditorHeight = 0;
    QString svrCompName, LanPath, miniKamokuDir, ClientPath;
    int stFormLeft = 0, stFormTop = 0, stFormWidth = 0, stFormHeight = 0;
    quint8 shZei = 10, szType = 1;
    QString MatrixYmd1, MatrixYmd2;
    int foSize773 = 12;
    int jpToday = 20190501;
    Amount kabuSzei, kabuJzei;
    int kamokuWidth = 0, kamokuHeight = 0;
    int PrintFormLeft = 1, PrintFormTop = 1, PrintFormWidth = 0, PrintFormHeight = 0;
    int LayoutFormWidth = 0, LayoutFormHeight = 0;
    int PrintKamokuLeft = 1, PrintKamokuTop = 1, PrintKamokuWidth = 0, PrintKamokuHeight = 0;

    // Not stored: set by whoever changes a field that must be written back.
    bool changed = false;

    static ComSettings defaults(const SettingsContext &ctx);

    // A position past the end reads '0'.
    QChar comFlag(ComFlag flag) const { return flagOf(ComList, flag); }
    void setComFlag(ComFlag flag, QChar value) { setFlagOf(ComList, flag, value); }
    QChar showFlag(ShowFlag flag) const { return flagOf(ShowList, flag); }
    void setShowFlag(ShowFlag flag, QChar value) { setFlagOf(ShowList, flag, value); }
};

// The program version the settings and ledgers record (gVersion).
inline constexpr int kProgramVersion = 303;
inline constexpr const char *kProgramVersionText = "3.03";

inline constexpr int kSettingsLineCount = 117;
inline constexpr int kFlagStringLength = 29;
extern const char *const kDefaultComList;
extern const char *const kDefaultShowList;
extern const char *const kNoAdministratorName;
inline constexpr const char *kSettingsFileName = "ZodeVod.ini";

// The one program-wide instance.
ComSettings &com();

// Field names and values in file order, as written to the file.
struct SettingsField
{
    QString name;
    QString value;
};
QList<SettingsField> settingsFields(const ComSettings &settings);
QStringList settingsFileLines(const ComSettings &settings);

struct [[nodiscard]] SettingsReadResult
{
    bool created = false;          // the file did not exist and was written with defaults
    std::optional<QString> error;  // message for the user; fields read so far are kept
};

// What a reset to defaults carries over into the new settings: the print-test
// mark (ShowList position 3), the company and section names and the files in use.
struct KeptSettings
{
    QChar printTested = u'0';
    QString pUserName, pSectCode, pSectionName;
    QString BankPathName, PathName, KamokuName, TekiyouName;

    static KeptSettings from(const ComSettings &settings);
    void restoreInto(ComSettings &settings) const;
};

struct [[nodiscard]] SettingsResetResult
{
    bool ok = false;      // false: the file could not be deleted and the record is unchanged
    QStringList messages; // for the user, in order
};

// The two resets of the settings: the system reset (システムファイルの初期化) and
// the ledger reset (初期設定に戻す) of the cash book or of a deposit book.
enum class SettingsResetKind { System, CashLedger, DepositLedger };
QString settingsResetUnsavedMessage(SettingsResetKind kind);
// columnCount: the columns of the shown ledger; more than 10 adds the warning
// that the added columns go.
QString settingsResetConfirmation(SettingsResetKind kind, int columnCount);
QString settingsResetDoneMessage(SettingsResetKind kind);

class SettingsFile final
{
public:
    explicit SettingsFile(QString localRoot);

    QString path() const { return m_path; }

    // Writes first when the record is marked changed, then reads with every
    // correction; a missing file is created with the defaults.
    SettingsReadResult read(ComSettings &settings, const SettingsContext &ctx) const;

    // Refused (with no message) while a backup or old copy
    // of a ledger is open, so settings changed then are not stored.
    enum class WriteOutcome { Written, RefusedBackupOpen, Failed };
    [[nodiscard]] WriteOutcome write(ComSettings &settings, QString *errorMessage = nullptr) const;

    // Reset to defaults: deletes the file, reads it again (which writes the
    // defaults) and puts the kept values back; the record is then written so the
    // kept values are stored at once. Used by both resets and, without any
    // message of its own on success, by the silent reset of damaged ledgers.
    SettingsResetResult resetToDefaults(ComSettings &settings, const SettingsContext &ctx,
                                        const KeptSettings &kept) const;

    QString readErrorMessage() const;
    QString writeErrorMessage() const;

private:
    QString m_path;
};

// Applies the read-time corrections, in their fixed order.
void applySettingsCorrections(ComSettings &settings, const SettingsContext &ctx);

} // namespace cashbook
