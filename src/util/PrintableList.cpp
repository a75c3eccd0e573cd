/*
 * Maps each list kind to and from the print window's texts. A caption is the list name followed by
 * プレビュー or 印刷, and each page carries a title.
 */
#include "util/PrintableList.h"

namespace cashbook {

namespace {

// The array is indexed by the ListPrintKind values 0 to 3, so its order must follow the enum.
const QString kNames[] = {QStringLiteral("科目リスト"), QStringLiteral("摘要リスト"), QStringLiteral("科目マトリックス"),
                          QStringLiteral("金種計算")};

} // namespace

std::optional<ListPrintKind> listPrintKindOfCaption(const QString &caption)
{
    for (int i = 0; i < 4; ++i)
        if (caption.contains(kNames[i]))
            return ListPrintKind(i);
    return std::nullopt;
}

QString listPrintCaption(ListPrintKind kind, bool preview)
{
    return kNames[int(kind)] + (preview ? QStringLiteral("プレビュー") : QStringLiteral("印刷"));
}

QString listPrintTitle(ListPrintKind kind)
{
    switch (kind) {
    case ListPrintKind::Accounts: return QStringLiteral("科目リスト");
    case ListPrintKind::Descriptions: return QStringLiteral("摘要リスト");
    // Only the matrix's page title differs from its caption name.
    case ListPrintKind::Matrix: return QStringLiteral("科目マトリックス表");
    case ListPrintKind::DenominationCount: return QStringLiteral("金種計算");
    }
    return {};
}

} // namespace cashbook
