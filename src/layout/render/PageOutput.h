#pragma once

#include "layout/render/PagePanel.h"

#include <QImage>
#include <QString>

#include <optional>

namespace cashbook {

// The paper of a page in millimetres, as oriented.
QSizeF pageMillimetres(const PagePanel &page);

// The page drawn on a white image at a resolution (dots per inch).
QImage renderPageImage(const PagePanel &page, double dpi);

// One page as a vector PDF with its text embedded; returns an error message on failure.
[[nodiscard]] std::optional<QString> writePagePdf(const PagePanel &page, const QString &path, const QString &title);
// The page as a PNG at a resolution; returns an error message on failure.
[[nodiscard]] std::optional<QString> writePagePng(const PagePanel &page, const QString &path, double dpi);

} // namespace cashbook
