#pragma once

#include "ledger/DepositFile.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace cashbook::cli {

// Whether the path names a deposit book (.csv, or its .cs~ backup).
bool isDepositBookName(const QString &path);
// Whether the path names the bank account list (gKouza.txt).
bool isBankAccountFileName(const QString &path);

// A deposit book read for a command. "--root DIR" (optional) names the
// working data root: the deposit column keys come from its cellListY.ini,
// the number formats from its cellProp.ini and the calendar mode from the
// account of the same name in its gKouza.txt; without it the default deposit
// columns for the book's field count. A damaged book throws CliError after
// `onDamaged` (when given) has seen what was read.
DepositBook readDepositForCli(QStringList &args, const QString &path,
                              const std::function<void(const DepositBook &)> &onDamaged = {});

// The rows of a deposit book: the keys, then rows 1 on, tab-separated.
void printDepositBook(const DepositBook &book);
int resaveDepositBook(QStringList &args, const QString &in, const QString &out);

// The accounts of a bank account list, one a line, the twelve values
// tab-separated in file order. The file is not changed.
int showBankAccountFile(const QString &path);
// Writes the list again in the current form; nothing is written when the
// file is damaged.
int resaveBankAccountFile(const QString &in, const QString &out);

} // namespace cashbook::cli
