/*
 * Stores the common settings record as a line-per-value text file, one line per entry of a fixed
 * field table in table order. Each table entry pairs a name with a type and an accessor that
 * yields a type-erased pointer into a ComSettings, so one formatter and one parser serve every
 * field. SettingsFile::read writes pending changes first, then decodes the file line by line,
 * fills the fields it can parse, and finally runs applySettingsCorrections. resetToDefaults
 * deletes the file, lets read recreate it from ComSettings::defaults, puts the KeptSettings values
 * back and writes again.
 */
#include "settings/CommonSettings.h"

#include "settings/DpiScale.h"
#include "util/FileIo.h"
#include "util/RealText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace cashbook {

// Both defaults also serve as the padding source for short flag lines read from the file, so their
// lengths set the shortest flag string a read can produce.
const char *const kDefaultComList = "010010000C0000000000201000000";
const char *const kDefaultShowList = "00000000000000000000000000000";
// '*' and '<' cannot appear in a computer name, so this never matches one.
const char *const kNoAdministratorName = "<*未設定*>";

namespace {

enum class FieldType { Int, Byte, String, Flags, Real };

// One line of the settings file: the name shown by settingsFields, how the line is formatted and
// parsed, and where in the record the value lives.
struct FieldDesc
{
    QString name;
    FieldType type;
    // Returns a pointer into the given record; fieldText and setFieldFromLine cast it back by
    // `type`, so the FieldType must match the member's real C++ type, because the cast is not
    // checked.
    std::function<void *(ComSettings &)> ref;
    int maxLength = -1;        // strings: characters kept when read
    // Used only by Flags fields: the characters appended when a read line is shorter than this
    // string.
    const char *flagDefault = nullptr;
};

// Wraps a pointer to a data member so table entries for different member types share one accessor
// type.
template <typename T>
std::function<void *(ComSettings &)> member(T ComSettings::*m)
{
    return [m](ComSettings &c) -> void * { return &(c.*m); };
}

// Like member, but for one element `i` of an array member, so each array slot gets its own line.
template <typename T, size_t N>
std::function<void *(ComSettings &)> element(std::array<T, N> ComSettings::*m, size_t i)
{
    return [m, i](ComSettings &c) -> void * { return &(c.*m)[i]; };
}

// The stringised member name becomes the field name, so renaming a member changes the names
// reported by settingsFields. CB_STR leaves maxLength at -1, which keeps the whole line when read.
#define CB_INT(f) FieldDesc{QStringLiteral(#f), FieldType::Int, member(&ComSettings::f)}
#define CB_BYTE(f) FieldDesc{QStringLiteral(#f), FieldType::Byte, member(&ComSettings::f)}
#define CB_STR(f) FieldDesc{QStringLiteral(#f), FieldType::String, member(&ComSettings::f)}
#define CB_REAL(f) FieldDesc{QStringLiteral(#f), FieldType::Real, member(&ComSettings::f)}

// Built once on first use. Its order is the file's line order, so inserting or moving an entry
// shifts every later line of existing files.
const QList<FieldDesc> &fieldTable()
{
    static const QList<FieldDesc> table = [] {
        QList<FieldDesc> t = {
            CB_INT(ymdWd), CB_INT(kamokuWd), CB_INT(tekiyouWd), CB_INT(inkinWd), CB_INT(outkinWd),
            CB_INT(zanWd), CB_INT(StartRow), CB_INT(gVersion), CB_INT(kcodeWd), CB_INT(tcodeWd),
            CB_INT(gKouzaCount), CB_INT(foSizeJDL),
            FieldDesc{QStringLiteral("ComList"), FieldType::Flags, member(&ComSettings::ComList), 30, kDefaultComList},
            FieldDesc{QStringLiteral("ShowList"), FieldType::Flags, member(&ComSettings::ShowList), 30, kDefaultShowList},
            CB_STR(PathName), CB_STR(DataDir), CB_STR(CodeDir), CB_STR(KamokuName), CB_STR(TekiyouName),
            CB_STR(useKouzaName), CB_STR(DepoKind),
        };
        // BfileName[1] to BfileName[4], each cut to 255 characters when read.
        for (size_t i = 0; i < 4; ++i)
            t.append(FieldDesc{QStringLiteral("BfileName[%1]").arg(i + 1), FieldType::String,
                               element(&ComSettings::BfileName, i), 255});
        t += {
            CB_BYTE(tmpByte), CB_STR(FoName), CB_INT(FoSize), CB_BYTE(FoStyle), CB_INT(FoColor), CB_INT(bakTime),
            CB_STR(BankPathName), CB_STR(BankDir), CB_STR(pUserCode), CB_STR(pUserName), CB_STR(pSectCode),
            CB_STR(pSectionName), CB_STR(ynkKamoku), CB_STR(ynkTekiyou), CB_STR(yskKamoku), CB_STR(yskTekiyou),
            CB_INT(ToolBar1Col), CB_INT(ToolBar1Row), CB_INT(ToolBar2Col), CB_INT(ToolBar2Row),
            CB_INT(hintTime), CB_INT(hcodeWd), CB_INT(bcodeWd), CB_STR(prtFoName), CB_INT(memoWd),
            CB_STR(saveYear), CB_INT(teikaWd), CB_INT(sryouWd), CB_BYTE(multiMark), CB_BYTE(calcOutput),
        };
        // UserColor[1] to UserColor[16], each cut to 16 characters when read.
        for (size_t i = 0; i < 16; ++i)
            t.append(FieldDesc{QStringLiteral("UserColor[%1]").arg(i + 1), FieldType::String,
                               element(&ComSettings::UserColor, i), 16});
        t += {
            CB_INT(pRowColor), CB_STR(jpNengou), CB_INT(jpSeireki),
            CB_INT(kmkLeft), CB_INT(kmkTop), CB_INT(kmkWidth), CB_INT(kmkHeight),
            CB_INT(tekLeft), CB_INT(tekTop), CB_INT(tekWidth), CB_INT(tekHeight), CB_INT(sectWd),
            CB_STR(nDepoCode), CB_STR(nDepoKind), CB_STR(nHojyoCode), CB_STR(TextDir),
            CB_INT(cEditorWidth), CB_INT(cEditorHeight), CB_STR(svrCompName), CB_STR(LanPath),
            CB_STR(miniKamokuDir), CB_STR(ClientPath),
            CB_INT(stFormLeft), CB_INT(stFormTop), CB_INT(stFormWidth), CB_INT(stFormHeight),
            CB_BYTE(shZei), CB_BYTE(szType), CB_STR(MatrixYmd1), CB_STR(MatrixYmd2), CB_INT(foSize773),
            CB_INT(jpToday), CB_REAL(kabuSzei), CB_REAL(kabuJzei), CB_INT(kamokuWidth), CB_INT(kamokuHeight),
            CB_INT(PrintFormLeft), CB_INT(PrintFormTop), CB_INT(PrintFormWidth), CB_INT(PrintFormHeight),
            CB_INT(LayoutFormWidth), CB_INT(LayoutFormHeight),
            CB_INT(PrintKamokuLeft), CB_INT(PrintKamokuTop), CB_INT(PrintKamokuWidth), CB_INT(PrintKamokuHeight),
        };
        // The table has 117 entries: 12 ints, the two flag strings, 7 strings, 4 BfileName slots,
        // 30 fields in the second block, 16 UserColor slots and 46 in the last block. Q_ASSERT
        // checks this in debug builds only.
        Q_ASSERT(t.size() == kSettingsLineCount);
        return t;
    }();
    return table;
}

#undef CB_INT
#undef CB_BYTE
#undef CB_STR
#undef CB_REAL

// A line break inside a value would shift every later line of the file.
QString oneLine(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

// Formats a field as it is written to its line. Strings and flag strings have CR and LF replaced
// with spaces, so every value stays on exactly one line.
QString fieldText(const FieldDesc &f, ComSettings &c)
{
    void *p = f.ref(c);
    switch (f.type) {
    case FieldType::Int: return QString::number(*static_cast<int *>(p));
    case FieldType::Byte: return QString::number(*static_cast<quint8 *>(p));
    case FieldType::Real: return formatReal23(*static_cast<Amount *>(p));
    case FieldType::String:
    case FieldType::Flags: return oneLine(*static_cast<QString *>(p));
    }
    return QString();
}

// Sets the field from its line; false when the line is not a value of its type.
bool setFieldFromLine(const FieldDesc &f, ComSettings &c, const QString &line)
{
    // On any false return the field keeps the value it already had.
    void *p = f.ref(c);
    switch (f.type) {
    case FieldType::Int: {
        bool ok = false;
        // Surrounding whitespace is ignored; an empty line or text such as "12a" fails, because
        // toInt reports failure.
        const int v = line.trimmed().toInt(&ok);
        if (!ok)
            return false;
        *static_cast<int *>(p) = v;
        return true;
    }
    case FieldType::Byte: {
        bool ok = false;
        const int v = line.trimmed().toInt(&ok);
        // The value must fit quint8: "300" or "-1" is rejected rather than wrapped.
        if (!ok || v < 0 || v > 255)
            return false;
        *static_cast<quint8 *>(p) = quint8(v);
        return true;
    }
    case FieldType::Real: {
        const auto v = parseRealToAmount(line);
        if (!v)
            return false;
        *static_cast<Amount *>(p) = *v;
        return true;
    }
    case FieldType::String:
        *static_cast<QString *>(p) = f.maxLength > 0 ? line.left(f.maxLength) : line;
        return true;
    case FieldType::Flags: {
        // Keeps up to 30 characters; a 20-character line against a 29-character default gets
        // default characters 21 to 29 appended, giving 29.
        QString v = line.left(f.maxLength);
        const QString def = QString::fromLatin1(f.flagDefault);
        // A short flag string (from an earlier version) takes the defaults of
        // the positions it lacks.
        if (v.size() < def.size())
            v += def.mid(v.size());
        *static_cast<QString *>(p) = v;
        return true;
    }
    }
    return false;
}



} // namespace

// Fields not set here keep their in-class initialisers from the header.
ComSettings ComSettings::defaults(const SettingsContext &ctx)
{
    // Converts a 96-dpi pixel size to the display: at dpiScale 12500 (120 dpi), s(76) =
    // round(950000 ÷ 10000) = 95.
    auto s = [&](int v) { return scaledPixels(ctx.dpiScale, v); };
    const QString root = QDir::toNativeSeparators(ctx.root);
    ComSettings c;
    c.ymdWd = s(76);
    c.kamokuWd = s(91);
    c.tekiyouWd = s(210);
    c.inkinWd = c.outkinWd = c.zanWd = s(90);
    c.kcodeWd = c.tcodeWd = s(41);
    c.ComList = QString::fromLatin1(kDefaultComList);
    c.ShowList = QString::fromLatin1(kDefaultShowList);
    c.DataDir = root + QDir::separator() + QStringLiteral("CashBox");
    c.CodeDir = root + QDir::separator() + QStringLiteral("CashCode");
    c.DepoKind = QStringLiteral("普通預金");
    c.FoName = ctx.windowFontName;
    c.FoSize = ctx.windowFontSize;
    c.BankDir = root + QDir::separator() + QStringLiteral("BankBox");
    c.ynkKamoku = QStringLiteral("現金");
    c.ynkTekiyou = QStringLiteral("現金出納帳より");
    c.yskKamoku = QStringLiteral("現金");
    c.yskTekiyou = QStringLiteral("現金出納帳へ");
    c.hcodeWd = c.bcodeWd = s(41);
    c.prtFoName = ctx.windowFontName;
    c.memoWd = s(91);
    for (int i = 0; i < 16; ++i)
        c.UserColor[size_t(i)] = QStringLiteral("Color%1=FFFFFF").arg(QChar(u'A' + i));
    c.jpNengou = QStringLiteral("令和");
    c.sectWd = s(91);
    c.nDepoCode = QStringLiteral("111");
    c.nDepoKind = QStringLiteral("現金");
    c.svrCompName = QString::fromUtf8(kNoAdministratorName);
    c.LanPath = root;
    c.MatrixYmd1 = c.MatrixYmd2 = QStringLiteral("00.00.00");
    c.kabuSzei = Amount::fromRaw(153150);
    c.kabuJzei = Amount::fromUnits(5);
    c.kamokuWidth = s(412);
    c.kamokuHeight = s(524);
    c.PrintFormWidth = c.LayoutFormWidth = c.PrintKamokuWidth = s(980);
    c.PrintFormHeight = c.LayoutFormHeight = c.PrintKamokuHeight = s(800);
    return c;
}


// Function-local static: created on first call with only the header's initialisers, not with
// defaults(), until a read fills it.
ComSettings &com()
{
    static ComSettings instance;
    return instance;
}

// fieldText takes a non-const record because the accessors do, but it only reads through the
// pointer, so the const_cast changes nothing in `settings`.
QList<SettingsField> settingsFields(const ComSettings &settings)
{
    ComSettings &c = const_cast<ComSettings &>(settings);
    QList<SettingsField> out;
    for (const FieldDesc &f : fieldTable())
        out.append({f.name, fieldText(f, c)});
    return out;
}

// Only the values are written, one per line in table order; read finds each field by its line
// position, not by name.
QStringList settingsFileLines(const ComSettings &settings)
{
    QStringList lines;
    for (const SettingsField &f : settingsFields(settings))
        lines.append(f.value);
    return lines;
}

// Each rule replaces an unset or implausible value with its default; thresholds in pixels are
// scaled. At 96 dpi, a PrintFormWidth of 0 is under s(100) = 100, so the form becomes 980 × 800 at
// 50, 50.
void applySettingsCorrections(ComSettings &c, const SettingsContext &ctx)
{
    auto s = [&](int v) { return scaledPixels(ctx.dpiScale, v); };
    // A hint delay of 0 to 4 becomes 15.
    if (c.hintTime < 5)
        c.hintTime = 15;
    if (c.kamokuWidth < 50) {
        c.kamokuWidth = s(412);
        c.kamokuHeight = s(524);
    }
    // LayoutForm below has no stored position, so only its size is reset.
    if (c.PrintFormWidth < s(100)) {
        c.PrintFormLeft = c.PrintFormTop = s(50);
        c.PrintFormWidth = s(980);
        c.PrintFormHeight = s(800);
    }
    if (c.LayoutFormWidth < s(100)) {
        c.LayoutFormWidth = s(980);
        c.LayoutFormHeight = s(800);
    }
    if (c.PrintKamokuWidth < s(100)) {
        c.PrintKamokuLeft = c.PrintKamokuTop = s(50);
        c.PrintKamokuWidth = s(980);
        c.PrintKamokuHeight = s(800);
    }
    if (c.foSizeJDL == 0)
        c.foSizeJDL = 11;
    // A tax value of 0 also resets szType to 1, even if szType was read as something else.
    if (c.shZei == 0) {
        c.shZei = 10;
        c.szType = 1;
    }
    if (c.MatrixYmd1.isEmpty()) {
        c.MatrixYmd1 = QStringLiteral("00.00.00");
        c.MatrixYmd2 = QStringLiteral("00.00.00");
    }
    if (c.foSize773 == 0)
        c.foSize773 = 12;
    if (c.jpToday == 0)
        c.jpToday = 20190501;
    if (c.gKouzaCount == 0)
        c.gKouzaCount = 50;
    // Only kabuSzei is tested, but both values are reset together.
    if (c.kabuSzei.isZero()) {
        c.kabuSzei = Amount::fromRaw(153150);
        c.kabuJzei = Amount::fromUnits(5);
    }
}

// from and restoreInto copy the same fields, so a from-then-restore round trip carries them over
// unchanged.
KeptSettings KeptSettings::from(const ComSettings &c)
{
    KeptSettings k;
    k.printTested = c.showFlag(ShowFlag::PrintTested);
    k.pUserName = c.pUserName;
    k.pSectCode = c.pSectCode;
    k.pSectionName = c.pSectionName;
    k.BankPathName = c.BankPathName;
    k.PathName = c.PathName;
    k.KamokuName = c.KamokuName;
    k.TekiyouName = c.TekiyouName;
    return k;
}

void KeptSettings::restoreInto(ComSettings &c) const
{
    c.setShowFlag(ShowFlag::PrintTested, printTested);
    c.pUserName = pUserName;
    c.pSectCode = pSectCode;
    c.pSectionName = pSectionName;
    c.BankPathName = BankPathName;
    c.PathName = PathName;
    c.KamokuName = KamokuName;
    c.TekiyouName = TekiyouName;
}

QString settingsResetUnsavedMessage(SettingsResetKind kind)
{
    return kind == SettingsResetKind::System ? QStringLiteral("保存してから【システムファイルの初期化】を行って下さい。")
                                             : QStringLiteral("保存してから【初期設定に戻す】を行って下さい。");
}

// "\r" starts the warning on a new line of the message; it is added only for the two ledger kinds,
// and only when the ledger has more than 10 columns.
QString settingsResetConfirmation(SettingsResetKind kind, int columnCount)
{
    switch (kind) {
    case SettingsResetKind::System:
        return QStringLiteral("システムファイルを初期化します。この機能はＰＣ異常の場合にご利用下さい。");
    case SettingsResetKind::CashLedger:
    case SettingsResetKind::DepositLedger: {
        QString text = kind == SettingsResetKind::CashLedger ? QStringLiteral("現金出納帳を初期設定に戻してよろしいですか？")
                                                             : QStringLiteral("預金出納帳を初期設定に戻してよろしいですか？");
        if (columnCount > 10)
            text += QStringLiteral("\r表に追加された列は消えます。");
        return text;
    }
    }
    return QString();
}

QString settingsResetDoneMessage(SettingsResetKind kind)
{
    return kind == SettingsResetKind::System ? QStringLiteral("システムファイルを初期化しました。一旦、終了します。")
                                             : QStringLiteral("初期設定に戻りました。一旦、終了します。");
}

// The file lives directly in localRoot under the name kSettingsFileName.
SettingsFile::SettingsFile(QString localRoot)
    : m_path(QDir(localRoot).filePath(QString::fromLatin1(kSettingsFileName)))
{
}

QString SettingsFile::readErrorMessage() const
{
    return QStringLiteral("重大エラー！　コマンドファイル「") + QDir::toNativeSeparators(m_path)
        + QStringLiteral("」がオープンできません。\r〔ファイル．．．インストール時に戻す〕を行って下さい。");
}

QString SettingsFile::writeErrorMessage() const
{
    return QStringLiteral("重大エラー！　コマンドファイル「") + QDir::toNativeSeparators(m_path)
        + QStringLiteral("」が書き込みできません。\r〔ファイル．．．インストール時に戻す〕を行って下さい。");
}

SettingsFile::WriteOutcome SettingsFile::write(ComSettings &settings, QString *errorMessage) const
{
    // Checked before any file access. RefusedBackupOpen leaves `changed` set, so a later read
    // tries the write again.
    if (settings.PathName.contains(QLatin1String("s~")) || settings.PathName.contains(QLatin1String(".old")))
        return WriteOutcome::RefusedBackupOpen;
    if (writeCp932Lines(m_path, settingsFileLines(settings))) {
        if (errorMessage)
            *errorMessage = writeErrorMessage();
        return WriteOutcome::Failed;
    }
    // Cleared only after a successful write.
    settings.changed = false;
    return WriteOutcome::Written;
}

// Fields are not reset before reading, so any field the file lacks or cannot parse keeps the value
// the record held on entry.
SettingsReadResult SettingsFile::read(ComSettings &settings, const SettingsContext &ctx) const
{
    SettingsReadResult result;
    // Written first so unsaved changes reach the file instead of being overwritten by the read; a
    // write failure is reported, but reading still goes on.
    if (settings.changed) {
        QString why;
        if (write(settings, &why) == WriteOutcome::Failed)
            result.error = why;
    }
    // A missing file returns right after the defaults are written, without
    // applySettingsCorrections.
    if (!QFileInfo::exists(m_path)) {
        settings = ComSettings::defaults(ctx);
        QString why;
        if (write(settings, &why) == WriteOutcome::Failed)
            result.error = why;
        result.created = true;
        return result;
    }
    const auto bytes = readWholeFile(m_path);
    if (!bytes) {
        result.error = readErrorMessage();
        return result;
    }
    // Each line is decoded on its own: a damaged line costs only its own field.
    // (No code-page trail byte is a line feed, so splitting the bytes is safe.)
    QList<QByteArray> raw = bytes->split('\n');
    // A final line feed leaves one empty element after split, which would otherwise count as an
    // extra line.
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    QList<DecodedText> lines;
    lines.reserve(raw.size());
    for (QByteArray &line : raw) {
        // Removing the CR lets files with CRLF and with LF line ends read the same.
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(decodeCp932(line));
    }
    const QList<FieldDesc> &table = fieldTable();
    // Kept apart from the table index `i` because the obsolete line of older files consumes a line
    // that has no field.
    qsizetype lineIndex = 0;
    bool failed = false;
    for (qsizetype i = 0; i < table.size(); ++i) {
        // Files of versions before 1.21 hold an obsolete real number after line 12.
        if (i == 12 && settings.gVersion < 121) {
            if (lineIndex < lines.size() && !parseRealToAmount(lines.at(lineIndex).text))
                failed = true;
            ++lineIndex;
        }
        if (lineIndex >= lines.size())
            break; // a short file keeps the values it does not hold
        // Every value has its own line, so a bad one keeps its field's previous
        // value and the lines after it are still read: a damaged file never
        // costs the fields that can be read.
        const DecodedText &line = lines.at(lineIndex++);
        if (!line.ok || !setFieldFromLine(table.at(i), settings, line.text))
            failed = true;
        // A stored jpSeireki of 1988 is replaced by 2018, and the era name is set to 令和 together
        // with it.
        if (table.at(i).name == QLatin1String("jpSeireki") && settings.jpSeireki == 1988) {
            settings.jpNengou = QStringLiteral("令和");
            settings.jpSeireki = 2018;
        }
    }
    // Runs even after a short or damaged read, so the defaulting rules cover the fields that could
    // not be read.
    applySettingsCorrections(settings, ctx);
    if (failed)
        result.error = readErrorMessage();
    return result;
}

SettingsResetResult SettingsFile::resetToDefaults(ComSettings &settings, const SettingsContext &ctx,
                                                  const KeptSettings &kept) const
{
    SettingsResetResult result;
    // A file that cannot be deleted stops the reset before the record is touched, so ok stays
    // false.
    if (QFileInfo::exists(m_path) && !QFile::remove(m_path)) {
        result.messages.append(QDir::toNativeSeparators(m_path)
                               + QStringLiteral("の削除に失敗しました。エクスプローラで削除して下さい。"));
        return result;
    }
    // The old values must not be written back before the defaults are made.
    settings.changed = false;
    // The file is gone now, so this read writes the defaults, sets `settings` to them and reports
    // created.
    const SettingsReadResult read = this->read(settings, ctx);
    if (read.error)
        result.messages.append(*read.error);
    // The kept values are put in after the defaults, then written at once through the second write
    // below.
    kept.restoreInto(settings);
    settings.changed = true;
    QString why;
    // A failing write already reported by the read has the same text, so it is listed only once.
    if (write(settings, &why) == WriteOutcome::Failed && !result.messages.contains(why))
        result.messages.append(why);
    // ok is true once the file was deleted, even when messages report read or write failures.
    result.ok = true;
    return result;
}

} // namespace cashbook
