/*
 * Converts print-layout frame records to and from the line-per-field text blocks they are stored
 * in, and moves frame geometry between defining points, bounds, page fractions and design-grid
 * positions. frameRecordLines writes the 86 fixed fields through frameFields, then picture values,
 * text, a closing blank line and the point sections; readFrameRecord walks the same order with a
 * cursor and commits only a fully read block. FrameTable hands out slots by its count, and
 * createFrame reinitialises the slot it reuses. The geometry helpers come in inverse pairs:
 * pointToRatio/imageToPoint and placeOnDesignGrid/boundsFromGrid. pointToImage and placeUserFrame
 * derive bounds from the points.
 */
#include "layout/FrameRecords.h"

#include "settings/CommonSettings.h"
#include "util/NumberText.h"
#include "util/RealText.h"
#include "util/TextCodec.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace cashbook {

namespace {

// Geometry rounds half away from zero.
int roundAway(double v)
{
    // std::round already rounds halves away from zero (2.5 gives 3, −2.5 gives −3). The result is
    // saturated to the int range before the cast, because casting an out-of-range double to int is
    // undefined.
    const double r = std::round(v);
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

Amount amountOr0(const QString &text)
{
    // Text that does not parse as a real number yields a default Amount instead of failing the
    // read.
    return parseRealToAmount(text).value_or(Amount());
}

QString num(qint64 v) { return QString::number(v); }

// Sample pictures follow the data folder wherever the ledger was made.
QString relocatedSamplePicture(const QString &path, const QString &root)
{
    // Paths are returned unchanged when no root is known or the path lacks the sample marker.
    if (root.isEmpty() || !path.contains(QLatin1String("dalvoSample")))
        return path;
    // Takes the last separator of either style, so stored Windows paths work on any platform. With
    // no separator, cut is −1 and mid(0) keeps the whole name. Example: "C:\x\dalvoSample\a.png"
    // with root "/data" on a '/' platform becomes "/data/ImageBox/a.png".
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString name = path.mid(cut + 1);
    const QString sep = QDir::separator();
    return root + sep + QStringLiteral("ImageBox") + sep + name;
}

} // namespace

QString wakuKindLabel(int wakuKind)
{
    // The default branch covers Unknown (0) and any value without a named role.
    switch (wakuKind) {
    case wakukind::Title: return QStringLiteral("タイトル枠");
    case wakukind::PageNumber: return QStringLiteral("ページ枠");
    case wakukind::MainTable: return QStringLiteral("メイン表枠");
    case wakukind::MonthLabel: return QStringLiteral("左肩○○月分");
    case wakukind::CorporateYearMonth: return QStringLiteral("法人の年月");
    case wakukind::CorporatePreviousSheet: return QStringLiteral("法人の前葉繰越");
    case wakukind::CorporateReceiptsCarried: return QStringLiteral("法人の入金繰越");
    case wakukind::CorporatePaymentsCarried: return QStringLiteral("法人の出金繰越");
    case wakukind::CorporateBalanceCarried: return QStringLiteral("法人の残高繰越");
    case wakukind::User: return QStringLiteral("ユーザー追加枠");
    default: return QStringLiteral("不明");
    }
}

int normalizedFrameKind(int wakuKind)
{
    // Example: 3 stays 3, while 0, 11 or −1 become 10 (User).
    return wakuKind >= 1 && wakuKind <= 10 ? wakuKind : wakukind::User;
}

FrameFontDefaults FrameFontDefaults::fromCom(const ComSettings &s)
{
    FrameFontDefaults f;
    f.FoName = s.FoName;
    f.prtFoName = s.prtFoName;
    f.FoSize = s.FoSize;
    f.FoStyle = s.FoStyle;
    f.FoColor = s.FoColor;
    return f;
}

QChar FrameRecord::freeFlag(int position) const
{
    // Positions count from 1. Out of range, or past the end of a short flag string, the answer is
    // '0' rather than an index error.
    if (position < 1 || position > FreeBflag.size())
        return QLatin1Char('0');
    return FreeBflag.at(position - 1);
}

void initFrameRecord(FrameRecord &r, const FrameFontDefaults &font)
{
    // Starting from a default-constructed record gives every field not copied below its member
    // default.
    FrameRecord fresh;
    fresh.GroupeMark = r.GroupeMark;
    fresh.SelectChk = r.SelectChk;
    fresh.mFontWidth100 = r.mFontWidth100;
    fresh.fontSpace = r.fontSpace;
    fresh.FontName = font.FoName;
    fresh.FontPname = font.prtFoName;
    fresh.FontSize100 = font.FoSize;
    fresh.FontStyle = font.FoStyle;
    fresh.FontColor = font.FoColor;
    fresh.dispFont = font.FoSize;
    fresh.MojiStr.clear();
    // MojiStr is left empty while StrRec is carried over, so the two no longer describe the same
    // text after init.
    fresh.StrRec = r.StrRec; // the text lines belong to the designer
    r = std::move(fresh);
}

QList<FrameField> frameFields(const FrameRecord &r)
{
    // The flag string is written cut at 32 characters and at the first NUL, dropping anything
    // after it.
    QString flags = r.FreeBflag.left(kFreeBflagLength);
    const qsizetype nul = flags.indexOf(QChar(0));
    if (nul >= 0)
        flags.truncate(nul);
    // The order of this list is the stored line order. readFrameRecord reads line k as the k-th
    // entry here, so adding or moving an entry means changing the reader and kFrameFixedLines (86)
    // together.
    return {
        {QStringLiteral("WakuVer"), num(r.WakuVer)},
        {QStringLiteral("wkPointMax"), num(r.wkPointMax)},
        {QStringLiteral("BmpKind"), num(r.BmpKind)},
        {QStringLiteral("SubKind"), num(r.SubKind)},
        {QStringLiteral("Sub2Kind"), num(r.Sub2Kind)},
        {QStringLiteral("tParent"), num(r.tParent)},
        {QStringLiteral("Width100"), num(r.Width100)},
        {QStringLiteral("Height100"), num(r.Height100)},
        {QStringLiteral("ImgParColor"), num(r.ImgParColor)},
        {QStringLiteral("ImagePath"), r.ImagePath},
        {QStringLiteral("SenW100"), num(r.SenW100)},
        {QStringLiteral("GridSXct"), num(r.GridSXct)},
        {QStringLiteral("GridSYct"), num(r.GridSYct)},
        {QStringLiteral("GridEXct"), num(r.GridEXct)},
        {QStringLiteral("GridEYct"), num(r.GridEYct)},
        {QStringLiteral("GridSXpace"), r.GridSXpace.toPlainString()},
        {QStringLiteral("GridSYpace"), r.GridSYpace.toPlainString()},
        {QStringLiteral("GridEXpace"), r.GridEXpace.toPlainString()},
        {QStringLiteral("GridEYpace"), r.GridEYpace.toPlainString()},
        {QStringLiteral("GroupeMark"), num(r.GroupeMark)},
        {QStringLiteral("SelectChk"), num(r.SelectChk)},
        {QStringLiteral("SenWidth"), num(r.SenWidth)},
        {QStringLiteral("SenColor"), num(r.SenColor)},
        {QStringLiteral("BackColor"), num(r.BackColor)},
        {QStringLiteral("SenStyle"), num(r.SenStyle)},
        {QStringLiteral("sParent"), num(r.sParent)},
        {QStringLiteral("SmaruAngleH"), num(r.SmaruAngleH)},
        {QStringLiteral("SmaruAngleV"), num(r.SmaruAngleV)},
        {QStringLiteral("GrdColor"), num(r.GrdColor)},
        {QStringLiteral("GrdButton"), num(r.GrdButton)},
        {QStringLiteral("GrdEndColor"), num(r.GrdEndColor)},
        {QStringLiteral("GradeType"), num(r.GradeType)},
        {QStringLiteral("curFontWidth"), num(r.curFontWidth)},
        {QStringLiteral("mFontWidth100"), num(r.mFontWidth100)},
        {QStringLiteral("mReturnMark"), num(r.mReturnMark)},
        {QStringLiteral("curFontHeight"), num(r.curFontHeight)},
        {QStringLiteral("fontSpace"), num(r.fontSpace)},
        {QStringLiteral("mFontHeight100"), num(r.mFontHeight100)},
        {QStringLiteral("mWrapMode"), num(r.mWrapMode)},
        {QStringLiteral("FontName"), r.FontName},
        {QStringLiteral("FontPname"), r.FontPname},
        {QStringLiteral("FontSize100"), num(r.FontSize100)},
        {QStringLiteral("FontStyle"), num(r.FontStyle)},
        {QStringLiteral("FontColor"), num(r.FontColor)},
        {QStringLiteral("dispFont"), num(r.dispFont)},
        {QStringLiteral("Level"), num(r.Level)},
        {QStringLiteral("midx"), num(r.midx)},
        {QStringLiteral("WrapCount"), num(r.WrapCount)},
        {QStringLiteral("MojiOrient"), num(r.MojiOrient)},
        {QStringLiteral("MojiPitch"), shortestDouble(r.MojiPitch)},
        {QStringLiteral("LinePitch"), num(r.LinePitch)},
        {QStringLiteral("MojiLmg"), num(r.MojiLmg)},
        {QStringLiteral("MojiRmg"), num(r.MojiRmg)},
        {QStringLiteral("MojiTmg"), num(r.MojiTmg)},
        {QStringLiteral("MojiBmg"), num(r.MojiBmg)},
        {QStringLiteral("MojiXset"), num(r.MojiXset)},
        {QStringLiteral("MojiYset"), num(r.MojiYset)},
        {QStringLiteral("BackGround"), num(r.BackGround)},
        {QStringLiteral("EditorColor"), num(r.EditorColor)},
        {QStringLiteral("WakuFix"), num(r.WakuFix)},
        {QStringLiteral("wakuKind"), num(r.wakuKind)},
        {QStringLiteral("EndLine"), num(r.EndLine)},
        {QStringLiteral("MLineMax"), num(r.MLineMax)},
        {QStringLiteral("MLineMax2"), num(r.MLineMax2)},
        {QStringLiteral("PicHper"), r.PicHper.toPlainString()},
        {QStringLiteral("ShadowmmX"), num(r.ShadowmmX)},
        {QStringLiteral("ShadowmmY"), num(r.ShadowmmY)},
        {QStringLiteral("ShadowColor"), num(r.ShadowColor)},
        {QStringLiteral("ShadowTP"), num(r.ShadowTP)},
        {QStringLiteral("ShadowBarance"), num(r.ShadowBarance)},
        {QStringLiteral("ShadowWidth"), num(r.ShadowWidth)},
        {QStringLiteral("FukuroMj"), num(r.FukuroMj)},
        {QStringLiteral("FukuroColor"), num(r.FukuroColor)},
        {QStringLiteral("FukuroWidth"), num(r.FukuroWidth)},
        {QStringLiteral("wFukuroMj"), num(r.wFukuroMj)},
        {QStringLiteral("wFukuroColor"), num(r.wFukuroColor)},
        {QStringLiteral("wFukuroWidth"), num(r.wFukuroWidth)},
        {QStringLiteral("FreeBflag"), flags},
        {QStringLiteral("mYmdAuto"), num(r.mYmdAuto)},
        {QStringLiteral("interPitch"), num(r.interPitch)},
        {QStringLiteral("exterPitch"), num(r.exterPitch)},
        {QStringLiteral("ShadowEndColor"), num(r.ShadowEndColor)},
        {QStringLiteral("GrdMidColor"), num(r.GrdMidColor)},
        {QStringLiteral("useGradeMid"), num(r.useGradeMid)},
        {QStringLiteral("GrdMidErea"), num(r.GrdMidErea)},
        {QStringLiteral("oldParent"), num(r.oldParent)},
    };
}

QStringList frameRecordLines(FrameRecord &r, int version)
{
    // The version stamped here is what the reader compares with kFirstVersionWithPageFractions to
    // decide whether the page-fraction lines carry values.
    r.WakuVer = version;
    // Counts the reader trusts are kept inside the arrays they index.
    r.wkPointMax = std::clamp(r.wkPointMax, 0, kFramePointCount);
    r.MLineMax2 = std::clamp(r.MLineMax2, 0, kPicwperCount);

    // The reader takes max(MLineMax, 1) text lines: the text written must
    // have exactly that many, or every later line of the block would shift.
    QStringList text;
    // An empty text is written as one kEmptyTextMark line. MLineMax is capped at 1 so the reader's
    // max(MLineMax, 1) takes exactly that one line.
    if (r.MojiStr.isEmpty()) {
        text = {kEmptyTextMark};
        r.MLineMax = std::min(r.MLineMax, 1);
    } else {
        // Only adds CR LF when the text does not already end with it.
        if (!r.MojiStr.right(2).contains(QLatin1String("\r\n")))
            r.MojiStr += QLatin1String("\r\n");
        text = splitLines(r.MojiStr);
        // Example: MLineMax 3 and two text lines gives one empty line appended. Five text lines
        // raise MLineMax to 5 instead.
        const int need = std::max(r.MLineMax, 1);
        // A single blank is what an empty text reads back as; it is stored
        // the same way so that a saved layout saves again unchanged.
        if (need == 1 && text == QStringList{QStringLiteral(" ")})
            text = {kEmptyTextMark};
        if (text.size() > need)
            r.MLineMax = int(text.size());
        while (text.size() < need)
            text.append(QString());
    }

    QStringList lines;
    // Each point contributes six lines: four in the first point section and two in the
    // page-fraction section.
    lines.reserve(kFrameFixedLines + r.MLineMax2 + int(text.size()) + 1 + 6 * r.wkPointMax);
    for (const FrameField &f : frameFields(r))
        lines.append(f.value);
    // Picture values follow the fixed fields, one per line, MLineMax2 of them.
    for (int i = 0; i < r.MLineMax2; ++i)
        lines.append(r.picwper[size_t(i)].toPlainString());
    lines += text;
    // This blank line closes the text; the reader skips it without checking its content.
    lines.append(QString());
    for (int i = 0; i < r.wkPointMax; ++i) {
        const size_t k = size_t(i);
        lines.append(num(r.wakuPoint[k].x));
        lines.append(num(r.wakuPoint[k].y));
        lines.append(shortestDouble(r.wakuPPcX[k]));
        lines.append(shortestDouble(r.wakuPPcY[k]));
    }
    // Page fractions are always written. Because the block is stamped with `version`, a reader
    // treats them as real only when that version is at least 298.
    for (int i = 0; i < r.wkPointMax; ++i) {
        lines.append(shortestDouble(r.dpiChengeX[size_t(i)]));
        lines.append(shortestDouble(r.dpiChengeY[size_t(i)]));
    }
    return lines;
}

FrameReadResult readFrameRecord(FrameRecord &record, const QStringList &lines, const FrameReadContext &ctx)
{
    FrameReadResult result;
    auto damaged = [&] {
        result.damaged = true;
        return result;
    };
    // Without the 86 fixed lines the block cannot be parsed at all.
    if (lines.size() < kFrameFixedLines)
        return damaged();

    // Parsing into a local record means any damaged return leaves the caller's record untouched.
    // Only the final move replaces it.
    FrameRecord r;
    r.FontSize100 = ctx.font.FoSize;
    r.FontStyle = ctx.font.FoStyle;
    r.FontColor = ctx.font.FoColor;
    r.dispFont = ctx.font.FoSize;
    // Each reader takes a line index and a fallback used when the line does not parse. Most
    // fallbacks match the FrameRecord member defaults.
    auto i32 = [&](int line, int fallback) { return intOr(lines.at(line), fallback); };
    auto u8 = [&](int line, quint8 fallback) { return byteOr(lines.at(line), fallback); };
    auto cur = [&](int line) { return amountOr0(lines.at(line)); };
    auto dbl = [&](const QString &text) { return doubleOr(text, 0); };

    r.WakuVer = i32(0, 0);
    // An unreadable point count falls back to all five points. Out-of-range values are rejected
    // after the fixed fields.
    r.wkPointMax = i32(1, kFramePointCount);
    r.BmpKind = i32(2, bmpkind::Text);
    r.SubKind = i32(3, 0);
    r.Sub2Kind = i32(4, 0);
    r.tParent = u8(5, 1);
    r.Width100 = i32(6, 0);
    r.Height100 = i32(7, 980);
    // Parsed as an unsigned 32-bit value, with white as the fallback.
    r.ImgParColor = parseUInt32(lines.at(8)).value_or(0xFFFFFF);
    r.ImagePath = relocatedSamplePicture(lines.at(9), ctx.workingRoot);
    r.SenW100 = i32(10, 1);
    r.GridSXct = i32(11, 0);
    r.GridSYct = i32(12, 0);
    r.GridEXct = i32(13, 0);
    r.GridEYct = i32(14, 0);
    r.GridSXpace = cur(15);
    r.GridSYpace = cur(16);
    r.GridEXpace = cur(17);
    r.GridEYpace = cur(18);
    r.GroupeMark = i32(19, 0);
    r.SelectChk = i32(20, 0);
    r.SenWidth = i32(21, 1);
    r.SenColor = i32(22, 0);
    r.BackColor = i32(23, 0xFFFFFF);
    r.SenStyle = i32(24, 0);
    r.sParent = u8(25, 0);
    r.SmaruAngleH = i32(26, 10);
    r.SmaruAngleV = i32(27, 10);
    r.GrdColor = i32(28, 0xFF0000);
    r.GrdButton = u8(29, 2);
    r.GrdEndColor = i32(30, 0xFFFFFF);
    r.GradeType = u8(31, 0);
    r.curFontWidth = i32(32, 0);
    r.mFontWidth100 = i32(33, 0);
    r.mReturnMark = u8(34, 0);
    r.curFontHeight = i32(35, 0);
    r.fontSpace = i32(36, 10);
    r.mFontHeight100 = i32(37, 0);
    r.mWrapMode = u8(38, 1);
    // Font names are taken verbatim; an empty line gives an empty name.
    r.FontName = lines.at(39);
    r.FontPname = lines.at(40);
    // An unreadable size, style or colour falls back to the settings' font from the context.
    r.FontSize100 = i32(41, ctx.font.FoSize);
    r.FontStyle = u8(42, ctx.font.FoStyle);
    r.FontColor = i32(43, ctx.font.FoColor);
    r.dispFont = i32(44, ctx.font.FoSize);
    r.Level = i32(45, 0);
    r.midx = i32(46, 0);
    r.WrapCount = i32(47, 0);
    r.MojiOrient = u8(48, 0);
    r.MojiPitch = dbl(lines.at(49));
    r.LinePitch = i32(50, 0);
    r.MojiLmg = i32(51, 0);
    r.MojiRmg = i32(52, 0);
    r.MojiTmg = i32(53, 0);
    r.MojiBmg = i32(54, 0);
    r.MojiXset = i32(55, 0);
    r.MojiYset = i32(56, 0);
    r.BackGround = u8(57, 0);
    r.EditorColor = i32(58, 0xFFFFFF);
    r.WakuFix = i32(59, 0);
    r.wakuKind = u8(60, 0);
    r.EndLine = i32(61, 0);
    r.MLineMax = i32(62, 0);
    r.MLineMax2 = i32(63, 0);
    r.PicHper = cur(64);
    r.ShadowmmX = i32(65, 0);
    r.ShadowmmY = i32(66, 0);
    r.ShadowColor = i32(67, 0);
    r.ShadowTP = u8(68, 0);
    r.ShadowBarance = i32(69, 0);
    r.ShadowWidth = i32(70, 0);
    r.FukuroMj = u8(71, 0);
    r.FukuroColor = i32(72, 0);
    r.FukuroWidth = u8(73, 0);
    r.wFukuroMj = u8(74, 0);
    r.wFukuroColor = i32(75, 0);
    r.wFukuroWidth = u8(76, 0);
    // Only the first 32 characters are kept; a shorter string is kept as it is.
    r.FreeBflag = lines.at(77).left(kFreeBflagLength);
    r.mYmdAuto = u8(78, 0);
    r.interPitch = i32(79, 0);
    r.exterPitch = i32(80, 0);
    r.ShadowEndColor = i32(81, 0);
    r.GrdMidColor = i32(82, 0);
    r.useGradeMid = u8(83, 0);
    r.GrdMidErea = i32(84, 0);
    r.oldParent = u8(85, 0);

    // Counts that index the fixed arrays: a block claiming more than the
    // arrays hold is damaged, not an invitation to write past them.
    if (r.wkPointMax < 0 || r.wkPointMax > kFramePointCount || r.MLineMax2 < 0 || r.MLineMax2 > kPicwperCount)
        return damaged();

    // p is the cursor over the variable sections. Each section checks remaining() before reading,
    // so lines.at never runs past the end.
    qsizetype p = kFrameFixedLines;
    const qsizetype n = lines.size();
    auto remaining = [&] { return n - p; };

    if (remaining() < r.MLineMax2)
        return damaged();
    for (int i = 0; i < r.MLineMax2; ++i)
        r.picwper[size_t(i)] = amountOr0(lines.at(p++));

    // The reader always takes at least one text line, matching what frameRecordLines writes for an
    // empty text. The +1 below is the closing blank line.
    const qsizetype textLines = std::max(r.MLineMax, 1);
    if (remaining() < textLines + 1)
        return damaged();
    r.MojiStr.clear();
    r.StrRec.clear();
    for (qsizetype i = 0; i < textLines; ++i) {
        QString line = lines.at(p++);
        // The empty-text mark reads back as a single blank, which frameRecordLines turns into the
        // mark again.
        if (line == kEmptyTextMark)
            line = QStringLiteral(" ");
        r.StrRec.append(line);
        r.MojiStr += line;
        // CR LF goes between lines, and after a lone line. Example: three lines "a","b","c" give
        // "a\r\nb\r\nc", while one line "a" gives "a\r\n".
        if (textLines == 1 || i + 1 < textLines)
            r.MojiStr += QLatin1String("\r\n");
    }
    ++p; // the empty line that closes the text

    // Points come in groups of four lines (x, y and the two frame fractions). pointGroupsRead
    // reports how many whole groups fit, even when the block then turns out damaged.
    for (int i = 0; i < r.wkPointMax; ++i) {
        if (remaining() < 4)
            return damaged();
        const size_t k = size_t(i);
        r.wakuPoint[k].x = intOr(lines.at(p++), 0);
        r.wakuPoint[k].y = intOr(lines.at(p++), 0);
        r.wakuPPcX[k] = dbl(lines.at(p++));
        r.wakuPPcY[k] = dbl(lines.at(p++));
        result.pointGroupsRead = i + 1;
    }
    for (int i = 0; i < r.wkPointMax; ++i) {
        if (remaining() < 2)
            return damaged();
        const size_t k = size_t(i);
        // Older blocks still hold two lines per point here; they are skipped and the fractions are
        // zeroed. That zero makes placeUserFrame recompute them from the points.
        if (r.WakuVer < kFirstVersionWithPageFractions) {
            r.dpiChengeX[k] = 0;
            r.dpiChengeY[k] = 0;
            p += 2;
        } else {
            r.dpiChengeX[k] = dbl(lines.at(p++));
            r.dpiChengeY[k] = dbl(lines.at(p++));
        }
    }
    // Reached only when every section fit. Lines after the last page fraction are ignored.
    record = std::move(r);
    return result;
}

QString frameDamagedMessage(int index)
{
    return QStringLiteral("印刷レイアウトのインデックス %1 が読込エラーとなりました！\r「印刷レイアウト」で解決してください。")
        .arg(index);
}

QString frameLimitMessage()
{
    return QStringLiteral("枠の最大数 %1を越えます。これ以上は作れません。").arg(kAnnouncedFrameLimit);
}

std::optional<int> FrameTable::createFrame(int bmpKind, int role, const FrameFontDefaults &font)
{
    if (!canCreate())
        return std::nullopt;
    // The new frame takes the first unused slot. Example: count 3 gives index 3 and leaves count
    // at 4.
    const int index = count;
    FrameRecord &r = GazP[size_t(index)];
    // The slot may hold an earlier frame. initFrameRecord wipes it but keeps that slot's group,
    // selection, character width and font space.
    initFrameRecord(r, font);
    r.BmpKind = bmpKind;
    r.wakuKind = quint8(normalizedFrameKind(role));
    ++count;
    // mainFrame follows the most recently created main-table frame.
    if (r.wakuKind == wakukind::MainTable)
        mainFrame = index;
    return index;
}

void resetFrames(FrameTable &frames)
{
    // Only the counters are reset. The records stay in GazP until createFrame reinitialises a
    // slot.
    frames.count = 0;
    frames.mainFrame = -1;
}

FrameBounds pointToImage(const FrameRecord &r)
{
    const int pointCount = std::clamp(r.wkPointMax, 0, kFramePointCount);
    // The margin is half the line width, rounded away from zero and at least 1; pictures always
    // use 1. Example: SenWidth 5 gives 3.
    const int c = r.BmpKind == bmpkind::Picture ? 1 : std::max(1, roundAway(r.SenWidth / 2.0));
    if (pointCount == 0)
        return {};
    // 64-bit extremes keep the widening below from overflowing; the results are clamped to int at
    // the end.
    qint64 minX = r.wakuPoint[0].x, maxX = minX, minY = r.wakuPoint[0].y, maxY = minY;
    for (int i = 1; i < pointCount; ++i) {
        const FramePoint &pt = r.wakuPoint[size_t(i)];
        minX = std::min<qint64>(minX, pt.x);
        maxX = std::max<qint64>(maxX, pt.x);
        minY = std::min<qint64>(minY, pt.y);
        maxY = std::max<qint64>(maxY, pt.y);
    }
    minX -= c;
    minY -= c;
    maxX += c;
    maxY += c;
    // Example: x from 10 to 50 and c 3 gives minX 7, maxX 53 and width 53 − 7 + 3 − 1 = 48.
    qint64 width = maxX - minX + c - 1;
    qint64 height = maxY - minY + c - 1;
    // Horizontal lines (Level 1) get extra height and vertical lines (Level 2) extra width, so a
    // thin line still has a visible box.
    if (r.BmpKind == bmpkind::Line || r.BmpKind == bmpkind::VHLine) {
        if (r.Level == 1)
            height += c + 1;
        else if (r.Level == 2)
            width += c + 1;
    }
    auto clampInt = [](qint64 v) { return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())); };
    return {clampInt(minX), clampInt(minY), clampInt(width), clampInt(height)};
}

