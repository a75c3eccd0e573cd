// The bank account list reader (gKouza.txt) on arbitrary bytes. A file read
// without error, saved and read again, gives the same accounts. The version
// line and the two reserved lines are always written anew, so they are left
// out of the comparison; the written bytes must be a fixed point.
#include "deposit/BankAccounts.h"
#include "util/TextCodec.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace cashbook;

namespace {

constexpr int kVersion = 303;

std::optional<BankAccountsParse> parse(const QByteArray &bytes, int count)
{
    const DecodedText decoded = decodeCp932(bytes);
    if (!decoded.ok)
        return std::nullopt;
    BankAccountsParse parsed = parseBankAccountLines(splitLines(decoded.text), count, kVersion);
    if (parsed.damaged)
        return std::nullopt;
    return parsed;
}

std::optional<QByteArray> bytesOf(const QList<BankAccount> &accounts)
{
    const std::optional<QStringList> lines = bankAccountFileLines(accounts, kVersion);
    if (!lines)
        return std::nullopt;
    return encodeCp932(joinLinesCrLf(*lines));
}

// What a record carries: every field but the version and the reserved ones.
QStringList carried(const BankAccount &a)
{
    return {a.yCode, a.yKouzaName, a.yDepoCode, a.yDepoKind, a.yKouzaZan,
            a.yCheck, a.yCodeData, a.yKouzaList, a.yDepoTitle};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The count in use (gKouzaCount) varies with the input's length.
    const int count = 1 + int(size % kMaxBankAccounts);
    const std::optional<BankAccountsParse> first = parse(bytes, count);
    if (!first)
        return 0;
    const std::optional<QByteArray> written = bytesOf(first->accounts);
    if (!written)
        return 0; // refused; nothing is written
    const std::optional<BankAccountsParse> second = parse(*written, count);
    if (!second || second->older || second->accounts.size() != first->accounts.size())
        std::abort(); // what the program wrote, it must read
    for (qsizetype i = 0; i < first->accounts.size(); ++i) {
        if (carried(first->accounts.at(i)) != carried(second->accounts.at(i)))
            std::abort();
    }
    const std::optional<QByteArray> again = bytesOf(second->accounts);
    if (!again || *again != *written)
        std::abort();
    return 0;
}
