// The list file reader (.kmd, .tkd, .cld, min*.txt) on arbitrary bytes. A
// file read without error, saved and read again, gives the same rows in the
// same row number form.
#include "lists/ListFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace cashbook;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ListReadResult first = parseListBytes(bytes);
    if (first.readOnly)
        return 0;
    const std::optional<QByteArray> written = listFileBytes(first.rows, first.rowNumberForm);
    if (!written)
        return 0; // refused with a message; nothing is written
    const ListReadResult second = parseListBytes(*written);
    if (second.readOnly)
        std::abort(); // what the program wrote, it must read
    if (second.rows != first.rows || second.rowNumberForm != first.rowNumberForm)
        std::abort();
    return 0;
}