void imageToPoint(FrameRecord &r, const FrameBounds &b)
{
    const int pointCount = std::clamp(r.wkPointMax, 0, kFramePointCount);
    for (int i = 0; i < pointCount; ++i) {
        const size_t k = size_t(i);
        // Inverse of pointToRatio. Example: width 48, fraction 0.5 and left 7 give 31.
        r.wakuPoint[k].x = roundAway(double(b.width) * r.wakuPPcX[k] + b.left);
        r.wakuPoint[k].y = roundAway(double(b.height) * r.wakuPPcY[k] + b.top);
    }
}

void pointToRatio(FrameRecord &r, const FrameBounds &b)
{
    const int pointCount = std::clamp(r.wkPointMax, 0, kFramePointCount);
    for (int i = 0; i < pointCount; ++i) {
        const size_t k = size_t(i);
        // An axis with no positive extent keeps its old fraction instead of dividing by zero.
        if (b.width > 0)
            r.wakuPPcX[k] = (double(r.wakuPoint[k].x) - b.left) / b.width;
        if (b.height > 0)
            r.wakuPPcY[k] = (double(r.wakuPoint[k].y) - b.top) / b.height;
    }
}

FrameBounds placeUserFrame(FrameRecord &r, int pageWidth, int pageHeight, bool newPoints)
{
    const int pointCount = std::clamp(r.wkPointMax, 0, kFramePointCount);
    // Page fractions are computed from the points when none are stored (first X fraction 0) or
    // when the caller passes newPoints. A non-positive page size keeps the stored ones.
    if ((r.dpiChengeX[0] == 0 || newPoints) && pageWidth > 0 && pageHeight > 0) {
        for (int i = 0; i < pointCount; ++i) {
            const size_t k = size_t(i);
            r.dpiChengeX[k] = double(r.wakuPoint[k].x) / pageWidth;
            r.dpiChengeY[k] = double(r.wakuPoint[k].y) / pageHeight;
        }
    }
    FrameBounds b;
    // Left and top come from point 0, the right edge from point 1's x and the bottom from point
    // 2's y. Example: page 800×1000 with fractions x0 0.1, y0 0.2, x1 0.6 and y2 0.5 gives left
    // 80, top 200, width 400 and height 300.
    b.left = roundAway(pageWidth * r.dpiChengeX[0]);
    b.top = roundAway(pageHeight * r.dpiChengeY[0]);
    b.width = roundAway(pageWidth * r.dpiChengeX[1]) - b.left;
    b.height = roundAway(pageHeight * r.dpiChengeY[2]) - b.top;
    // Width100 and Height100 receive the pixel size on this page.
    r.Width100 = b.width;
    r.Height100 = b.height;
    return b;
}

