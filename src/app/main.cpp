/*
 * Starts the program. It calls keepFreedMemoryForReuse before the QApplication exists, names the
 * application, and applies the window font only when it is installed. It then builds the main
 * window from the command-line startup input and runs the event loop.
 */
#include "startup/StartupSequence.h"
#include "util/MemoryReuse.h"
#include "window/gui/MainWindow.h"

#include <QApplication>
#include <QFontDatabase>

int main(int argc, char **argv)
{
    cashbook::keepFreedMemoryForReuse();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cashbook"));
    // The program's window font; the platform font serves where it is missing.
    const QString family = QString::fromLatin1(cashbook::kWindowFontName);
    if (QFontDatabase::families().contains(family))
        QApplication::setFont(QFont(family, cashbook::kWindowFontSize));

    cashbook::MainWindow window(cashbook::programStartupInput(QApplication::arguments()));
    window.show();
    return app.exec();
}
