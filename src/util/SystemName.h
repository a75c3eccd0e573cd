#pragma once

#include <QString>

namespace cashbook {

// The operating system as the about box names it. On Windows the kernel
// version and build decide ("Windows 11" from build 22000, "Windows 10",
// "Windows 8.1" … "Windows 95", "不明" for an unknown version); elsewhere the
// system's own product name. `wordSize` adds "(64bit)" or "(32bit)".
QString aboutSystemName(const QString &productType, const QString &kernelVersion, const QString &prettyName,
                        int wordSize);

inline const QString kAboutProductLine = QStringLiteral("現金出納帳(64bit) Ver 3.03");
inline const QString kAboutCreatedLine = QStringLiteral("作成日 2024.05.28");

} // namespace cashbook
