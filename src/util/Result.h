#pragma once

#include "util/MessageLayout.h"

#include <QString>

#include <utility>

namespace cashbook {

// The outcome of an operation that can fail: true on success; a failure
// carries the message for the user (empty when the user was already told, or
// when the user cancelled).
class [[nodiscard]] Result final
{
public:
    static Result success() { return Result(true, {}, MsgKind::Information); }
    static Result failure(QString message = {}, MsgKind kind = MsgKind::Error)
    {
        return Result(false, std::move(message), kind);
    }

    explicit operator bool() const { return m_ok; }
    bool succeeded() const { return m_ok; }
    bool failed() const { return !m_ok; }
    const QString &message() const { return m_message; }
    MsgKind kind() const { return m_kind; }

private:
    Result(bool ok, QString message, MsgKind kind) : m_ok(ok), m_message(std::move(message)), m_kind(kind) {}

    bool m_ok;
    QString m_message;
    MsgKind m_kind;
};

} // namespace cashbook