namespace {
// remainder ÷ cell as a four-decimal fraction, half away from zero.
Amount paceOf(qint64 remainder, int cell)
{
    // Example with four decimals: remainder 2 and cell 3 give 20000 / 3 = 6666 with rest 2. Since
    // 2·2 ≥ 3 the result rounds to 6667, that is 0.6667.
    const qint64 scaled = remainder * Amount::kScale;
    qint64 q = scaled / cell;
    const qint64 rest = scaled % cell;
    // C++ division truncates toward zero and the remainder takes the dividend's sign, so the
    // magnitude is compared and the adjustment goes away from zero by the operands' signs.
    if (2 * std::abs(rest) >= cell)
        q += (scaled < 0) != (cell < 0) ? -1 : 1;
    return Amount::fromRaw(q);
}
} // namespace

void placeOnDesignGrid(FrameRecord &r, const FrameBounds &b, int Gwct, int Ghct, int Lmrg, int Tmrg)
{
    // A zero cell size leaves the grid fields unchanged rather than dividing by zero.
    if (Gwct == 0 || Ghct == 0)
        return;
    // Positions are measured from the grid margins. Each edge is stored as a whole-cell count plus
    // the leftover as a cell fraction. Example: left 130, Lmrg 10 and cell 50 give sx 120, count 2
    // and pace 0.4.
    const qint64 sx = qint64(b.left) - Lmrg;
    const qint64 sy = qint64(b.top) - Tmrg;
    const qint64 ex = qint64(b.left) + b.width - Lmrg;
    const qint64 ey = qint64(b.top) + b.height - Tmrg;
    r.GridSXct = int(sx / Gwct);
    r.GridSYct = int(sy / Ghct);
    r.GridEXct = int(ex / Gwct);
    r.GridEYct = int(ey / Ghct);
    r.GridSXpace = paceOf(std::abs(sx % Gwct), Gwct);
    r.GridSYpace = paceOf(sy % Ghct, Ghct);
    r.GridEXpace = paceOf(ex % Gwct, Gwct);
    r.GridEYpace = paceOf(ey % Ghct, Ghct);
}

FrameBounds boundsFromGrid(const FrameRecord &r, int Gwct, int Ghct, int Lmrg, int Tmrg)
{
    auto at = [](int count, Amount pace, int cell, int margin) {
        // Inverse of placeOnDesignGrid: (count + pace) × cell + margin, rounded. Example: (2 +
        // 0.4) × 50 + 10 = 130, and with a cell of 100 it gives 250, so the frame scales with the
        // zoom.
        return roundAway((double(count) + double(pace.raw()) / Amount::kScale) * cell + margin);
    };
    FrameBounds b;
    b.left = at(r.GridSXct, r.GridSXpace, Gwct, Lmrg);
    b.top = at(r.GridSYct, r.GridSYpace, Ghct, Tmrg);
    b.width = at(r.GridEXct, r.GridEXpace, Gwct, Lmrg) - b.left;
    b.height = at(r.GridEYct, r.GridEYpace, Ghct, Tmrg) - b.top;
    return b;
}

int lineLevel(const FrameRecord &r)
{
    // The y test comes first, so two identical points give level 1. Points 0 and 1 are read
    // whatever wkPointMax says; the array always holds five.
    if (r.wakuPoint[0].y == r.wakuPoint[1].y)
        return 1;
    if (r.wakuPoint[0].x == r.wakuPoint[1].x)
        return 2;
    return r.Level;
}

} // namespace cashbook
